// The Win32 implementation of SafeFile.h and UserCopy.h. Paths are UTF-8 inside the program and UTF-16 here,
// in their
// "\\?\" form so that a deep folder is no limit; the replacement is one MoveFileExW of a flushed
// temporary file in the same folder.
#include <windows.h>

#include <random>

#include "SafeFile.h"
#include "SafeFileTemps.h"
#include "UserCopy.h"

namespace vcl {
namespace {

class THandle {
 public:
  explicit THandle(HANDLE h) : h_(h) {}
  ~THandle() { Close(); }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  HANDLE Get() const { return h_; }
  bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
  void Reset(HANDLE h) {
    Close();
    h_ = h;
  }
  bool Close() {
    const bool ok = !Valid() || CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE h_;
};

bool Widen(const std::string& utf8, std::wstring& wide) {
  wide.clear();
  if (utf8.empty()) return true;
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
  if (n <= 0) return false;
  wide.resize(static_cast<std::size_t>(n));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                             wide.data(), n) == n;
}

// The full path in its "\\?\" form, which lifts the MAX_PATH limit; empty on failure.
std::wstring LongPath(const std::string& utf8) {
  std::wstring path;
  if (!Widen(utf8, path) || path.empty()) return {};
  const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return {};
  std::wstring full(n, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  if (written == 0 || written >= n) return {};
  full.resize(written);
  if (full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)")) return full;
  if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}

// The path that an existing file's links end in, or path itself when there is no file to open.
std::wstring FinalPath(const std::wstring& path) {
  const THandle h(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.Valid()) return path;
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(h.Get(), final.data(), static_cast<DWORD>(final.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return path;
    if (n < final.size()) {
      final.resize(n);
      return final;
    }
    final.resize(n + 1);
  }
}

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// The whole of an open file into result; only a disk file counts (not a pipe, a console or NUL).
void ReadOpenFile(HANDLE h, TFileContents& result) {
  if (GetFileType(h) != FILE_TYPE_DISK) return;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(h, &size)) return;
  result.Bytes.resize(static_cast<std::size_t>(size.QuadPart) + 1);
  std::size_t have = 0;
  for (;;) {
    // The file may grow while it is read; keep going until ReadFile reports its end.
    if (have == result.Bytes.size()) result.Bytes.resize(have + 4096);
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(result.Bytes.size() - have, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(h, result.Bytes.data() + have, want, &got, nullptr)) {
      result.Bytes.clear();
      return;
    }
    if (got == 0) break;
    have += got;
  }
  result.Bytes.resize(have);
  result.Status = TFileContents::Ok;
}

bool WriteAll(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD done = 0;
    if (!WriteFile(h, bytes.data(), want, &done, nullptr) || done == 0) return false;
    bytes.remove_prefix(done);
  }
  return true;
}

std::wstring RandomTempName(const std::wstring& prefix) {
  static std::mt19937 gen{std::random_device{}() ^ GetCurrentProcessId() ^
                          static_cast<unsigned>(GetTickCount64())};
  unsigned char random[kTempSuffix] = {};
  for (unsigned char& r : random) r = static_cast<unsigned char>(gen());
  return TempName<wchar_t>(prefix, random);
}

ULONGLONG SecondsSince(const FILETIME& then) {
  FILETIME nowFt{};
  GetSystemTimeAsFileTime(&nowFt);
  const auto ticks = [](const FILETIME& ft) {
    return (ULONGLONG{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
  };
  const ULONGLONG now = ticks(nowFt), at = ticks(then);
  return now > at ? (now - at) / 10'000'000 : 0;
}

// Removes the temporaries of this file that killed saves left behind. A running save holds its temporary
// open without delete sharing until it closes it just before its rename, and a temporary written within
// the last minute is left alone for that moment.
void RemoveLeftovers(const std::wstring& dir, const std::wstring& prefix) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((dir + L"\\" + prefix + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
    // A running save closes its temporary just before its rename, whatever it holds, so any young one may
    // be in that moment; one that is open fails to be deleted.
    if (!IsTempName<wchar_t>(found.cFileName, prefix) ||
        !IsLeftover(false, true, SecondsSince(found.ftLastWriteTime)))
      continue;
    DeleteFileW((dir + L"\\" + found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

TFileContents ReadWholeFile(const std::string& path) {
  TFileContents result;
  const std::wstring wide = LongPath(path);
  if (wide.empty()) return result;
  const THandle h(CreateFileW(wide.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.Valid()) {
    if (IsMissing(GetLastError())) result.Status = TFileContents::Missing;
    return result;
  }
  ReadOpenFile(h.Get(), result);
  return result;
}

bool RewriteWholeFile(const std::string& path, const TEdit& edit) {
  const std::wstring given = LongPath(path);
  if (given.empty()) return false;
  const std::wstring target = FinalPath(given);
  const auto slash = target.rfind(L'\\');
  if (slash == std::wstring::npos || slash + 1 == target.size()) return false;
  const std::wstring dir = target.substr(0, slash), name = target.substr(slash + 1);

  TFileContents old;
  DWORD oldAttributes = 0;
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Only the file may be missing: the folder is never made.
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    old.Status = TFileContents::Missing;
  } else {
    // The platform refuses a read-only file, which a rename alone would replace.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) return false;
    // Opening it for writing as well tells whether the user may change it.
    const THandle h(CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valid()) return false;
    ReadOpenFile(h.Get(), old);
    if (old.Status != TFileContents::Ok) return false;
    oldAttributes = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  }
  const std::string bytes = edit(old);

  const std::wstring prefix = TempPrefix<wchar_t>(name);
  std::wstring temp;
  THandle out(INVALID_HANDLE_VALUE);
  for (int attempt = 0; attempt < 100 && !out.Valid(); ++attempt) {
    temp = dir + L"\\" + RandomTempName(prefix);
    // No delete sharing: while it is open, another save's clean-up cannot remove it.
    out.Reset(CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                          oldAttributes ? oldAttributes : FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.Valid() && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  }
  if (!out.Valid()) return false;
  const bool written = WriteAll(out.Get(), bytes) && FlushFileBuffers(out.Get());
  if (!out.Close() || !written ||
      !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temp.c_str());
    return false;
  }
  RemoveLeftovers(dir, prefix);
  return true;
}

TUserCopy FindUserCopy(const std::string& path) {
  TUserCopy copy;
  copy.Seed = path;
  const std::wstring full = LongPath(path);
  const auto slash = full.rfind(L'\\');
  if (full.empty() || slash == std::wstring::npos || slash + 1 == full.size()) return copy;
  const std::wstring dir = full.substr(0, slash), name = full.substr(slash + 1);
  // Whether the user may make a file in the folder, as a save must (Program Files: not without elevation).
  const THandle probe(CreateFileW((dir + L"\\" + TempPrefix<wchar_t>(name) + L"probe0").c_str(),
                                  GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (probe.Valid() || GetLastError() != ERROR_ACCESS_DENIED) return copy;
  copy.Due = true;
  const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  std::wstring local(n, L'\0');
  if (n == 0 || GetEnvironmentVariableW(L"LOCALAPPDATA", local.data(), n) != n - 1) return copy;
  local.resize(n - 1);
  const int size = WideCharToMultiByte(CP_UTF8, 0, local.data(), static_cast<int>(local.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, local.data(), static_cast<int>(local.size()), utf8.data(), size, nullptr,
                      nullptr);
  std::string nameUtf8(path.substr(path.find_last_of("\\/") + 1));
  copy.Path = utf8 + "\\Zormi\\" + nameUtf8;
  return copy;
}

TFileContents ReadUserCopy(const std::string& copy) { return ReadWholeFile(copy); }

bool RewriteUserCopy(const std::string& copy, const TEdit& edit) {
  const std::wstring full = LongPath(copy);
  const auto slash = full.rfind(L'\\');
  if (full.empty() || slash == std::wstring::npos) return false;
  // %LOCALAPPDATA% is the user's own; only the program's folder in it may be missing.
  if (!CreateDirectoryW(full.substr(0, slash).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return false;
  return RewriteWholeFile(copy, edit);
}

}  // namespace vcl
