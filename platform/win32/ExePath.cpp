// The running program's path, as Windows knows it, in UTF-8.
#include "ExePath.h"

#include "Win32Impl.h"

namespace vcl {

std::string SystemExeName() {
  // The path may be longer than MAX_PATH; a full buffer means it was cut.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace vcl
