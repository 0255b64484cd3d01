#include "ProfileEncoding.h"

#include <cstdint>

#include "Cp1251.h"

namespace vcl {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

void AppendUnit(std::string& out, std::uint16_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

bool IsHigh(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string Utf16LeToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const auto unit = [&](std::size_t i) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                      (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  };
  const std::size_t units = bytes.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint16_t u = unit(i);
    if (IsHigh(u) && i + 1 < units && IsLow(unit(i + 1))) {
      AppendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, u);  // a lone surrogate too, so that it is written back as it was
    }
  }
  return out;
}

// The reverse of Utf16LeToUtf8 for what it makes; a byte that starts no sequence of it becomes U+FFFD.
std::string Utf8ToUtf16Le(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  std::size_t i = 0;
  while (i < utf8.size()) {
    const TUtf8Sequence seq = NextUtf8(utf8.substr(i));
    const char32_t cp = seq.CodePoint;
    i += seq.Length;
    if (!seq.Complete || cp > 0x10FFFF) {
      AppendUnit(out, 0xFFFD);
      continue;
    }
    if (cp >= 0x10000) {
      AppendUnit(out, static_cast<std::uint16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      AppendUnit(out, static_cast<std::uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      AppendUnit(out, static_cast<std::uint16_t>(cp));
    }
  }
  return out;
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
    if (bytes.size() % 2 != 0) text.OddByte = bytes.substr(bytes.size() - 1);
    text.Text = Utf16LeToUtf8(bytes);
  } else {
    text.Text = bytes;
  }
  return text;
}

std::string EncodeProfile(const TProfileText& text) {
  switch (text.Mark) {
    case TProfileText::Utf8:
      return std::string(kUtf8Mark) + text.Text;
    case TProfileText::Utf16Le:
      return std::string(kUtf16LeMark) + Utf8ToUtf16Le(text.Text) + text.OddByte;
    case TProfileText::None:
      break;
  }
  return text.Text;
}

std::string ToProfileText(std::string_view utf8, TProfileCharset charset) {
  std::string cp1251 = Utf8ToCp1251(utf8);
  return charset == TProfileCharset::Cp1251 ? cp1251 : Cp1251ToUtf8(cp1251);
}

std::string FromProfileText(std::string_view text, TProfileCharset charset) {
  return charset == TProfileCharset::Cp1251 ? std::string(text) : Utf8ToCp1251(text);
}

}  // namespace vcl
