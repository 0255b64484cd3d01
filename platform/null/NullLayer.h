// The null layer: the port over memory, for tests. A client area is a buffer of pixels, text is
// drawn in a small block font of the layer's own, and every box, dialog and menu is answered at
// once by what the test scripted (NullAnswers). No window system, no event loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Form.h"
#include "Graphics.h"
#include "Port.h"

namespace vcl {

// A client area's pixels in memory, in logical pixels.
class TPixelSurface final : public TSurface {
 public:
  // A new buffer of that size, filled with the colour.
  void Reset(int width, int height, TColor background);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixel at (x, y), on the surface.
  TRGB At(int x, int y) const;
  const std::vector<TRGB>& Pixels() const { return pixels_; }

  void Fill(const TRect& r, TColor color) override;
  // The layer's font: each character a cell of 3 x 5 blocks, a block s pixels square for a font of
  // about 6 s pixels; digits have their shapes, a space none, anything else is a full cell. Bold
  // widens each block by a pixel; underline and strike-out are lines across the text.
  TTextExtent MeasureText(const TFont& font, std::string_view text) override;
  void DrawText(const TFont& font, std::string_view text, int x, int y, const TRect& clip) override;

 private:
  void Set(int x, int y, TRGB c, const TRect& clip);

  int width_ = 0, height_ = 0;
  std::vector<TRGB> pixels_;
};

// The window of a form on the null layer: what it shows and how it is framed. The screen is
// kScreenWidth x kScreenHeight, and the window has no frame of its own: its frame is its client area.
class TNullWindow final : public TWindowPort {
 public:
  static constexpr int kScreenWidth = 1024, kScreenHeight = 768;

  explicit TNullWindow(TForm& form) : form_(form) {}

  const TPixelSurface& Pixels() const { return surface_; }
  const std::string& Caption() const { return caption_; }
  const TWindowBorder& Border() const { return border_; }
  // A paint event for the whole client area, as a window system sends one when the window is shown
  // or uncovered.
  void Paint();

  TSurface& Surface() override { return surface_; }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  void SetBorder(const TWindowBorder& border) override { border_ = border; }
  void SetIcon(const std::string&) override {}
  void SetClientSize(int width, int height) override;
  int ClientWidth() const override { return surface_.Width(); }
  int ClientHeight() const override { return surface_.Height(); }
  TPoint ClientOrigin() override { return origin_; }
  bool Placement(TRect& frame, TRect& screen) override;
  void MoveFrame(int x, int y) override { origin_ = {x, y}; }
  void Show(bool first) override;
  void Hide() override { visible_ = false; }
  bool Visible() const override { return visible_; }
  win::HWND Handle() override { return reinterpret_cast<win::HWND>(this); }
  // Each change told to screen readers: the cells' names as the form gives them then, "col,row name"
  // each, one line a change, and the cell the reader's focus was moved to after it.
  void AccessibleCellsChanged(const std::vector<TPoint>& cells) override;
  std::vector<std::string> ReaderHeard;
  std::vector<TPoint> ReaderFocus;

 private:
  TForm& form_;
  TPixelSurface surface_;
  std::string caption_;
  TWindowBorder border_;
  TPoint origin_{0, 0};
  bool visible_ = false;
};

// The form's window on this layer.
inline TNullWindow& NullWindow(const TForm& form) { return static_cast<TNullWindow&>(form.Window()); }

// How each modal loop is answered, while it is up; an empty function answers as a user who ends it
// at once: OK (No for a question), nothing chosen in the menu, Cancel in a dialog.
struct TNullAnswers {
  std::function<int(win::HWND owner, const std::string& text, const std::string& caption, unsigned type)> Box;
  std::function<void(unsigned type)> Beep;
  std::function<TMenuItem*(TPopupMenu& menu, int x, int y)> Menu;
  std::function<bool(TFont& font, int minSize, int maxSize)> FontDialog;
  std::function<bool(TColor& color, TColorDialog::TCustomColors& custom)> ColorDialog;
};
TNullAnswers& NullAnswers();

}  // namespace vcl
