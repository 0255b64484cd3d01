#include "Canvas.h"

#include <QPainter>
#include <cstdlib>

#include "QtGraphics.h"
#include "WinUser.h"

namespace vcl {

void TCanvas::Fill(const QRect& r, TColor color) {
  if (image_.isNull() || r.isEmpty()) return;
  QPainter p(&image_);
  p.fillRect(r, ToQColor(color));
}

void TCanvas::FillRect(const TRect& r) {
  const QRect area(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
  Fill(area, Brush.Color);
  Changed(area);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top || image_.isNull()) return;
  const QRect outer(QPoint(left, top), QPoint(right - 1, bottom - 1));
  {
    QPainter p(&image_);
    p.fillRect(outer, ToQColor(Pen.Color));
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    if (!inner.isEmpty()) p.fillRect(inner, ToQColor(Brush.Color));
  }
  Changed(outer);
}

void TCanvas::LineTo(int x, int y) {
  const TPoint from = penPos_;
  penPos_ = {x, y};
  if (from == penPos_ || image_.isNull()) return;
  QRect area;
  if (from.Y == y) {
    area = x > from.X ? QRect(from.X, y, x - from.X, 1) : QRect(x + 1, y, from.X - x, 1);
    Fill(area, Pen.Color);
  } else if (from.X == x) {
    area = y > from.Y ? QRect(x, from.Y, 1, y - from.Y) : QRect(x, y + 1, 1, from.Y - y);
    Fill(area, Pen.Color);
  } else {
    // Bresenham's walk, stopping before the end point as the original platform does.
    const int dx = std::abs(x - from.X), dy = -std::abs(y - from.Y);
    const int sx = from.X < x ? 1 : -1, sy = from.Y < y ? 1 : -1;
    int err = dx + dy, cx = from.X, cy = from.Y;
    QPainter p(&image_);
    const QColor color = ToQColor(Pen.Color);
    while (cx != x || cy != y) {
      p.fillRect(QRect(cx, cy, 1, 1), color);
      area |= QRect(cx, cy, 1, 1);
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, cx += sx;
      if (e2 <= dx) err += dx, cy += sy;
    }
  }
  Changed(area);
}

const QFont& TCanvas::DrawnFont() {
  if (!drawnFor_ || !(*drawnFor_ == Font)) {
    drawnFor_ = Font;
    font_ = ToQFont(Font);
    metrics_.emplace(font_);
  }
  return font_;
}

int TCanvas::DrawText(std::string_view text, int count, const TRect& r, unsigned format) {
  if (count >= 0 && static_cast<std::size_t>(count) < text.size()) text = text.substr(0, count);
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFont& font = DrawnFont();
  const int width = metrics_->horizontalAdvance(s);
  const int height = metrics_->height();

  int x = r.Left, y = r.Top;
  if (format & win::DT_CENTER)
    x = (r.Left + r.Right - width) / 2;
  else if (format & win::DT_RIGHT)
    x = r.Right - width;
  if (format & win::DT_VCENTER)
    y = r.Top + ((r.Bottom - r.Top) - height) / 2;
  else if (format & win::DT_BOTTOM)
    y = r.Bottom - height;

  const QRect clip(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
  if (image_.isNull() || clip.isEmpty()) return height;
  {
    QPainter p(&image_);
    p.setClipRect(clip);
    p.fillRect(QRect(x, y, width, height) & clip, ToQColor(Brush.Color));
    p.setFont(font);
    p.setPen(ToQColor(Font.Color));
    p.drawText(x, y + metrics_->ascent(), s);
  }
  Changed(clip);
  return height;
}

void TCanvas::SetSize(int width, int height, qreal devicePixelRatio, TColor background) {
  image_ = QImage(qRound(width * devicePixelRatio), qRound(height * devicePixelRatio), QImage::Format_RGB32);
  image_.setDevicePixelRatio(devicePixelRatio);
  image_.fill(ToQColor(background));
}

void TCanvas::Changed(const QRect& r) {
  if (r.isEmpty()) return;
  if (batch_ > 0) {
    pending_ |= r;
    return;
  }
  if (OnChange) OnChange(r);
}

void TCanvas::EndBatch() {
  if (--batch_ > 0 || pending_.isEmpty()) return;
  const QRect r = pending_;
  pending_ = QRect();
  if (OnChange) OnChange(r);
}

}  // namespace vcl
