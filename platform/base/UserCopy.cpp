// The decision of where a settings file's copy lives, made once a run for each path.
#include "UserCopy.h"

#include <map>
#include <mutex>

namespace vcl {

TUserCopy UserCopyOf(const std::string& path) {
  static std::mutex lock;
  static std::map<std::string, TUserCopy> decided;
  const std::lock_guard<std::mutex> hold(lock);
  const auto found = decided.find(path);
  if (found != decided.end()) return found->second;
  return decided.emplace(path, FindUserCopy(path)).first->second;
}

}  // namespace vcl
