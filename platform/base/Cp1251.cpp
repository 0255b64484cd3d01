// Windows-1251 by table: its 128 upper bytes and the Unicode characters they stand for; a character it
// lacks becomes '?'.
#include "Cp1251.h"

#include <array>
#include <cstdint>

namespace vcl {
namespace {

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order. The one byte the code
// page leaves undefined, 0x98, maps to U+0098 so that no byte is lost on a read and write back.
constexpr std::array<char16_t, 64> kHigh{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char32_t ByteToCodePoint(unsigned char b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);
  return kHigh[b - 0x80];
}

constexpr unsigned char kMissing = '?';

unsigned char CodePointToByte(char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<unsigned char>(0xC0 + (cp - 0x0410));
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return kMissing;
}

constexpr std::array<unsigned char, 256> MakeLowerTable() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<unsigned char>(c + 32);
  for (int c = 0xC0; c <= 0xDF; ++c) t[c] = static_cast<unsigned char>(c + 32);
  // Capital and small letters outside the two contiguous runs: Ђђ Ѓѓ Љљ Њњ Ќќ Ћћ Џџ Ўў Јј Ґґ Ёё Єє Її Іі Ѕѕ.
  constexpr unsigned char pairs[][2] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
                                        {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
                                        {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
  for (const auto& p : pairs) t[p[0]] = p[1];
  return t;
}

constexpr std::array<unsigned char, 256> kLower = MakeLowerTable();

}  // namespace

unsigned char Cp1251ToLower(unsigned char c) { return kLower[c]; }

std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size());
  for (char c : cp1251) AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

namespace {

// Converts utf8 into out; false at the first character the code page lacks, or malformed sequence, when
// exact, which stops there; otherwise each of those becomes one '?'.
bool ConvertUtf8(std::string_view utf8, std::string& out, bool exact) {
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    const TUtf8Sequence seq = NextUtf8(utf8.substr(i));
    const char32_t cp = seq.CodePoint;
    const std::size_t n = seq.Length;
    // A malformed or truncated sequence stands for one missing character; decoding resumes after it.
    const bool valid = seq.Complete && seq.Shortest && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    const unsigned char byte = valid ? CodePointToByte(cp) : kMissing;
    if (exact && byte == kMissing) return false;  // '?' itself is ASCII, handled above
    out += static_cast<char>(byte);
    i += n;
  }
  return true;
}

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  ConvertUtf8(utf8, out, false);
  return out;
}

std::optional<std::string> Utf8ToCp1251Exact(std::string_view utf8) {
  std::string out;
  if (!ConvertUtf8(utf8, out, true)) return std::nullopt;
  return out;
}

std::string_view Utf8Prefix(std::string_view utf8, std::size_t count) {
  // A continuation byte has the form 10xxxxxx; every other byte starts a character.
  std::size_t chars = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0u) != 0x80u) {
      if (chars == count) return utf8.substr(0, i);
      ++chars;
    }
  }
  return utf8;
}

TUtf8Sequence NextUtf8(std::string_view utf8) {
  const auto lead = static_cast<unsigned char>(utf8[0]);
  TUtf8Sequence seq;
  std::size_t len = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    len = 1, seq.CodePoint = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    len = 2, seq.CodePoint = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    len = 3, seq.CodePoint = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    len = 4, seq.CodePoint = lead & 0x07, min = 0x10000;
  }
  while (len != 0 && seq.Length < len && seq.Length < utf8.size() &&
         (static_cast<unsigned char>(utf8[seq.Length]) & 0xC0) == 0x80) {
    seq.CodePoint = (seq.CodePoint << 6) | (static_cast<unsigned char>(utf8[seq.Length]) & 0x3F);
    ++seq.Length;
  }
  seq.Complete = len != 0 && seq.Length == len;
  seq.Shortest = seq.CodePoint >= min;
  return seq;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace vcl
