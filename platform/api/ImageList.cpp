// The windowing layers' common side of TImageList: its size and its files.
#include "ImageList.h"

#include <stdexcept>
#include <string_view>

namespace vcl {

namespace {

int PositiveProperty(const TFormObject& object, const char* name, int fallback) {
  const int value = object.IntProperty(name, fallback);
  if (value <= 0)
    throw std::runtime_error(object.Name + "." + name + ": a positive number expected, not " +
                             std::to_string(value));
  return value;
}

}  // namespace

void TImageList::ReadDescription(const TFormObject& listObject) {
  Width = PositiveProperty(listObject, "Width", Width);
  Height = PositiveProperty(listObject, "Height", Height);
  Images.clear();
  // One path a line. Split by hand: a string stream would set up the C++ locale machinery at
  // start-up, some hundred kilobytes of the program's memory, for this alone.
  if (const std::string* images = listObject.Property("Images")) {
    for (std::string_view rest = *images; !rest.empty();) {
      const std::size_t end = rest.find('\n');
      const std::string_view path = rest.substr(0, end);
      if (!path.empty()) Images.emplace_back(path);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }
  Changed();
}

}  // namespace vcl
