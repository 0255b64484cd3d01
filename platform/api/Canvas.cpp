// The canvas's pixel coverage, written once over the layer's fill and text primitives.
#include "Canvas.h"

#include <algorithm>
#include <cstdlib>

#include "Port.h"
#include "WinUser.h"

namespace vcl {

namespace {

bool Empty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

}  // namespace

void TCanvas::FillRect(const TRect& r) {
  if (surface_ != nullptr && !Empty(r)) surface_->Fill(r, Brush.Color);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top || surface_ == nullptr) return;
  const TCanvasBatch batch(*this);
  surface_->Fill({left, top, right, bottom}, Pen.Color);
  if (right - left > 2 && bottom - top > 2)
    surface_->Fill({left + 1, top + 1, right - 1, bottom - 1}, Brush.Color);
}

void TCanvas::LineTo(int x, int y) {
  const TPoint from = penPos_;
  penPos_ = {x, y};
  if (from == penPos_ || surface_ == nullptr) return;
  const TColor color = Pen.Color;
  // A straight line is one fill, from the start up to, not including, the end point.
  if (from.Y == y) {
    surface_->Fill(x > from.X ? TRect{from.X, y, x, y + 1} : TRect{x + 1, y, from.X + 1, y + 1}, color);
    return;
  }
  if (from.X == x) {
    surface_->Fill(y > from.Y ? TRect{x, from.Y, x + 1, y} : TRect{x, y + 1, x + 1, from.Y + 1}, color);
    return;
  }
  // Bresenham's walk, stopping before the end point as the original platform does.
  const TCanvasBatch batch(*this);
  const int dx = std::abs(x - from.X), dy = -std::abs(y - from.Y);
  const int sx = from.X < x ? 1 : -1, sy = from.Y < y ? 1 : -1;
  int err = dx + dy, cx = from.X, cy = from.Y;
  while (cx != x || cy != y) {
    surface_->Fill({cx, cy, cx + 1, cy + 1}, color);
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, cx += sx;
    if (e2 <= dx) err += dx, cy += sy;
  }
}

int TCanvas::DrawText(std::string_view text, int count, const TRect& r, unsigned format) {
  if (count >= 0 && static_cast<std::size_t>(count) < text.size()) text = text.substr(0, count);
  if (surface_ == nullptr) return 0;
  const TTextExtent extent = surface_->MeasureText(Font, text);
  // The platform's placement, with its integer division.
  int x = r.Left, y = r.Top;
  if (format & win::DT_CENTER) x = (r.Left + r.Right - extent.Width) / 2;
  if (format & win::DT_VCENTER) y = r.Top + ((r.Bottom - r.Top) - extent.Height) / 2;
  if (Empty(r)) return extent.Height;
  const TCanvasBatch batch(*this);
  // The opaque background covers the text's own box only, within the rectangle.
  const TRect box = Intersect({x, y, x + extent.Width, y + extent.Height}, r);
  if (!Empty(box)) surface_->Fill(box, Brush.Color);
  surface_->DrawText(Font, text, x, y, r);
  return extent.Height;
}

void TCanvas::BeginBatch() {
  if (batch_++ == 0 && surface_ != nullptr) surface_->BeginBatch();
}

void TCanvas::EndBatch() {
  if (--batch_ == 0 && surface_ != nullptr) surface_->EndBatch();
}

}  // namespace vcl
