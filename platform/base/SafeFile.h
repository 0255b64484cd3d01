// Whole-file reads and crash-safe whole-file replacement; one implementation for each operating system.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vcl {

struct TFileContents {
  enum TStatus { Ok, Missing, Failed } Status = Failed;
  std::string Bytes;  // the whole file when Ok
};

// Reads the regular file at path (UTF-8). Missing when nothing is there; Failed for any other error or
// when the path is not a regular file (a directory, a FIFO: never blocks on one).
TFileContents ReadWholeFile(const std::string& path);

// Replaces the file that path names, after following its symbolic links, with edit(its contents, Missing
// when there is no file yet): the new bytes go to a temporary file in the same directory, are flushed to disk
// and take the old file's place in one step, so a crash at any moment leaves the old file or the new one.
// The new file keeps the old one's mode and, where the system allows, owner and group (POSIX), or its
// attributes (Windows). False, with nothing changed, when the old file cannot be read, when the user
// could not open it for writing (on Windows: it is read-only), or when any step fails. Creates no
// directory. Temporaries that killed saves left behind are removed, never one of a running save.
using TEdit = std::function<std::string(const TFileContents& old)>;  // old is Ok or Missing
bool RewriteWholeFile(const std::string& path, const TEdit& edit);

// A program installed for the whole system keeps its settings file in a folder of another user that an
// ordinary user may not write; that user's own copy then stands in for it.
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
