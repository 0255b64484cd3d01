// The temporary files of a save (SafeFile.h), named the same on every system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vcl {

// A temporary's name is "." + the first kTempNamePrefix characters of the file's name + "." + kTempSuffix
// letters or digits, so it stays within the longest name a folder allows.
inline constexpr std::size_t kTempNamePrefix = 64;
inline constexpr std::size_t kTempSuffix = 6;

// The start of every temporary's name for the file called name (char: POSIX, wchar_t: Windows).
template <class Char>
std::basic_string<Char> TempPrefix(std::basic_string_view<Char> name) {
  std::basic_string<Char> prefix(1, Char('.'));
  prefix.append(name.substr(0, kTempNamePrefix));
  prefix.push_back(Char('.'));
  return prefix;
}

// Whether entry, a name in the file's folder, is one of its temporaries.
template <class Char>
bool IsTempName(std::basic_string_view<Char> entry, std::basic_string_view<Char> prefix) {
  if (entry.size() != prefix.size() + kTempSuffix || entry.substr(0, prefix.size()) != prefix) return false;
  for (Char c : entry.substr(prefix.size()))
    if (!((c >= Char('0') && c <= Char('9')) || (c >= Char('a') && c <= Char('z')) ||
          (c >= Char('A') && c <= Char('Z'))))
      return false;
  return true;
}

// A temporary's name: prefix and a suffix made of kTempSuffix random bytes.
template <class Char>
std::basic_string<Char> TempName(std::basic_string_view<Char> prefix,
                                 const unsigned char (&random)[kTempSuffix]) {
  static constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::basic_string<Char> name(prefix);
  for (unsigned char r : random) name.push_back(Char(kLetters[r % (sizeof kLetters - 1)]));
  return name;
}

}  // namespace vcl
