// Colours resolved through the system palette, and a font's name and its size in points and pixels.
#include "Graphics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Cp1251.h"

namespace vcl {

TRGB SystemPaletteColor(int index) {
  static constexpr std::array<TRGB, 25> palette{{
      {192, 192, 192},  // 0 scroll bar
      {0, 128, 128},    // 1 desktop
      {0, 0, 128},      // 2 active caption
      {128, 128, 128},  // 3 inactive caption
      {192, 192, 192},  // 4 menu
      {255, 255, 255},  // 5 window
      {0, 0, 0},        // 6 window frame
      {0, 0, 0},        // 7 menu text
      {0, 0, 0},        // 8 window text
      {255, 255, 255},  // 9 caption text
      {192, 192, 192},  // 10 active border
      {192, 192, 192},  // 11 inactive border
      {128, 128, 128},  // 12 application workspace
      {0, 0, 128},      // 13 highlight
      {255, 255, 255},  // 14 highlight text
      {192, 192, 192},  // 15 button face
      {128, 128, 128},  // 16 button shadow
      {128, 128, 128},  // 17 grey text
      {0, 0, 0},        // 18 button text
      {192, 192, 192},  // 19 inactive caption text
      {255, 255, 255},  // 20 button highlight
      {0, 0, 0},        // 21 dark shadow
      {192, 192, 192},  // 22 light
      {0, 0, 0},        // 23 tooltip text
      {255, 255, 225},  // 24 tooltip
  }};
  if (index < 0 || index >= static_cast<int>(palette.size())) return {0, 0, 0};
  return palette[static_cast<std::size_t>(index)];
}

namespace {
TSystemPalette SystemPalette = nullptr;
}  // namespace

void SetSystemPalette(TSystemPalette palette) { SystemPalette = palette; }

TRGB ColorToRGB(TColor color) {
  const auto bits = static_cast<std::uint32_t>(color);
  if (color < 0) {
    const int index = static_cast<int>(bits & 0xFFu);
    return SystemPalette ? SystemPalette(index) : SystemPaletteColor(index);
  }
  return {static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
          static_cast<int>((bits >> 16) & 0xFFu)};
}

void TFont::SetName(const std::string& name) {
  if (name.empty()) return;
  name_ = Utf8Prefix(name, kMaxNameChars);
}

int PointsToPixels(int points) {
  return static_cast<int>(std::lround(static_cast<double>(points) * 96.0 / 72.0));
}

int PixelsToPoints(int pixels) {
  return static_cast<int>(std::lround(static_cast<double>(pixels) * 72.0 / 96.0));
}

int DrawnPixelSize(int points) {
  return PointsToPixels(std::clamp(points, kMinDrawnPoints, kMaxDrawnPoints));
}

int TFont::Height() const { return -PointsToPixels(size_); }

void TFont::SetHeight(int pixels) {
  // Negative heights are character heights, which is all the program ever sets.
  size_ = std::abs(PixelsToPoints(pixels));
}

}  // namespace vcl
