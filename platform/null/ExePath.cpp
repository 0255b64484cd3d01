// The null layer's program path: a program of no folder, as tests give each run its own path.
#include "ExePath.h"

namespace vcl {

std::string SystemExeName() { return "zormi"; }

}  // namespace vcl
