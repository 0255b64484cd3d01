// The encodings of a private-profile file: Windows-1251 with no mark, or UTF-8 or UTF-16LE after a
// byte-order mark, as a text editor may save it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ProfileLines.h"

namespace vcl {

struct TProfileText {
  enum TMark { None, Utf8, Utf16Le } Mark = None;
  // Windows-1251 with no mark, UTF-8 otherwise (a lone UTF-16 surrogate as its three-byte form).
  std::string Text;
  std::string OddByte;  // the last byte of a UTF-16 file of odd length, kept as it was

  TProfileCharset Charset() const { return Mark == None ? TProfileCharset::Cp1251 : TProfileCharset::Utf8; }
};

// The byte-order mark that bytes start with, or None.
TProfileText::TMark ProfileMark(std::string_view bytes);
// The text of a file's bytes where it is the bytes themselves (no mark, or UTF-8's): the bytes after the
// mark; nullopt for a file in UTF-16.
std::optional<std::string_view> ProfileBytesAsText(std::string_view bytes);
// The text of a file's bytes, its mark taken off; from bytes that are no longer needed, without a copy
// where there is no mark.
TProfileText DecodeProfile(std::string_view bytes);
TProfileText DecodeProfile(std::string&& bytes);
// The bytes of a file, with its mark; EncodeProfile(DecodeProfile(b)) == b for every b.
std::string EncodeProfile(const TProfileText& text);
std::string EncodeProfile(TProfileText&& text);  // without a copy where there is no mark

// A name or value from the program (UTF-8) as the file spells it: through Windows-1251 either way, as the
// platform's ANSI functions pass it, so a character that the code page lacks becomes '?'.
std::string ToProfileText(std::string_view utf8, TProfileCharset charset);
// Windows-1251 bytes for text from the file; '?' for a character that the code page lacks.
std::string FromProfileText(std::string_view text, TProfileCharset charset);

}  // namespace vcl
