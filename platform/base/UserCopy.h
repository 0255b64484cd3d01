// A program installed for the whole system keeps its settings file in a folder of another user that an
// ordinary user may not write; that user's own copy then stands in for it.
#pragma once

#include <string>

#include "SafeFile.h"

namespace vcl {

struct TUserCopy {
  bool Due = false;  // path's folder belongs to another user and this one may not write it
  std::string Path;  // where the copy lives (it may not exist yet); empty when there is nowhere
};
// POSIX: $XDG_CONFIG_HOME/zormi/<name of path> ($HOME/.config when the variable is unset or relative);
// Windows: %LOCALAPPDATA%\Zormi\<name of path>, for a folder that the user may not write.
TUserCopy UserCopyOf(const std::string& path);
// The copy's contents, as ReadWholeFile; no link is followed, and a folder that is not the user's own
// gives Failed.
TFileContents ReadUserCopy(const std::string& copy);
// RewriteWholeFile for the copy: its missing folders made (0700), a new file 0600, no link followed, a
// folder that is not the user's own refused.
bool RewriteUserCopy(const std::string& copy, const TEdit& edit);

}  // namespace vcl
