// Telling a profile file's encoding by its byte-order mark, and converting its text to and from the
// program's strings.
#include "ProfileEncoding.h"

#include <utility>

#include "Cp1251.h"
#include "Utf16.h"

namespace vcl {
namespace {

// The length is counted up to the terminating zero, which gives 3 here and 2 below; a mark that
// held a zero byte would be cut short.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

// The file's little-endian bytes as units, and back.
std::u16string Utf16LeUnits(std::string_view bytes) {
  // The division drops an odd last byte: 5 bytes give 2 units, and DecodeProfile keeps the fifth
  // in OddByte.
  std::u16string units(bytes.size() / 2, u'\0');
  // Each byte goes through unsigned char, since a signed char of 0x80 or more would set the high
  // bits of the unit; the bytes 10 04 give 0x0410.
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return units;
}

std::string Utf16LeBytes(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    // Shifts and masks put the low byte first whatever the byte order of the machine.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

}  // namespace

TProfileText DecodeProfile(std::string_view bytes) {
  TProfileText text;
  if (bytes.starts_with(kUtf8Mark)) {
    text.Mark = TProfileText::Utf8;
    text.Text = bytes.substr(kUtf8Mark.size());
  } else if (bytes.starts_with(kUtf16LeMark)) {
    text.Mark = TProfileText::Utf16Le;
    bytes.remove_prefix(kUtf16LeMark.size());
    // The mark is gone by now, but its two bytes do not change whether the length is odd.
    if (bytes.size() % 2 != 0) text.OddByte = bytes.substr(bytes.size() - 1);
    text.Text = Utf16ToUtf8(Utf16LeUnits(bytes));  // a lone surrogate as it was
  } else {
    text.Text = bytes;
  }
  return text;
}

TProfileText::TMark ProfileMark(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return TProfileText::Utf8;
  if (bytes.starts_with(kUtf16LeMark)) return TProfileText::Utf16Le;
  return TProfileText::None;
}

// The result points into the caller's bytes, so it is valid only as long as they are.
std::optional<std::string_view> ProfileBytesAsText(std::string_view bytes) {
  switch (ProfileMark(bytes)) {
    case TProfileText::None:
      return bytes;
    case TProfileText::Utf8:
      return bytes.substr(kUtf8Mark.size());
    case TProfileText::Utf16Le:
      break;
  }
  return std::nullopt;
}

TProfileText DecodeProfile(std::string&& bytes) {
  // Taking a mark off needs a new string anyway, so marked bytes go to the copying overload.
  if (ProfileMark(bytes) != TProfileText::None) return DecodeProfile(std::string_view(bytes));
  TProfileText text;
  text.Text = std::move(bytes);
  return text;
}

std::string EncodeProfile(const TProfileText& text) {
  switch (text.Mark) {
    case TProfileText::Utf8:
      return std::string(kUtf8Mark) + text.Text;
    case TProfileText::Utf16Le:
      // OddByte is empty unless the length was odd, and must come last to restore the file's
      // bytes.
      return std::string(kUtf16LeMark) + Utf16LeBytes(Utf8ToUtf16(text.Text)) + text.OddByte;
    case TProfileText::None:
      break;
  }
  return text.Text;
}

std::string EncodeProfile(TProfileText&& text) {
  if (text.Mark == TProfileText::None) return std::move(text.Text);
  return EncodeProfile(static_cast<const TProfileText&>(text));
}

std::string ToProfileText(std::string_view utf8, TProfileCharset charset) {
  // A UTF-8 file gets the same '?' for a character outside the code page as an unmarked one.
  std::string cp1251 = Utf8ToCp1251(utf8);
  return charset == TProfileCharset::Cp1251 ? cp1251 : Cp1251ToUtf8(cp1251);
}

std::string FromProfileText(std::string_view text, TProfileCharset charset) {
  return charset == TProfileCharset::Cp1251 ? std::string(text) : Utf8ToCp1251(text);
}

}  // namespace vcl
