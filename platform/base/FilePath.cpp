// A path's folder and name, split at its last separator.
#include "FilePath.h"

namespace vcl {

std::string ExtractFilePath(const std::string& path) {
#ifdef _WIN32
  const auto end = path.find_last_of("\\/:");
#else
  const auto end = path.find_last_of('/');
#endif
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

}  // namespace vcl
