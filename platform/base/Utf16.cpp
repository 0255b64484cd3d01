// UTF-8 and UTF-16 converted into each other; a malformed sequence becomes U+FFFD.
#include "Utf16.h"

#include "Cp1251.h"

namespace vcl {
namespace {

bool IsHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8, bool* malformed) {
  std::u16string out;
  // A well-formed sequence never gives more units than it has bytes (four bytes give two), so
  // valid text fits without regrowth.
  out.reserve(utf8.size());
  bool bad = false;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const TUtf8Sequence seq = NextUtf8(utf8.substr(i));
    const char32_t cp = seq.CodePoint;
    // Moves on before the checks, so a malformed sequence is passed too; the loop ends only if
    // Length is at least 1.
    i += seq.Length;
    if (!seq.Complete || !seq.Shortest || cp > 0x10FFFF) {
      out += u'\uFFFD';
      bad = true;
    } else if (cp >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600: its top bits, 0x3D, give 0xD83D and its low ten, 0x200,
      // give 0xDE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  if (malformed != nullptr) *malformed = bad;
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t u = utf16[i];
    // The bounds test must precede the look at the next unit, since a high surrogate may end the
    // text.
    if (IsHigh(u) && i + 1 < utf16.size() && IsLow(utf16[i + 1])) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (char32_t{utf16[i + 1]} - 0xDC00));
      // Skips the low half, which would otherwise be written again as a lone surrogate.
      ++i;
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace vcl
