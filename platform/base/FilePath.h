// The parts of a file's path, as strings.
#pragma once

#include <string>

namespace vcl {

// The directory part of path with its trailing separator; empty when path has no separator. On Windows
// '\', '/' and a drive's ':' all separate.
std::string ExtractFilePath(const std::string& path);

}  // namespace vcl
