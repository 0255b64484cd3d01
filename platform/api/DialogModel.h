// What the font and colour dialogs hold and how they answer, written once for the layers that draw
// their own (Qt's widgets, the page): the lists, the limits, the entry for a value off a list, the
// control that has the focus at opening, and the keys. The layers add only their texts, in the
// desktop's language; the Win32 layer shows the system's common dialogs, which have all this of their own.
// The controls are named alike on every layer: these names are the Qt widgets' object names and the
// page's controls' names.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Graphics.h"

namespace vcl::dialog_model {

// ---- the font dialog ----

struct TNamedColor {
  const char* Name;  // English, which the layer translates
  TColor Color;
};
// The colour list, in the desktop's order.
inline constexpr std::array<TNamedColor, 16> kFontColors{{
    {"Black", RGBColor(0, 0, 0)},
    {"Maroon", RGBColor(128, 0, 0)},
    {"Green", RGBColor(0, 128, 0)},
    {"Olive", RGBColor(128, 128, 0)},
    {"Navy", RGBColor(0, 0, 128)},
    {"Purple", RGBColor(128, 0, 128)},
    {"Teal", RGBColor(0, 128, 128)},
    {"Gray", RGBColor(128, 128, 128)},
    {"Silver", RGBColor(192, 192, 192)},
    {"Red", RGBColor(255, 0, 0)},
    {"Lime", RGBColor(0, 255, 0)},
    {"Yellow", RGBColor(255, 255, 0)},
    {"Blue", RGBColor(0, 0, 255)},
    {"Fuchsia", RGBColor(255, 0, 255)},
    {"Aqua", RGBColor(0, 255, 255)},
    {"White", RGBColor(255, 255, 255)},
}};

struct TNamedCharset {
  const char* Name;  // English, which the layer translates
  TFontCharset Charset;
};
// The script list (character sets).
inline constexpr std::array<TNamedCharset, 16> kFontScripts{{
    {"Western", 0},
    {"Central European", 238},
    {"Cyrillic", 204},
    {"Greek", 161},
    {"Turkish", 162},
    {"Hebrew", 177},
    {"Arabic", 178},
    {"Baltic", 186},
    {"Vietnamese", 163},
    {"Thai", 222},
    {"Japanese", 128},
    {"Hangul", 129},
    {"CHINESE_GB2312", 134},
    {"CHINESE_BIG5", 136},
    {"Symbol", 2},
    {"OEM/DOS", 255},
}};

// The sizes offered in the list, in points; any other whole number may be typed.
inline constexpr std::array<int, 16> kFontSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// A colour that is none of the list's (a system colour included, whatever its value) gets one more
// entry, last, under this name, showing the colour's current value; the font keeps the colour itself.
inline constexpr char kCustomColorName[] = "Custom";
// The list's entry of exactly that colour; none for the custom entry.
std::optional<std::size_t> FontColorIndex(TColor color);

// A character set off the list gets one more entry, last, under this name.
inline constexpr char kDefaultScriptName[] = "Default";
// The list's entry of that character set; none for the extra entry.
std::optional<std::size_t> FontScriptIndex(TFontCharset charset);
// The extra entry's name: kDefaultScriptName for DEFAULT_CHARSET, else the number (nothing to translate).
std::string ExtraScriptName(TFontCharset charset);

// The size typed, when it is a whole number of points (spaces around it and a sign allowed) that an
// int holds; none for anything else.
std::optional<int> FontSizeValue(std::string_view typed);
// Whether OK takes that size: within the limits, ends included, where 0 leaves an end open.
bool FontSizeAllowed(int points, int minSize, int maxSize);
// OK with a size it does not take keeps the dialog open, with this field focused and its text selected.
inline constexpr char kFontSizeField[] = "size";

// Each opening starts on the face list, as the desktop's font dialog does.
inline constexpr char kFontFocus[] = "family";

// ---- the colour dialog ----

// The basic colours, row by row: the grid of the classic Windows colour dialog (measured in Wine's),
// except at row 6, column 7, whose dark violet is that of row 5 above it once more: here the one
// dark grey between black and grey that the grid lacks, so that all 48 differ.
inline constexpr int kBasicColumns = 8, kBasicRows = 6;
inline constexpr std::array<TColor, std::size_t{kBasicColumns} * kBasicRows> kBasicColors{
    RGBColor(255, 128, 128), RGBColor(255, 255, 128), RGBColor(128, 255, 128), RGBColor(0, 255, 128),
    RGBColor(128, 255, 255), RGBColor(0, 128, 255),   RGBColor(255, 128, 192), RGBColor(255, 128, 255),
    RGBColor(255, 0, 0),     RGBColor(255, 255, 0),   RGBColor(128, 255, 0),   RGBColor(0, 255, 64),
    RGBColor(0, 255, 255),   RGBColor(0, 128, 192),   RGBColor(128, 128, 192), RGBColor(255, 0, 255),
    RGBColor(128, 64, 64),   RGBColor(255, 128, 64),  RGBColor(0, 255, 0),     RGBColor(0, 128, 128),
    RGBColor(0, 64, 128),    RGBColor(128, 128, 255), RGBColor(128, 0, 64),    RGBColor(255, 0, 128),
    RGBColor(128, 0, 0),     RGBColor(255, 128, 0),   RGBColor(0, 128, 0),     RGBColor(0, 128, 64),
    RGBColor(0, 0, 255),     RGBColor(0, 0, 160),     RGBColor(128, 0, 128),   RGBColor(128, 0, 255),
    RGBColor(64, 0, 0),      RGBColor(128, 64, 0),    RGBColor(0, 64, 0),      RGBColor(0, 64, 64),
    RGBColor(0, 0, 128),     RGBColor(0, 0, 64),      RGBColor(64, 0, 64),     RGBColor(64, 0, 128),
    RGBColor(0, 0, 0),       RGBColor(128, 128, 0),   RGBColor(128, 128, 64),  RGBColor(128, 128, 128),
    RGBColor(64, 128, 128),  RGBColor(192, 192, 192), RGBColor(64, 64, 64),    RGBColor(255, 255, 255),
};

// The red, green and blue fields: whole numbers from 0 to kComponentMax, at most kComponentDigits typed.
inline constexpr int kComponentMax = 255;
inline constexpr int kComponentDigits = 3;
// What a number field from 0 to max stands for: the whole number typed, brought within the range
// (300 in Red is 255), or none when no number is typed (the field then keeps what it had). Once the
// field is left, or Enter pressed, it shows this value.
std::optional<int> ColorFieldValue(std::string_view typed, int max);

// Each opening starts on the red field, as the desktop's colour dialog does.
inline constexpr char kColorFocus[] = "red";

// ---- both ----

// Enter answers OK and Esc Cancel, wherever the focus is; a focused button takes Enter itself, as
// buttons do everywhere (Cancel cancels, "Add to Custom Colors" adds).
enum class TDialogKey { Enter, Escape };
struct TKeyAnswer {
  TDialogKey Key;
  const char* Button;  // the button that the key presses
};
inline constexpr std::array<TKeyAnswer, 2> kDialogKeys{
    {{TDialogKey::Enter, "ok"}, {TDialogKey::Escape, "cancel"}}};
// The button that the key presses.
const char* KeyButton(TDialogKey key);

}  // namespace vcl::dialog_model
