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
  bool Due = false;  // the copy stands in for path
  std::string Path;  // where the copy lives (it may not exist yet); empty when there is nowhere
  // What reads see while there is no copy, and what the copy's first save starts from, so that lines the
  // program does not write survive: the file itself, or a system install's administrator's defaults.
  // Empty when there is nothing (the defaults).
  std::string Seed;
};
// Due, on POSIX, for a file in a folder that anyone but the user may write (another user's, one open to a
// group or to all, sticky or not), or that is reached through a folder or link of another user's or a
// folder others may write that is not sticky, whether this one may write it or not (others may have
// planted links or files there, or may swap the folder), and for every user of a system install; on
// Windows, in a folder that the user may not write (judged by its access list and its medium: nothing is
// made there to find out), one whose access list lets any account but the user, SYSTEM, Administrators,
// TrustedInstaller or CREATOR OWNER add, write or delete files, one another account owns, and one that is
// a junction or link. Path from UserCopyLocation. Decided at the first call for path and kept for the
// run, so that every key of one save goes to the same file whatever happens to the folder meanwhile.
TUserCopy UserCopyOf(const std::string& path);
// The decision itself, made afresh. path's folder is opened here (without following a link or junction)
// and kept, and every later read, lock and save of path goes through that folder (SafeFile.h); what killed
// saves left in the folder where the look is kept goes now.
TUserCopy FindUserCopy(const std::string& path);
#ifndef _WIN32
// The decision for a program that a system install puts into systemFolder (empty: a portable build):
// a path whose folder is that one is a system install's. The administrator's defaults are
// zormi/<name of path> in the first folder of $XDG_CONFIG_DIRS (absolute ones only; /etc/xdg when there
// is none) where that file exists.
TUserCopy FindUserCopy(const std::string& path, const std::string& systemFolder);
#endif
// Where the copy of a file called name lives. POSIX: $XDG_CONFIG_HOME/zormi/<name> ($HOME/.config when the
// variable is unset or relative); Windows: <the user's local application data folder, as the shell
// knows it>\Zormi\<name> (the LOCALAPPDATA variable is not asked). Empty when there is nowhere.
std::string UserCopyLocation(const std::string& name);
// The copy's contents, as ReadWholeFile; a link in the copy's place is not followed (POSIX: those on the
// way to its folder are, as for RewriteWholeFile), and a folder that is not the user's own or that others
// may write (on Windows also one that is a link or junction), a file of another user's or one with more
// than one name gives Failed. POSIX: a copy's folder reached through a folder or link of another user's
// (for root with a user's HOME, the home itself) or through a folder others may change gives Missing: the
// start shows the seed, and a save fails.
TFileContents ReadUserCopy(const std::string& copy);
// RewriteWholeFile for the copy: its missing folders made (0700) where the folders above are ones that a
// save may pass through (SafeFile.h), the file always 0600, no link in its place followed, a folder that
// ReadUserCopy refuses and an old copy that it refuses refused.
bool RewriteUserCopy(const std::string& copy, const TEdit& edit);

}  // namespace vcl
