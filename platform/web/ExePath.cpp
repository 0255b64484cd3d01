#include "ExePath.h"

namespace vcl {

// The program has no folder in the page's storage: what lies beside it is at the storage's top,
// named as on the desktop ("Zormi.ini").
std::string SystemExeName() { return "zormi"; }

}  // namespace vcl
