// Colours and font data shared by every part of the program; no windowing system here.
#pragma once

#include <cstdint>
#include <string>

namespace vcl {

// 0x00BBGGRR is an RGB colour; 0x80000000 + n is the system colour with index n.
using TColor = std::int32_t;

constexpr TColor SystemColor(int index) {
  return static_cast<TColor>(0x80000000u + static_cast<std::uint32_t>(index));
}
constexpr TColor RGBColor(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

constexpr TColor clBlack = 0;
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnHighlight = SystemColor(20);

struct TRGB {
  int r, g, b;
  friend bool operator==(const TRGB&, const TRGB&) = default;
};

// The fixed classic palette: the same values on every desktop theme.
TRGB SystemPaletteColor(int index);
// A negative value is a system colour (index = low byte), resolved through the system palette;
// otherwise the low three bytes are RGB.
TRGB ColorToRGB(TColor color);

// Where system colours get their current values: SystemPaletteColor unless a windowing layer gives
// the desktop's own palette here; nullptr restores the fixed one.
using TSystemPalette = TRGB (*)(int index);
void SetSystemPalette(TSystemPalette palette);

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFontStyles {
 public:
  TFontStyles() = default;
  TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (TFontStyle s : styles) Include(s);
  }
  bool Contains(TFontStyle s) const { return (bits_ & Bit(s)) != 0; }
  void Include(TFontStyle s) { bits_ = static_cast<std::uint8_t>(bits_ | Bit(s)); }
  friend bool operator==(const TFontStyles&, const TFontStyles&) = default;

 private:
  static std::uint8_t Bit(TFontStyle s) { return static_cast<std::uint8_t>(1u << s); }
  std::uint8_t bits_ = 0;
};

// Pixels for a size in points, and points for pixels, rounded to the nearest: every screen counts
// 96 pixels per inch, so the board is 200 x 200 pixels everywhere.
int PointsToPixels(int points);
int PixelsToPoints(int pixels);
// Sizes below and above are drawn at these: beyond them the drawing libraries fall back to a default
// size or take very long to rasterise.
constexpr int kMinDrawnPoints = 1, kMaxDrawnPoints = 1000;
// The pixel size that a font of this size is drawn at: PointsToPixels of the size clamped to the drawn ones.
int DrawnPixelSize(int points);

using TFontCharset = std::uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset RUSSIAN_CHARSET = 204;

// A font as the program sees it. Drawing it is the windowing part's job.
class TFont {
 public:
  static constexpr std::size_t kMaxNameChars = 31;  // the face-name limit, in characters

  const std::string& Name() const { return name_; }  // UTF-8
  // An empty name is ignored; a longer one is cut to its first kMaxNameChars characters.
  void SetName(const std::string& name);

  int Size() const { return size_; }  // points; kept exactly as set, whatever it is
  void SetSize(int points) { size_ = points; }
  // Pixel height at 96 pixels per inch, negative as the platform writes character heights.
  int Height() const;
  void SetHeight(int pixels);

  TColor Color = clWindowText;
  TFontStyles Style;
  TFontCharset Charset = DEFAULT_CHARSET;

  friend bool operator==(const TFont&, const TFont&) = default;

 private:
  std::string name_ = "MS Sans Serif";
  int size_ = 8;
};

}  // namespace vcl
