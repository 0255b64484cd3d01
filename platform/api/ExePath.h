// Where the running program lives.
#pragma once

#include <string>

namespace vcl {

// The full path of the running executable, UTF-8. Needs Application->Initialize().
std::string ExeName();
// Tests give each run its own path here; an empty path restores the real one.
void SetExeNameForTesting(std::string path);

// The windowing layer's answer to ExeName.
std::string SystemExeName();

}  // namespace vcl
