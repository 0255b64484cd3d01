// The null layer: windows, surfaces and modal loops in memory, for tests (see NullLayer.h). It
// implements only the port; every rule is api's.
#include "NullLayer.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "Application.h"

namespace vcl {

namespace {

// The digits' shapes, five rows of three blocks each, the leftmost block the highest bit.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits{{
    {7, 5, 5, 5, 7},  // 0
    {2, 6, 2, 2, 7},  // 1
    {7, 1, 7, 4, 7},  // 2
    {7, 1, 7, 1, 7},  // 3
    {5, 5, 7, 1, 1},  // 4
    {7, 4, 7, 1, 7},  // 5
    {7, 4, 7, 5, 7},  // 6
    {7, 1, 1, 1, 1},  // 7
    {7, 5, 7, 5, 7},  // 8
    {7, 5, 7, 1, 7},  // 9
}};
constexpr std::array<std::uint8_t, 5> kFullCell{7, 7, 7, 7, 7};

// The side of one block of the font.
int BlockSize(const TFont& font) {
  // Adding 3 before dividing by 6 rounds to the nearest block: 12 pixels give 15 / 6 = 2, 9 also
  // give 2, 8 give 1. Sizes under 3 would give 0, so the outer max keeps a block at least one
  // pixel wide.
  return std::max(1, (std::clamp(DrawnPixelSize(font.Size()), 1, 1000) + 3) / 6);
}

// The characters of UTF-8 text, one shape each.
std::vector<const std::array<std::uint8_t, 5>*> Shapes(std::string_view text) {
  // Static, like the digit table, because the returned vector holds pointers to the shapes and
  // outlives this call.
  static constexpr std::array<std::uint8_t, 5> kSpace{};
  std::vector<const std::array<std::uint8_t, 5>*> shapes;
  for (const char c : text) {
    // Bytes of the form 10xxxxxx continue a character, so a two-byte letter such as C3 A9 yields
    // one full cell, from its first byte.
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // inside a character
    if (c >= '0' && c <= '9')
      shapes.push_back(&kDigits[static_cast<std::size_t>(c - '0')]);
    else
      shapes.push_back(c == ' ' ? &kSpace : &kFullCell);
  }
  return shapes;
}

// Keeps no state of its own: each modal call looks up NullAnswers() when it is made, so a test can
// change an answer between two calls.
class TNullPort final : public TPort {
 public:
  void Initialize() override {}
  std::unique_ptr<TWindowPort> MakeWindow(TForm& form) override {
    return std::make_unique<TNullWindow>(form);
  }
  // There are no events to wait for: the loop ends at once.
  bool RunEventLoop(int& code) override {
    code = 0;
    return true;
  }
  void Quit() override {}

  int ShowBox(win::HWND owner, const std::string& text, const std::string& caption, unsigned type) override {
    if (NullAnswers().Box) return NullAnswers().Box(owner, text, caption, type);
    return win::IsYesNoBox(type) ? win::IDNO : win::IDOK;
  }
  void Beep(unsigned type) override {
    if (NullAnswers().Beep) NullAnswers().Beep(type);
  }
  TMenuItem* PopupMenu(TPopupMenu& menu, win::HWND, int x, int y) override {
    return NullAnswers().Menu ? NullAnswers().Menu(menu, x, y) : nullptr;
  }
  bool ExecuteFontDialog(std::unique_ptr<TLayerState>&, win::HWND, TFont& font, int minSize,
                         int maxSize) override {
    // With no function set, the && yields false, which is Cancel, and the font stays untouched.
    return NullAnswers().FontDialog && NullAnswers().FontDialog(font, minSize, maxSize);
  }
  bool ExecuteColorDialog(std::unique_ptr<TLayerState>&, win::HWND, TColor& color,
                          TColorDialog::TCustomColors& custom) override {
    return NullAnswers().ColorDialog && NullAnswers().ColorDialog(color, custom);
  }
};

}  // namespace

void TPixelSurface::Reset(int width, int height, TColor background) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Rows lie one after another, so (x, y) is at y * width + x. The factors are widened before
  // multiplying, so that the product is not computed in int. A negative size has become 0 and
  // leaves an empty buffer.
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                 ColorToRGB(background));
}

TRGB TPixelSurface::At(int x, int y) const {
  // The caller keeps x within the row: at() throws only past the whole buffer, and at width 10 the
  // point (10, 0) is index 10, the pixel (0, 1).
  return pixels_.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x));
}

void TPixelSurface::Set(int x, int y, TRGB c, const TRect& clip) {
  // Clip and surface are intersected here, right and bottom edges excluded; the unchecked index
  // below relies on it.
  if (x < std::max(0, clip.Left) || x >= std::min(width_, clip.Right) || y < std::max(0, clip.Top) ||
      y >= std::min(height_, clip.Bottom))
    return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

void TPixelSurface::Fill(const TRect& r, TColor color) {
  const TRGB c = ColorToRGB(color);
  for (int y = std::max(0, r.Top); y < std::min(height_, r.Bottom); ++y)
    for (int x = std::max(0, r.Left); x < std::min(width_, r.Right); ++x)
      pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
          c;
}

TTextExtent TPixelSurface::MeasureText(const TFont& font, std::string_view text) {
  const int s = BlockSize(font);
  // Three characters at s = 2 are 3 * 8 - 2 = 22 wide and 14 high: a blank row, five rows of shape
  // and another blank row.
  const int count = static_cast<int>(Shapes(text).size());
  // Each character three blocks and a block of space, but the last.
  return {count == 0 ? 0 : count * 4 * s - s, 7 * s, 6 * s};
}

void TPixelSurface::DrawText(const TFont& font, std::string_view text, int x, int y, const TRect& clip) {
  const int s = BlockSize(font);
  // Bold widens the blocks but not the advance, so bold text measures the same as plain.
  const int bold = font.Style.Contains(fsBold) ? 1 : 0;
  const TRGB ink = ColorToRGB(font.Color);
  const auto block = [&](int left, int top, int width, int height) {
    for (int py = top; py < top + height; ++py)
      for (int px = left; px < left + width; ++px) Set(px, py, ink, clip);
  };
  int left = x;
  for (const auto* shape : Shapes(text)) {
    // 4 >> col tests the leftmost block first: a row of 6, binary 110, draws the left and middle
    // blocks.
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if ((*shape)[static_cast<std::size_t>(row)] & (4 >> col))
          block(left + col * s, y + (row + 1) * s, s + bold, s);
    left += 4 * s;
  }
  // Empty text has width 0, so neither line is drawn for it.
  const int width = MeasureText(font, text).Width, thickness = std::max(1, s / 2);
  if (font.Style.Contains(fsUnderline)) block(x, y + 6 * s, width, thickness);
  if (font.Style.Contains(fsStrikeOut)) block(x, y + 3 * s, width, thickness);
}

void TNullWindow::Paint() {
  form_.RunOnPaint();
  form_.PaintEnded();
}

void TNullWindow::SetClientSize(int width, int height) {
  // Resizing drops the old pixels; a hidden window stays blank until Show paints it.
  surface_.Reset(width, height, form_.Color);
  // A new buffer starts blank: a visible window paints it at once.
  if (visible_) Paint();
}

bool TNullWindow::Placement(TRect& frame, TRect& screen) {
  frame = {origin_.X, origin_.Y, origin_.X + surface_.Width(), origin_.Y + surface_.Height()};
  screen = {0, 0, kScreenWidth, kScreenHeight};
  return true;
}

// Every call paints, even when the window is already visible.
void TNullWindow::Show(bool) {
  visible_ = true;
  Paint();
}

void TNullWindow::AccessibleCellsChanged(const std::vector<TPoint>& cells) {
  const TAccessibleGrid& grid = form_.AccessibleGrid();
  std::string heard;
  for (const TPoint& cell : cells) {
    if (!heard.empty()) heard += "; ";
    heard += std::to_string(cell.X) + "," + std::to_string(cell.Y) + " " + grid.CellName(cell.X, cell.Y);
  }
  // An empty list still adds an empty line, which keeps one entry per call; ReaderFocus grows only
  // when the grid has a FocusCell function.
  ReaderHeard.push_back(heard);
  if (grid.FocusCell) ReaderFocus.push_back(grid.FocusCell());
}

TNullAnswers& NullAnswers() {
  // One object for the whole program: answers set by one test stay in force until replaced.
  static TNullAnswers answers;
  return answers;
}

// The Qt layer defines this same function, so a program links one layer or the other.
TPort& ThePort() {
  static TNullPort port;
  return port;
}

}  // namespace vcl
