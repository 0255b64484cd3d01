#include <emscripten.h>

#include <cstdlib>

#include "WebImpl.h"

namespace vcl {

namespace {

// The page's canvas draws in logical pixels (its context scaled by devicePixelRatio): whole-pixel
// rectangles only, which cover exactly the device pixels of those logical pixels.
EM_JS(void, zormi_fill, (int surface, int x, int y, int width, int height, int color),
      { Zormi.fill(surface, x, y, width, height, color); });
EM_JS(int, zormi_text,
      (int surface, const char* text, const char* family, int pixels, int style, int left, int top, int right,
       int bottom, int format, int brush, int color),
      {
        return Zormi.text(surface, UTF8ToString(text), UTF8ToString(family), pixels, style, left, top, right,
                          bottom, format, brush, color);
      });

}  // namespace

TCanvas::TCanvas() : impl_(std::make_unique<TImpl>()) {}
TCanvas::~TCanvas() = default;

void TCanvas::FillRect(const TRect& r) {
  if (impl_->Surface == 0 || r.Right <= r.Left || r.Bottom <= r.Top) return;
  zormi_fill(impl_->Surface, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, PageColor(Brush.Color));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top || impl_->Surface == 0) return;
  const int width = right - left, height = bottom - top;
  zormi_fill(impl_->Surface, left, top, width, height, PageColor(Pen.Color));
  if (width > 2 && height > 2)
    zormi_fill(impl_->Surface, left + 1, top + 1, width - 2, height - 2, PageColor(Brush.Color));
}

void TCanvas::LineTo(int x, int y) {
  const TPoint from = penPos_;
  penPos_ = {x, y};
  const int s = impl_->Surface;
  if (from == penPos_ || s == 0) return;
  const int color = PageColor(Pen.Color);
  if (from.Y == y) {
    if (x > from.X)
      zormi_fill(s, from.X, y, x - from.X, 1, color);
    else
      zormi_fill(s, x + 1, y, from.X - x, 1, color);
    return;
  }
  if (from.X == x) {
    if (y > from.Y)
      zormi_fill(s, x, from.Y, 1, y - from.Y, color);
    else
      zormi_fill(s, x, y + 1, 1, from.Y - y, color);
    return;
  }
  // Bresenham's walk, stopping before the end point as the original platform does.
  const int dx = std::abs(x - from.X), dy = -std::abs(y - from.Y);
  const int sx = from.X < x ? 1 : -1, sy = from.Y < y ? 1 : -1;
  int err = dx + dy, cx = from.X, cy = from.Y;
  while (cx != x || cy != y) {
    zormi_fill(s, cx, cy, 1, 1, color);
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, cx += sx;
    if (e2 <= dx) err += dx, cy += sy;
  }
}

int TCanvas::DrawText(std::string_view text, int count, const TRect& r, unsigned format) {
  if (count >= 0 && static_cast<std::size_t>(count) < text.size()) text = text.substr(0, count);
  const std::string s(text);
  // As on the desktop: the board is 200 x 200 pixels everywhere.
  const int pixels = DrawnPixelSize(Font.Size());
  return zormi_text(impl_->Surface, s.c_str(), Font.Name().c_str(), pixels, StyleBits(Font.Style), r.Left,
                    r.Top, r.Right, r.Bottom, static_cast<int>(format), PageColor(Brush.Color),
                    PageColor(Font.Color));
}

// What one JavaScript task draws reaches the screen together, at the next frame: a batch is
// already one change.
void TCanvas::BeginBatch() {}
void TCanvas::EndBatch() {}

}  // namespace vcl
