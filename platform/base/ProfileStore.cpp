// The store of the system's files: reads and rewrites of the file, or of the user's own copy where one
// stands in for it.
#include "ProfileStore.h"

#include "UserCopy.h"

namespace vcl {
namespace {

// What a missing copy stands on: its seed, or nothing.
TFileContents ReadSeed(const TUserCopy& copy) {
  if (copy.Seed.empty()) return {TFileContents::Missing, {}};
  return ReadWholeFile(copy.Seed);
}

class TFileStore : public TProfileStore {
 public:
  TFileContents Read(const std::string& fileName) override {
    const TUserCopy copy = UserCopyOf(fileName);
    if (!copy.Due) return ReadWholeFile(fileName);
    if (!copy.Path.empty()) {
      TFileContents own = ReadUserCopy(copy.Path);
      if (own.Status != TFileContents::Missing) return own;
    }
    return ReadSeed(copy);
  }

  bool Rewrite(const std::string& fileName, const TEdit& edit) override {
    const TUserCopy copy = UserCopyOf(fileName);
    if (!copy.Due) return RewriteWholeFile(fileName, edit);
    if (copy.Path.empty()) return false;
    return RewriteUserCopy(copy.Path, [&](const TFileContents& old) {
      if (old.Status == TFileContents::Ok) return edit(old);
      // The first write starts from the shared file, so that its other lines are kept.
      const TFileContents shared = ReadSeed(copy);
      return edit(shared.Status == TFileContents::Ok ? shared : TFileContents{TFileContents::Missing, {}});
    });
  }

  std::unique_ptr<THold> Hold(const std::string& fileName) override {
    return std::make_unique<TLockHold>(WritePath(fileName));
  }

  std::string WritePath(const std::string& fileName) override {
    const TUserCopy copy = UserCopyOf(fileName);
    return copy.Due && !copy.Path.empty() ? copy.Path : fileName;
  }

 private:
  class TLockHold : public THold {
   public:
    explicit TLockHold(const std::string& path) : lock_(path) {}

   private:
    THeldSaveLock lock_;
  };
};

}  // namespace

TProfileStore& FileProfileStore() {
  static TFileStore store;
  return store;
}

}  // namespace vcl
