// The Qt layer's surface: a backing image that the form's widget copies to the screen.
#include <QPainter>
#include <algorithm>
#include <cwchar>

#include "QtGraphics.h"
#include "QtImpl.h"

namespace vcl {

namespace {

QRect ToQRect(const TRect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }

// Sets count pixels from row on. The C library's wide fill stores several at a time but costs a
// call, more than the few stores of an upright line's row.
void SetPixels(QRgb* row, int count, QRgb pixel) {
  if constexpr (sizeof(wchar_t) == sizeof(QRgb)) {
    if (count > 8) {
      std::wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(pixel),
                   static_cast<std::size_t>(count));
      return;
    }
  }
  std::fill_n(row, count, pixel);
}

}  // namespace

QImage& TImageSurface::Target() {
  if (Stale && Refresh) Refresh();
  return Image;
}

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
  QImage& image = Target();
  if (image.isNull()) return;
  // At the screen's own scale a logical pixel is one pixel of the image, set here directly: a painter
  // for each of a cell's small fills (its lines are fills too) costs more than the fills themselves.
  if (image.devicePixelRatio() == 1.0 && image.format() == QImage::Format_RGB32) {
    const QRect on = area & image.rect();
    if (on.isEmpty()) return;
    const QRgb pixel = ToQColor(color).rgb();
    const qsizetype stride = image.bytesPerLine();
    uchar* line = image.bits() + on.top() * stride;
    for (int y = on.top(); y <= on.bottom(); ++y, line += stride)
      SetPixels(reinterpret_cast<QRgb*>(line) + on.left(), on.width(), pixel);
  } else {
    QPainter p(&image);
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
  if (Target().isNull()) return;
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
