// Whole-file reads and crash-safe whole-file replacement; one implementation for each operating system.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vcl {

struct TFileContents {
  enum TStatus { Ok, Missing, Failed } Status = Failed;
  std::string Bytes;  // the whole file when Ok
};

// Reads the regular file at path (UTF-8). Missing when nothing is there; Failed for any other error or
// when the path is not a regular file (a directory, a FIFO: never blocks on one). POSIX: in a folder that
// others may have put files in (one that anyone but the user and root may write, or reached through a
// folder or link of another user's), no link is followed and only a file of the user's or root's with a
// single name is read. The folder that FindUserCopy opened for path is the one read from.
TFileContents ReadWholeFile(const std::string& path);

// Replaces the file that path names with edit(its contents, Missing when there is no file yet): the new
// bytes go to a temporary file in the same directory, are flushed to disk and take the old file's place in
// one step, so a crash at any moment leaves the old file or the new one. Every save of the file holds one
// lock from its read to its replacement, so copies of the program saving at once never undo each other's
// finished saves; one that cannot have it within a few seconds fails. Creates no directory. Temporaries
// that killed saves left behind are removed, never one of a running save.
// POSIX: written only in a folder that no one but the user and root may write, reached from / through
// folders and links of the user's or root's alone (each folder not writable by others unless sticky); a
// symbolic link there is followed under the same rules, to a folder of the same kind. The folder that
// FindUserCopy opened for path is the one written in, whatever has been renamed in its place since. The
// lock is a file beside the file that only the user can open, gone when the save ends. The new file takes
// the old one's owner and group where the system allows, and its read and write bits when it was the
// user's own (else the default mode): never set-user-ID, set-group-ID, sticky or executable.
// Windows: the new file keeps the old one's attributes.
// False, with nothing changed, when the old file cannot be read, when the user could not open it for
// writing (on Windows: it is read-only), when the folder is not one to write in, or when any step fails.
using TEdit = std::function<std::string(const TFileContents& old)>;  // old is Ok or Missing
bool RewriteWholeFile(const std::string& path, const TEdit& edit);

// Holds, for as long as it lives, the lock that every save of the file at path takes, so that several
// saves of this process come wholly before or after those of other copies: of two copies saving their
// looks at once, the one that finishes last holds all of its keys. Saves in this process meanwhile take
// it at once; holders may nest. Where it cannot be had within a few seconds, or path's folder does not
// exist yet or is not one that RewriteWholeFile writes in, nothing is held and each save takes the lock on
// its own, as without. No other user can take or hold it, and a killed holder's goes with it.
class THeldSaveLock {
 public:
  explicit THeldSaveLock(const std::string& path);
  ~THeldSaveLock();
  THeldSaveLock(const THeldSaveLock&) = delete;
  THeldSaveLock& operator=(const THeldSaveLock&) = delete;

 private:
  // The browser's storage, which has no folders and no locks, leaves these unused.
  [[maybe_unused]] bool held_ = false;
#ifdef _WIN32
  std::wstring key_;  // the lock's name: the folder's volume and file id and the file's name
#else
  [[maybe_unused]] std::uint64_t dev_ = 0, ino_ = 0;  // the folder's
  [[maybe_unused]] std::string name_;                 // the file's, in it
#endif
};

// Whether saves flush their files to disk (the default). Only a program whose files are thrown away,
// such as the fuzzer on tmpfs, turns it off.
void SetSavesFlushed(bool flushed);

}  // namespace vcl
