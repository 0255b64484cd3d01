// The image list: its size and its files.
#include "ImageList.h"

#include <algorithm>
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

TImageList::TImageList() = default;
TImageList::~TImageList() = default;

void TImageList::ReadDescription(const TFormObject& listObject) {
  Width = PositiveProperty(listObject, "Width", Width);
  Height = PositiveProperty(listObject, "Height", Height);
  Images.clear();
  // Split by hand: a string stream would bring the whole of the locale library into the browser's download.
  if (const std::string* images = listObject.Property("Images")) {
    std::string_view rest = *images;
    while (!rest.empty()) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      if (end > 0) Images.emplace_back(rest.substr(0, end));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }
  drawn_.reset();
}

}  // namespace vcl
