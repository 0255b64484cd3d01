// Conversion between the program's UTF-8 strings and Windows-1251, the code page of its settings file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vcl {

// Windows-1251 bytes for UTF-8 text; a character the code page lacks, or a malformed sequence, becomes '?'.
std::string Utf8ToCp1251(std::string_view utf8);
// The same when every character of utf8 is in the code page; nullopt when one is not or is malformed.
std::optional<std::string> Utf8ToCp1251Exact(std::string_view utf8);
// UTF-8 text for Windows-1251 bytes; every byte maps to one character, so the round trip is lossless.
std::string Cp1251ToUtf8(std::string_view cp1251);

// The UTF-8 sequence at the start of utf8 (not empty), decoded as written. Complete is false for a
// byte that starts no sequence or a sequence cut short, whose Length bytes then stand for one
// malformed character; Shortest is false for an overlong form. Surrogates and values above U+10FFFF
// are given as decoded: each caller has its own rule for them.
struct TUtf8Sequence {
  char32_t CodePoint = 0;
  std::size_t Length = 1;
  bool Complete = false;
  bool Shortest = false;
};
TUtf8Sequence NextUtf8(std::string_view utf8);
// Appends the code point cp, encoded as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
// The first count characters of UTF-8 text (all of it when it has no more).
std::string_view Utf8Prefix(std::string_view utf8, std::size_t count);
// The lower-case form of a Windows-1251 byte (Latin and Cyrillic letters); other bytes unchanged.
unsigned char Cp1251ToLower(unsigned char c);

}  // namespace vcl
