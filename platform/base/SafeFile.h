// Whole-file reads and crash-safe whole-file replacement (POSIX).
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

namespace vcl {

struct TFileContents {
  enum TStatus { Ok, Missing, Failed } Status = Failed;
  std::string Bytes;  // the whole file when Ok
  mode_t Mode = 0;    // its permission bits when Ok
};

// Reads the regular file at path. Missing when nothing is there (ENOENT); Failed for any other error
// or when the path is not a regular file (a directory, a FIFO: never blocks on one).
TFileContents ReadWholeFile(const std::string& path);

// The path that a chain of symbolic links starting at path ends in (relative links resolved against
// the link's directory); the path itself when it is no link. Empty when the chain loops or is too long.
std::string ResolveSymlinks(const std::string& path);

// Replaces the file at path (no symbolic link) with bytes through a unique temporary file in the same
// directory: written, given mode (or 0666 & ~umask when mode is nullptr), fsynced, renamed over path.
// False on any failure, which leaves path as it was and removes the temporary file. Creates no directory.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes, const mode_t* mode);

}  // namespace vcl
