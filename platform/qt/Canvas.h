// A drawing surface with the original platform's pixel coverage, drawn into a backing image.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <functional>
#include <optional>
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

}  // namespace vcl

namespace win {
using HDC = vcl::TCanvas*;  // the device context is the canvas itself
}

namespace vcl {

class TCanvas {
 public:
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

  // The owner's side. The backing image: size in logical pixels, device pixel ratio, and the
  // colour that fills it; its old content is dropped.
  void SetSize(int width, int height, qreal devicePixelRatio, TColor background);
  const QImage& Image() const { return image_; }
  // Called after each drawing call with the logical area it may have changed; inside a batch,
  // once when the outermost batch ends, with the union of the areas.
  std::function<void(const QRect&)> OnChange;
  void BeginBatch() { ++batch_; }
  void EndBatch();

 private:
  void Fill(const QRect& r, TColor color);
  void Changed(const QRect& r);
  const QFont& DrawnFont();

  QImage image_;
  int batch_ = 0;
  QRect pending_;  // changed inside the current batch
  TPoint penPos_{0, 0};
  std::optional<TFont> drawnFor_;  // the font that font_ and metrics_ were made from
  QFont font_;
  std::optional<QFontMetrics> metrics_;
};

// Gathers the drawing calls of its lifetime into one change, so that a figure drawn by several
// calls reaches the screen in one copy, complete.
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
