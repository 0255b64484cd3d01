/*
 * Paints rectangles, lines and text into a backing image and reports each touched area in logical
 * pixels. A drawing call finishes its QPainter first and then passes the area to Changed, so
 * OnChange can read the image with no painter open on it. Inside a batch the areas collect in
 * Pending until the outermost EndBatch delivers them. SetSize has to come before drawing, since
 * nothing is painted on a null image.
 */
#include <QPainter>
#include <cstdlib>

#include "QtGraphics.h"
#include "QtImpl.h"

namespace vcl {

namespace {

void Fill(QImage& image, const QRect& r, TColor color) {
  if (image.isNull() || r.isEmpty()) return;
  QPainter p(&image);
  p.fillRect(r, ToQColor(color));
}

void Changed(TCanvas::TImpl& impl, const QRect& r) {
  if (r.isEmpty()) return;
  if (impl.Batch > 0) {
    // The union is a bounding rectangle, so two distant areas also cover the space between them.
    impl.Pending |= r;
    return;
  }
  if (impl.OnChange) impl.OnChange(r);
}

}  // namespace

void TCanvas::TImpl::SetSize(int width, int height, qreal devicePixelRatio, TColor background) {
  Image = QImage(qRound(width * devicePixelRatio), qRound(height * devicePixelRatio), QImage::Format_RGB32);
  // With the ratio set, painters on the image take logical coordinates and scale them to its
  // pixels.
  Image.setDevicePixelRatio(devicePixelRatio);
  Image.fill(ToQColor(background));
}

TCanvas::TCanvas() : impl_(std::make_unique<TImpl>()) {}
TCanvas::~TCanvas() = default;

void TCanvas::FillRect(const TRect& r) {
  // QRect includes both corner points, hence the - 1: Left 0 and Right 10 cover pixels 0 to 9.
  const QRect area(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
  Fill(impl_->Image, area, Brush.Color);
  Changed(*impl_, area);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top || impl_->Image.isNull()) return;
  const QRect outer(QPoint(left, top), QPoint(right - 1, bottom - 1));
  {
    QPainter p(&impl_->Image);
    p.fillRect(outer, ToQColor(Pen.Color));
    // A rectangle one or two pixels wide or high has no inside and stays all pen colour.
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    if (!inner.isEmpty()) p.fillRect(inner, ToQColor(Brush.Color));
  }
  Changed(*impl_, outer);
}

void TCanvas::LineTo(int x, int y) {
  const TPoint from = penPos_;
  // The pen moves even when nothing can be drawn, so the next LineTo starts from the right point.
  penPos_ = {x, y};
  QImage& image = impl_->Image;
  if (from == penPos_ || image.isNull()) return;
  QRect area;
  if (from.Y == y) {
    // Going left from 5 to 2 fills 3, 4 and 5: the start is drawn, the end is not.
    area = x > from.X ? QRect(from.X, y, x - from.X, 1) : QRect(x + 1, y, from.X - x, 1);
    Fill(image, area, Pen.Color);
  } else if (from.X == x) {
    area = y > from.Y ? QRect(x, from.Y, 1, y - from.Y) : QRect(x, y + 1, 1, from.Y - y);
    Fill(image, area, Pen.Color);
  } else {
    // Bresenham's walk, stopping before the end point as the original platform does.
    const int dx = std::abs(x - from.X), dy = -std::abs(y - from.Y);
    const int sx = from.X < x ? 1 : -1, sy = from.Y < y ? 1 : -1;
    int err = dx + dy, cx = from.X, cy = from.Y;
    QPainter p(&image);
    const QColor color = ToQColor(Pen.Color);
    while (cx != x || cy != y) {
      p.fillRect(QRect(cx, cy, 1, 1), color);
      area |= QRect(cx, cy, 1, 1);
      // Both tests use the error from before either step, so one turn may move diagonally. From
      // (0, 0) to (3, 1) this draws (0, 0), (1, 0) and (2, 1).
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, cx += sx;
      if (e2 <= dx) err += dx, cy += sy;
    }
  }
  Changed(*impl_, area);
}

int TCanvas::DrawText(std::string_view text, int count, const TRect& r, unsigned format) {
  if (count >= 0 && static_cast<std::size_t>(count) < text.size()) text = text.substr(0, count);
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  TImpl& d = *impl_;
  // Font is a public field, so a change to it is noticed only by this comparison.
  if (!d.DrawnFor || !(*d.DrawnFor == Font)) {
    d.DrawnFor = Font;
    d.Font = ToQFont(Font);
    d.Metrics.emplace(d.Font);
  }
  const int width = d.Metrics->horizontalAdvance(s);
  const int height = d.Metrics->height();

  int x = r.Left, y = r.Top;
  // Text wider than r starts left of it and loses both ends to the clip: 120 in 0 to 100 starts at
  // -10.
  if (format & win::DT_CENTER) x = (r.Left + r.Right - width) / 2;
  if (format & win::DT_VCENTER) y = r.Top + ((r.Bottom - r.Top) - height) / 2;

  const QRect clip(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
  if (d.Image.isNull() || clip.isEmpty()) return height;
  {
    QPainter p(&d.Image);
    p.setClipRect(clip);
    p.fillRect(QRect(x, y, width, height) & clip, ToQColor(Brush.Color));
    p.setFont(d.Font);
    p.setPen(ToQColor(Font.Color));
    p.drawText(x, y + d.Metrics->ascent(), s);
  }
  Changed(d, clip);
  return height;
}

void TCanvas::BeginBatch() { ++impl_->Batch; }

void TCanvas::EndBatch() {
  TImpl& d = *impl_;
  if (--d.Batch > 0 || d.Pending.isEmpty()) return;
  const QRect r = d.Pending;
  // Cleared before the call, so that drawing done by OnChange is not mixed with the area being
  // delivered.
  d.Pending = QRect();
  if (d.OnChange) d.OnChange(r);
}

}  // namespace vcl
