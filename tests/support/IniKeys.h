// How many of the game's nine settings keys a settings file's text holds.
#pragma once

#include <iterator>
#include <regex>
#include <string>

namespace vcl::testing {

inline int IniKeys(const std::string& text) {
  static const std::regex key("(^|\n)(Color|Size|Name|Bold|Italic|Underline|StrikeOut|BkColor|BlColor)=");
  return static_cast<int>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), key), std::sregex_iterator()));
}

}  // namespace vcl::testing
