#include "ExePath.h"

#include <QCoreApplication>

namespace vcl {

namespace {
std::string ExeNameForTesting;
}

std::string ExeName() {
  if (!ExeNameForTesting.empty()) return ExeNameForTesting;
  return QCoreApplication::applicationFilePath().toStdString();
}

void SetExeNameForTesting(std::string path) { ExeNameForTesting = std::move(path); }

std::string ExtractFilePath(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace vcl
