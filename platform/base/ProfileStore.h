// The file operations that the private-profile functions stand on, behind one narrow interface: the
// system's files (the only store the program uses), or a stand-in such as the fuzzer's, in memory.
#pragma once

#include <memory>
#include <string>

#include "SafeFile.h"

namespace vcl {

class TProfileStore {
 public:
  // While it lives, the save lock of a file is held (see Hold).
  class THold {
   public:
    virtual ~THold() = default;
  };

  virtual ~TProfileStore() = default;

  // What a read of fileName sees: the file, or the user's own copy (or what it starts from) where one
  // stands in for the file. Missing or Failed as ReadWholeFile.
  virtual TFileContents Read(const std::string& fileName) = 0;
  // Replaces what writes to fileName change with edit(its contents, Missing when there is none), under
  // the save lock, whole or not at all; false when that cannot be done.
  virtual bool Rewrite(const std::string& fileName, const TEdit& edit) = 0;
  // Holds the save lock of the file that writes to fileName change, until the hold is destroyed, so that
  // several rewrites of this process come wholly before or after another copy's. Never fails: where the
  // lock cannot be had, each rewrite takes it on its own.
  virtual std::unique_ptr<THold> Hold(const std::string& fileName) = 0;
  // The path of the file that writes to fileName change, as a failed write's message names it.
  virtual std::string WritePath(const std::string& fileName) = 0;
};

// The system's files (SafeFile.h), with the user's own copy where one stands in (UserCopy.h).
TProfileStore& FileProfileStore();

}  // namespace vcl
