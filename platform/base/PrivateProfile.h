// Our private-profile functions: INI files in Windows-1251 on disk (or UTF-8 or UTF-16LE after a
// byte-order mark, kept so), UTF-8 strings in memory. Where the file's folder belongs to another user
// who has not let this one write it, the user's own copy stands in for the file (UserCopy.h). Each
// function works on the system's files unless it is given another store (ProfileStore.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ProfileStore.h"

namespace vcl {

// The value of key in section of fileName, trimmed and with one matching quote pair removed, or def
// when the file, the section or the key is missing or the file cannot be read; at most bufferSize - 1
// characters (none for a bufferSize of 0). Never fails.
std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& def, std::size_t bufferSize,
                                     const std::string& fileName, TProfileStore& store = FileProfileStore());

// Sets key in section of fileName to value, creating the file, the section and the key as needed and
// keeping every other byte; the file is replaced whole or not at all. A symbolic link is written through.
// False when the file cannot be written (directory missing, path a directory, unreadable, disk full).
bool WritePrivateProfileStringA(const std::string& section, const std::string& key, const std::string& value,
                                const std::string& fileName, TProfileStore& store = FileProfileStore());

// One read of fileName, made at the first GetString and parsed once, for any number of reads: each gives
// what GetPrivateProfileStringA gives while nothing writes the file.
class TProfileSnapshot {
 public:
  explicit TProfileSnapshot(std::string fileName, TProfileStore& store = FileProfileStore());
  ~TProfileSnapshot();
  TProfileSnapshot(const TProfileSnapshot&) = delete;
  TProfileSnapshot& operator=(const TProfileSnapshot&) = delete;

  std::string GetString(const std::string& section, const std::string& key, const std::string& def,
                        std::size_t bufferSize);

 private:
  struct TParsed;
  std::string fileName_;
  TProfileStore& store_;
  std::unique_ptr<TParsed> parsed_;
};

// Several writes to fileName made as one: the save lock is held from the batch's start to its end, so
// that another copy's writes come wholly before or after them (of two copies saving their looks at once,
// the one that finishes last holds all of its keys), and Commit makes them all in one rewrite of the
// file, which ends with exactly the bytes that the writes one by one would leave.
class TProfileWriteBatch {
 public:
  explicit TProfileWriteBatch(std::string fileName, TProfileStore& store = FileProfileStore());
  TProfileWriteBatch(const TProfileWriteBatch&) = delete;
  TProfileWriteBatch& operator=(const TProfileWriteBatch&) = delete;

  // Gathers the write; nothing is written before Commit.
  void Write(const std::string& section, const std::string& key, const std::string& value);
  // Makes the gathered writes and forgets them. When the one rewrite fails, they are made again one by
  // one with WritePrivateProfileStringA, and the first that fails ends it: the file is then as those
  // writes leave it, and false is returned.
  bool Commit();

 private:
  std::string fileName_;
  TProfileStore& store_;
  std::unique_ptr<TProfileStore::THold> hold_;
  std::vector<std::tuple<std::string, std::string, std::string>> writes_;
};

// The file that writes to fileName change: the user's own copy where one stands in for fileName (where
// there is nowhere for the copy, fileName itself).
std::string ProfileWritePath(const std::string& fileName, TProfileStore& store = FileProfileStore());

}  // namespace vcl
