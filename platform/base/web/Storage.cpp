// The file operations under the INI layer, in the browser: each file is one entry of the origin's
// localStorage, named by its path, holding its bytes one to a character (0..255). Compiled into
// zormi_platform_base in place of the POSIX and Windows ones.
#include <emscripten.h>

#include <cstdlib>

#include "SafeFile.h"
#include "UserCopy.h"

namespace vcl {

namespace {

// The entry's bytes from malloc, their count in *size; -1 in *size when there is no entry, -2 when
// the storage refuses to be read. A character above 255 (a value no save of ours wrote) reads as
// '?', as an undecodable byte would.
EM_JS(char*, zormi_storage_read, (const char* path, int* size), {
  let value;
  try {
    value = localStorage.getItem(UTF8ToString(path));
  } catch (e) {
    HEAP32[size >> 2] = -2;
    return 0;
  }
  if (value == null) {
    HEAP32[size >> 2] = -1;
    return 0;
  }
  const bytes = _malloc(value.length + 1);
  for (let i = 0; i < value.length; ++i) {
    const c = value.charCodeAt(i);
    HEAPU8[bytes + i] = c <= 255 ? c : 63;
  }
  HEAP32[size >> 2] = value.length;
  return bytes;
});

// Replaces the entry in one step; 0 when the storage refuses (full, or turned off). The bytes become
// UTF-16 units of the same values, which the browser's own decoder makes into the string in one step
// (every unit is below 256: there are no surrogates to replace).
EM_JS(int, zormi_storage_write, (const char* path, const char* bytes, int size), {
  const value = new TextDecoder("utf-16le").decode(new Uint16Array(HEAPU8.subarray(bytes, bytes + size)));
  try {
    localStorage.setItem(UTF8ToString(path), value);
    return 1;
  } catch (e) {
    return 0;
  }
});

}  // namespace

TFileContents ReadWholeFile(const std::string& path) {
  TFileContents result;
  int size = 0;
  char* bytes = zormi_storage_read(path.c_str(), &size);
  if (size == -1) {
    result.Status = TFileContents::Missing;
  } else if (size >= 0) {
    result.Status = TFileContents::Ok;
    result.Bytes.assign(bytes, static_cast<std::size_t>(size));
  }
  std::free(bytes);
  return result;
}

bool RewriteWholeFile(const std::string& path, const TEdit& edit) {
  const TFileContents old = ReadWholeFile(path);
  if (old.Status == TFileContents::Failed) return false;
  const std::string bytes = edit(old);
  return zormi_storage_write(path.c_str(), bytes.data(), static_cast<int>(bytes.size())) != 0;
}

// Each entry is replaced whole, in one step of the browser's: there is nothing to flush.
void SetSavesFlushed(bool) {}

// A page's saves run to their end before any other script of the origin can touch its storage: there is
// no lock to hold.
THeldSaveLock::THeldSaveLock(const std::string&) {}
THeldSaveLock::~THeldSaveLock() = default;

// The origin's storage belongs to this user alone: there is never another user's folder to stand in for.
TUserCopy FindUserCopy(const std::string&) { return {}; }
std::string UserCopyLocation(const std::string&) { return {}; }
TFileContents ReadUserCopy(const std::string&) { return {}; }
bool RewriteUserCopy(const std::string&, const TEdit&) { return false; }

}  // namespace vcl
