// The running program's path, which a test may set in place of the system's answer.
#include "ExePath.h"

namespace vcl {

namespace {
std::string ExeNameForTesting;
}

std::string ExeName() { return ExeNameForTesting.empty() ? SystemExeName() : ExeNameForTesting; }

void SetExeNameForTesting(std::string path) { ExeNameForTesting = std::move(path); }

}  // namespace vcl
