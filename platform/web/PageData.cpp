// What the browser layer and the page hand each other: strings, JSON, colours and style bits.
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "DialogModel.h"
#include "WebImpl.h"

namespace vcl {

namespace {

// The position here is the bit number in both directions, so reordering changes what the page
// receives and returns.
constexpr TFontStyle kStyleBits[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};  // bit 0 up

}  // namespace

std::string TakePageString(char* text) {
  if (text == nullptr) return {};
  std::string result(text);
  std::free(text);
  return result;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
    // character below.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string DialogKeysJson() {
  std::string json;
  // The first entry brings the opening brace, so the table must hold at least one key.
  for (const auto& [key, button] : dialog_model::kDialogKeys)
    json += (json.empty() ? "{" : ",") +
            JsonString(key == dialog_model::TDialogKey::Enter ? "Enter" : "Escape") + ':' +
            JsonString(button);
  return json + '}';
}

// Bold with underline gives 1 | 4 = 5.
int StyleBits(const TFontStyles& style) {
  int bits = 0;
  for (std::size_t i = 0; i < std::size(kStyleBits); ++i)
    if (style.Contains(kStyleBits[i])) bits |= 1 << i;
  return bits;
}

TFontStyles StylesFromBits(int bits) {
  TFontStyles style;
  for (std::size_t i = 0; i < std::size(kStyleBits); ++i)
    if (bits & (1 << i)) style.Include(kStyleBits[i]);
  return style;
}

int PageColor(TColor color) {
  // Resolved first, since a TColor may name a system colour; 255, 128, 0 then packs to 0xFF8000.
  const TRGB c = ColorToRGB(color);
  return (c.r << 16) | (c.g << 8) | c.b;
}

}  // namespace vcl
