// Reads a form description: a tree of named objects with properties, in the text form
//   object Name: TClass
//     Property = value
//     object Child: TClass ... end
//   end
// Values stay as written (quoted strings unquoted, sets and lists as their raw text).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vcl {

struct TFormObject {
  std::string Name;
  std::string ClassName;
  std::vector<std::pair<std::string, std::string>> Properties;  // in file order
  std::vector<TFormObject> Children;                            // in file order

  // The value of a property, or nullptr when it is not given.
  const std::string* Property(std::string_view name) const;
  // An integer property (see FormInteger), or fallback when it is not given; throws naming the
  // object and the property when it is not a number.
  int IntProperty(std::string_view name, int fallback) const;
  // The words of a set property such as "[biSystemMenu, biMinimize]"; empty when it is not given.
  std::vector<std::string> SetProperty(std::string_view name) const;
  // Whether that set property holds word.
  bool SetHas(std::string_view name, std::string_view word) const;
};

// An integer as the description writes it: decimal, or "$" and hexadecimal digits. Throws
// std::runtime_error for anything else.
int FormInteger(std::string_view text);
// The words of a set: "[a, b]" gives {"a", "b"}.
std::vector<std::string> FormSet(std::string_view text);

// Parses a whole description. Throws std::runtime_error naming the line on a syntax error.
TFormObject ParseFormDescription(std::string_view text);

}  // namespace vcl
