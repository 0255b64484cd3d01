/*
 * A process-wide override, checked on each call, decides whether the windowing layer is asked.
 */
#include "ExePath.h"

namespace vcl {

namespace {
std::string ExeNameForTesting;
}

std::string ExeName() { return ExeNameForTesting.empty() ? SystemExeName() : ExeNameForTesting; }

void SetExeNameForTesting(std::string path) { ExeNameForTesting = std::move(path); }

}  // namespace vcl
