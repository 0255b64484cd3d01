// The Qt layer's surface: a backing image that the form's widget copies to the screen.
#include <QPainter>

#include "QtGraphics.h"
#include "QtImpl.h"

namespace vcl {

namespace {

QRect ToQRect(const TRect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }

}  // namespace

void TImageSurface::SetSize(int width, int height, qreal devicePixelRatio, TColor background) {
  Image = QImage(qRound(width * devicePixelRatio), qRound(height * devicePixelRatio), QImage::Format_RGB32);
  Image.setDevicePixelRatio(devicePixelRatio);
  Image.fill(ToQColor(background));
}

void TImageSurface::Changed(const QRect& area) {
  if (area.isEmpty()) return;
  if (batch_) {
    pending_ |= area;
    return;
  }
  if (OnChange) OnChange(area);
}

void TImageSurface::Fill(const TRect& r, TColor color) {
  const QRect area = ToQRect(r);
  if (Image.isNull()) return;
  {
    QPainter p(&Image);
    p.fillRect(area, ToQColor(color));
  }
  Changed(area);
}

const QFontMetrics& TImageSurface::Metrics(const TFont& font) {
  if (!drawnFor_ || !(*drawnFor_ == font)) {
    drawnFor_ = font;
    font_ = ToQFont(font);
    metrics_.emplace(font_);
  }
  return *metrics_;
}

TTextExtent TImageSurface::MeasureText(const TFont& font, std::string_view text) {
  const QFontMetrics& m = Metrics(font);
  return {m.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))),
          m.height(), m.ascent()};
}

void TImageSurface::DrawText(const TFont& font, std::string_view text, int x, int y, const TRect& clip) {
  if (Image.isNull()) return;
  const QFontMetrics& m = Metrics(font);
  const QRect area = ToQRect(clip);
  {
    QPainter p(&Image);
    p.setClipRect(area);
    p.setFont(font_);
    p.setPen(ToQColor(font.Color));
    p.drawText(x, y + m.ascent(), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  Changed(area);
}

void TImageSurface::BeginBatch() { batch_ = true; }

void TImageSurface::EndBatch() {
  batch_ = false;
  const QRect r = std::exchange(pending_, QRect());
  if (!r.isEmpty() && OnChange) OnChange(r);
}

}  // namespace vcl
