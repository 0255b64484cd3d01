// The running program's path in the page: a name only, at the top of the page's storage.
#include "ExePath.h"

namespace vcl {

// The program has no folder in the page's storage: what lies beside it is at the storage's top,
// named as on the desktop ("Zormi.ini").
std::string SystemExeName() { return "zormi"; }

}  // namespace vcl
