// A program installed for the whole system keeps its settings file in a folder of another user that an
// ordinary user may not write; that user's own copy then stands in for it.
#pragma once

#include <string>

#include "SafeFile.h"

namespace vcl {

struct TUserCopy {
  bool Due = false;  // the copy stands in for path
  std::string Path;  // where the copy lives (it may not exist yet); empty when there is nowhere
};
// Due, on POSIX, for a file in a folder of another user, whether this one may write it (others may have
// planted links or files there) or not (a system-wide install); on Windows, in a folder that the user may
// not write. Path from UserCopyLocation.
TUserCopy UserCopyOf(const std::string& path);
// Where the copy of a file called name lives. POSIX: $XDG_CONFIG_HOME/zormi/<name> ($HOME/.config when the
// variable is unset or relative); Windows: %LOCALAPPDATA%\Zormi\<name>. Empty when there is nowhere.
std::string UserCopyLocation(const std::string& name);
// The copy's contents, as ReadWholeFile; no link is followed, and a folder that is not the user's own,
// a file of another user's or one with more than one name gives Failed.
TFileContents ReadUserCopy(const std::string& copy);
// RewriteWholeFile for the copy: its missing folders made (0700) under folders of the user's own or
// root's, the file always 0600, no link followed, a folder that is not the user's own and an old copy
// that ReadUserCopy refuses refused.
bool RewriteUserCopy(const std::string& copy, const TEdit& edit);

}  // namespace vcl
