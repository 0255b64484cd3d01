// The program's UTF-8 strings as UTF-16 code units and back: what Windows' wide functions and the
// UTF-16 settings files hold.
#pragma once

#include <string>
#include <string_view>

namespace vcl {

// UTF-16 for UTF-8 text. A byte that starts no sequence, a sequence cut short, an overlong form or a
// value above U+10FFFF becomes one U+FFFD and sets *malformed (when given) to true; a surrogate's
// three-byte form becomes that unit, so that a lone surrogate from Utf16ToUtf8 comes back as it was.
std::u16string Utf8ToUtf16(std::string_view utf8, bool* malformed = nullptr);
// UTF-8 for UTF-16 text: a pair of surrogates as its character, a lone surrogate as its three-byte form.
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace vcl
