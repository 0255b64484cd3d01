// Our private-profile functions: INI files in Windows-1251 on disk (or UTF-8 or UTF-16LE after a
// byte-order mark, kept so), UTF-8 strings in memory. Where the file's folder belongs to another user
// who has not let this one write it, the user's own copy stands in for the file (UserCopy.h).
#pragma once

#include <cstddef>
#include <string>

#include "SafeFile.h"

namespace vcl {

// The value of key in section of fileName, trimmed and with one matching quote pair removed, or def
// when the file, the section or the key is missing or the file cannot be read; at most bufferSize - 1
// characters (none for a bufferSize of 0). Never fails.
std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& def, std::size_t bufferSize,
                                     const std::string& fileName);

// Sets key in section of fileName to value, creating the file, the section and the key as needed and
// keeping every other byte; the file is replaced whole or not at all. A symbolic link is written through.
// False when the file cannot be written (directory missing, path a directory, unreadable, disk full).
bool WritePrivateProfileStringA(const std::string& section, const std::string& key, const std::string& value,
                                const std::string& fileName);

// Holds the save lock of the file that writes to fileName change, across several writes of this process,
// so that another copy's writes come wholly before or after them: of two copies saving their looks at
// once, the one that finishes last holds all of its keys (SafeFile.h's THeldSaveLock).
class TProfileWriteBatch {
 public:
  explicit TProfileWriteBatch(const std::string& fileName);

 private:
  THeldSaveLock lock_;
};

// The file that a write to fileName changes: the user's own copy where one stands in for fileName (where
// there is nowhere for the copy, fileName itself).
std::string ProfileWritePath(const std::string& fileName);

}  // namespace vcl
