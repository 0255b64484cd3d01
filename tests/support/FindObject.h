// A form description's object by name, for tests that look at one component of it.
#pragma once

#include <string_view>

#include "FormDescription.h"

namespace vcl::testing {

// The first descendant of parent (depth first) with this name, or nullptr.
inline const TFormObject* FindObject(const TFormObject& parent, std::string_view name) {
  for (const auto& child : parent.Children) {
    if (child.Name == name) return &child;
    if (const TFormObject* found = FindObject(child, name)) return found;
  }
  return nullptr;
}

}  // namespace vcl::testing
