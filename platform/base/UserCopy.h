// Where the settings file of a program that the user may not change lives. A program installed for the
// whole system keeps its settings file in a folder of another user that an ordinary user may not write;
// that user's own copy then stands in for it. A system install (ZORMI_SYSTEM_INSTALL on POSIX: the
// Debian package, an install into /usr or /usr/local) writes nothing beside the program for anyone, root
// included: every user has a copy, and the administrator's defaults are read from the configuration
// folders (/etc/xdg), never written.
#pragma once

#include <string>

#include "SafeFile.h"

namespace vcl {

struct TUserCopy {
  bool Due = false;  // the copy stands in for the file
  std::string Path;  // where the copy lives (it may not exist yet); empty when there is nowhere
  // What reads see while there is no copy, and what the copy's first save starts from, so that lines the
  // program does not write survive: the file itself, or a system install's administrator's defaults.
  // Empty when there is nothing (the defaults).
  std::string Seed;
};
// POSIX: $XDG_CONFIG_HOME/zormi/<name of path> ($HOME/.config when the variable is unset or relative),
// for a folder of another user that the user may not write, or for every user of a system install;
// Windows: <the user's local application data>\Zormi\<name of path>, for a folder that the user may
// not write. Decided at the first call for path and kept for the run, so that every key of one save
// goes to the same file whatever happens to the folder meanwhile.
TUserCopy UserCopyOf(const std::string& path);
// The decision itself, made afresh.
TUserCopy FindUserCopy(const std::string& path);
#ifndef _WIN32
// The decision for a program that a system install puts into systemFolder (empty: a portable build):
// a path whose folder is that one is a system install's. The administrator's defaults are
// zormi/<name of path> in the first folder of $XDG_CONFIG_DIRS (absolute ones only; /etc/xdg when there
// is none) where that file exists.
TUserCopy FindUserCopy(const std::string& path, const std::string& systemFolder);
#endif
// The copy's contents, as ReadWholeFile; no link is followed, and a folder that is not the user's own
// (or, on Windows, one that is a link or junction) gives Failed.
TFileContents ReadUserCopy(const std::string& copy);
// RewriteWholeFile for the copy: its missing folders made (0700 on POSIX), a new file 0600, no link
// followed, a folder that is not the user's own refused.
bool RewriteUserCopy(const std::string& copy, const TEdit& edit);

}  // namespace vcl
