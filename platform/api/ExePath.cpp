#include "ExePath.h"

namespace vcl {

namespace {
std::string ExeNameForTesting;
}

std::string ExeName() { return ExeNameForTesting.empty() ? SystemExeName() : ExeNameForTesting; }

void SetExeNameForTesting(std::string path) { ExeNameForTesting = std::move(path); }

std::string ExtractFilePath(const std::string& path) {
#ifdef _WIN32
  const auto end = path.find_last_of("\\/:");
#else
  const auto end = path.find_last_of('/');
#endif
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

}  // namespace vcl
