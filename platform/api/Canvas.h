// A drawing surface with the original platform's pixel coverage: the client area of a form.
#pragma once

#include <string_view>

#include "Graphics.h"

namespace vcl {

struct TRect {
  int Left, Top, Right, Bottom;  // right and bottom edges lie outside
};
constexpr TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

struct TPoint {
  int X, Y;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TBrush {
  TColor Color = RGBColor(255, 255, 255);  // solid; also the opaque background of text
};

struct TPen {
  TColor Color = clBlack;  // solid, one pixel wide
};

class TCanvas;
class TSurface;

}  // namespace vcl

namespace win {
using HDC = vcl::TCanvas*;  // the device context is the canvas itself
}

namespace vcl {

class TCanvas {
 public:
  TCanvas() = default;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TFont Font;  // also the device context's font and text colour
  TBrush Brush;
  TPen Pen;

  // Fills r with the brush, right and bottom edges excluded.
  void FillRect(const TRect& r);
  // Outlines x = left, x = right - 1, y = top, y = bottom - 1 with the pen and fills the inside with
  // the brush; an empty rectangle draws nothing.
  void Rectangle(int left, int top, int right, int bottom);
  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  // Draws with the pen from the current point up to, not including, (x, y), which becomes current.
  void LineTo(int x, int y);
  TPoint PenPos() const { return penPos_; }
  win::HDC Handle() { return this; }

  // One line of UTF-8 text (count bytes, or up to the end when negative) placed in r by the
  // DT_ alignment flags, clipped to r; only the text's box (advance x font height) is filled with
  // the brush. Returns the text height. Called through win::DrawTextA.
  int DrawText(std::string_view text, int count, const TRect& r, unsigned format);

  // The calls between the two form one batch (see TCanvasBatch); batches nest.
  void BeginBatch();
  void EndBatch();

  // The pixels that the canvas draws on, the layer's (not owned; nullptr: none, nothing is drawn).
  void SetSurface(TSurface* surface) { surface_ = surface; }
  TSurface* Surface() const { return surface_; }

 private:
  TSurface* surface_ = nullptr;
  int batch_ = 0;
  TPoint penPos_{0, 0};
};

// Holds the drawing calls of its lifetime together. On Qt the canvas draws into an image, and the
// batch's calls reach the screen in one copy, complete, when it ends. On Win32 each GDI call reaches
// the screen by itself, as it is made; the batch only keeps one device context for all of them. In
// the browser what one task draws reaches the screen together anyway.
class TCanvasBatch {
 public:
  explicit TCanvasBatch(TCanvas& canvas) : canvas_(canvas) { canvas_.BeginBatch(); }
  ~TCanvasBatch() { canvas_.EndBatch(); }
  TCanvasBatch(const TCanvasBatch&) = delete;
  TCanvasBatch& operator=(const TCanvasBatch&) = delete;

 private:
  TCanvas& canvas_;
};

}  // namespace vcl
