// The windowing layers' common side of TImageList: its size and its files.
#include "ImageList.h"

#include <sstream>
#include <stdexcept>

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
  if (const std::string* images = listObject.Property("Images")) {
    std::istringstream lines(*images);
    for (std::string path; std::getline(lines, path);)
      if (!path.empty()) Images.push_back(path);
  }
  Changed();
}

}  // namespace vcl
