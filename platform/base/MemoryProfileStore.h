// A profile store in memory, for the fuzzer and for tests: files are strings, named by their paths, and
// nothing touches the disk. Rewrites can be made to fail, and holds of the lock are counted.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ProfileStore.h"

namespace vcl {

class TMemoryProfileStore : public TProfileStore {
 public:
  std::map<std::string, std::string> Files;
  // Asked before each rewrite with the number of rewrites so far and the bytes it would leave; a rewrite
  // for which it says false fails and changes nothing.
  std::function<bool(int count, const std::string& bytes)> Allow;
  int Rewrites = 0;  // attempted, failed ones included
  int Reads = 0;     // Read calls
  int Holders = 0;   // holds alive now
  int MostHolders = 0;
  bool HeldAtEveryRewrite = true;  // whether every rewrite so far came while a hold was alive

  TFileContents Read(const std::string& fileName) override {
    ++Reads;
    return Contents(fileName);
  }

  bool Rewrite(const std::string& fileName, const TEdit& edit) override {
    HeldAtEveryRewrite = HeldAtEveryRewrite && Holders > 0;
    const int count = Rewrites++;
    std::string bytes = edit(Contents(fileName));
    if (Allow && !Allow(count, bytes)) return false;
    Files[fileName] = std::move(bytes);
    return true;
  }

  std::unique_ptr<THold> Hold(const std::string&) override { return std::make_unique<TCountedHold>(*this); }

  std::string WritePath(const std::string& fileName) override { return fileName; }

 private:
  TFileContents Contents(const std::string& fileName) const {
    const auto found = Files.find(fileName);
    if (found == Files.end()) return {TFileContents::Missing, {}};
    return {TFileContents::Ok, found->second};
  }

  class TCountedHold : public THold {
   public:
    explicit TCountedHold(TMemoryProfileStore& store) : store_(store) {
      store_.MostHolders = std::max(store_.MostHolders, ++store_.Holders);
    }
    ~TCountedHold() override { --store_.Holders; }
    TCountedHold(const TCountedHold&) = delete;
    TCountedHold& operator=(const TCountedHold&) = delete;

   private:
    TMemoryProfileStore& store_;
  };
};

}  // namespace vcl
