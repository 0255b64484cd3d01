// The private-profile INI format on the bytes of a file, with no file access and no code-page conversion.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vcl {

// How the text's bytes spell characters. Names match without regard to case either way; in UTF-8 a name
// with a character that Windows-1251 lacks matches nothing, as every name from the program is in it.
enum class TProfileCharset { Cp1251, Utf8 };

// The value of key in the first section named section (names without regard to case, blanks trimmed),
// with one matching pair of quotes removed; nullopt when the section or the key is missing.
std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key,
                                                 TProfileCharset charset = TProfileCharset::Cp1251);

// text with key in section set to value: an existing line rewritten in place, a new key after the last
// key line of the first matching section, or a new section at the end; every other byte kept.
std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value, TProfileCharset charset = TProfileCharset::Cp1251);

}  // namespace vcl
