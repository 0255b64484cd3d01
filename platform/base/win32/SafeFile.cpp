// The Win32 implementation of SafeFile.h and UserCopy.h, built into zormi_platform_base. Paths are UTF-8
// inside the program and UTF-16 here, in their "\\?\" form so that a deep folder is no limit; the replacement
// is one MoveFileExW of a flushed temporary file in the same folder.
#include <windows.h>

#include <shlobj.h>

#include <map>
#include <mutex>
#include <random>
#include <vector>

#include "SafeFile.h"
#include "SafeFileTemps.h"
#include "UserCopy.h"
#include "Utf16.h"

namespace vcl {
namespace {

bool gFlushed = true;  // SetSavesFlushed

// How long a save waits for another copy's save of the same file before it fails, and how long it keeps
// trying to replace a file that another process (a reader, an indexer, an antivirus) has open.
constexpr ULONGLONG kLockMilliseconds = 3000;
constexpr ULONGLONG kReplaceMilliseconds = 1000;

class THandle {
 public:
  explicit THandle(HANDLE h) : h_(h) {}
  ~THandle() { Close(); }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  HANDLE Get() const { return h_; }
  bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE Release() {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h;
  }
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

// A path is never guessed at: one with a malformed sequence names no file.
bool Widen(const std::string& utf8, std::wstring& wide) {
  bool malformed = false;
  const std::u16string units = Utf8ToUtf16(utf8, &malformed);
  wide.assign(units.begin(), units.end());
  return !malformed;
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

// A file opened to be read while others may write, rename or remove it; a missing one marks result.
HANDLE OpenToRead(const std::wstring& path, DWORD flags, TFileContents& result) {
  const HANDLE h =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE && IsMissing(GetLastError())) result.Status = TFileContents::Missing;
  return h;
}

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

// Takes the lock of a byte of h; false when another process holds it.
bool TryLock(HANDLE h) {
  OVERLAPPED at{};
  return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

// Removes the temporaries of this file that saves killed before their rename left behind. A running save
// has its temporary open, from its creation until it has become the file, without sharing it for writing:
// a temporary that can be opened for writing belongs to no running save.
void RemoveLeftovers(const std::wstring& dir, const std::wstring& prefix) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((dir + L"\\" + prefix + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
    if (!IsTempName<wchar_t>(found.cFileName, prefix)) continue;
    const THandle h(CreateFileW((dir + L"\\" + found.cFileName).c_str(), GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // Held from the moment it exists, so a temporary that opens is a leftover, however young.
    if (!h.Valid()) continue;
    FILE_DISPOSITION_INFO dispose{TRUE};
    SetFileInformationByHandle(h.Get(), FileDispositionInfo, &dispose, sizeof dispose);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// The user's local application data folder, as the shell knows it (not the LOCALAPPDATA variable,
// which anyone starting the program may set); empty when there is none. shell32 is large and needed
// only when the program's folder is closed to the user, so it is loaded then.
std::wstring LocalAppData() {
  using TGetFolder = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
  using TFree = void(WINAPI*)(LPVOID);
  const HMODULE shell = LoadLibraryW(L"shell32.dll");
  const HMODULE ole = LoadLibraryW(L"ole32.dll");
  std::wstring folder;
  const auto get = shell ? reinterpret_cast<TGetFolder>(
                               reinterpret_cast<void*>(GetProcAddress(shell, "SHGetKnownFolderPath")))
                         : nullptr;
  const auto release =
      ole ? reinterpret_cast<TFree>(reinterpret_cast<void*>(GetProcAddress(ole, "CoTaskMemFree"))) : nullptr;
  PWSTR found = nullptr;
  if (get && release && SUCCEEDED(get(FOLDERID_LocalAppData, KF_FLAG_DONT_VERIFY, nullptr, &found)) &&
      found) {
    folder = found;
    // Only an absolute folder on a drive or a share will do.
    if (!(folder.size() >= 3 && folder[1] == L':' && folder[2] == L'\\') && !folder.starts_with(LR"(\\)"))
      folder.clear();
  }
  if (release) release(found);
  return folder;
}

// The process's token, for an impersonation-level access check; null on failure.
HANDLE CheckToken() {
  HANDLE process = nullptr, token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &process)) return nullptr;
  if (!DuplicateToken(process, SecurityImpersonation, &token)) token = nullptr;
  CloseHandle(process);
  return token;
}

// The security descriptor of path (owner, group and access list); empty on failure.
std::vector<unsigned char> SecurityOf(const std::wstring& path) {
  const SECURITY_INFORMATION what =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  std::vector<unsigned char> sd(512);
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD need = 0;
    if (GetFileSecurityW(path.c_str(), what, sd.data(), static_cast<DWORD>(sd.size()), &need)) return sd;
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || need <= sd.size()) break;
    sd.resize(need);
  }
  return {};
}

enum class TMay { Yes, No, Unknown };

// Whether the user may make files in the folder dir, asked of its access list and its medium, so that
// nothing is created there to find out: not without elevation in Program Files, never on a
// write-protected medium.
TMay MayWriteIn(const std::wstring& dir) {
  const THandle h(CreateFileW(dir.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  DWORD volumeFlags = 0;
  if (h.Valid() &&
      GetVolumeInformationByHandleW(h.Get(), nullptr, 0, nullptr, nullptr, &volumeFlags, nullptr, 0) &&
      (volumeFlags & FILE_READ_ONLY_VOLUME) != 0)
    return TMay::No;
  std::vector<unsigned char> sd = SecurityOf(dir);
  const HANDLE token = CheckToken();
  TMay may = TMay::Unknown;
  if (!sd.empty() && token) {
    GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    PRIVILEGE_SET privileges{};
    DWORD privilegesSize = sizeof privileges, granted = 0;
    BOOL allowed = FALSE;
    if (AccessCheck(sd.data(), token, FILE_ADD_FILE, &mapping, &privileges, &privilegesSize, &granted,
                    &allowed))
      may = allowed ? TMay::Yes : TMay::No;
  }
  if (token) CloseHandle(token);
  return may;
}

enum class TOwnFolder { Yes, No, Missing };

// A copy lives only in a real folder (no link or junction) that belongs to the user, so that nobody else
// can have planted links in it or pointed it elsewhere.
TOwnFolder CheckOwnFolder(const std::wstring& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return IsMissing(GetLastError()) ? TOwnFolder::Missing : TOwnFolder::No;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    return TOwnFolder::No;
  std::vector<unsigned char> sd = SecurityOf(folder);
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  if (sd.empty() || !GetSecurityDescriptorOwner(sd.data(), &owner, &defaulted) || owner == nullptr)
    return TOwnFolder::No;
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return TOwnFolder::No;
  // The user, or the owner the user's new files get (the Administrators group, for an elevated
  // administrator).
  bool own = false;
  for (TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
    alignas(TOKEN_USER) unsigned char buffer[256] = {};
    DWORD size = 0;
    if (!GetTokenInformation(token, kind, buffer, sizeof buffer, &size)) continue;
    const PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid
                                       : reinterpret_cast<TOKEN_OWNER*>(buffer)->Owner;
    own = own || EqualSid(sid, owner);
  }
  CloseHandle(token);
  return own ? TOwnFolder::Yes : TOwnFolder::No;
}

// The path of the lock file of the file name in dir.
std::wstring LockPath(const std::wstring& dir, const std::wstring& name) {
  return dir + L"\\" + TempPrefix<wchar_t>(name) + L"lock";
}

// The lock that every save of a file holds from its read to its replacement, so that copies of the
// program saving at once never undo each other's finished saves: a byte of a lock file beside it that
// goes when its last user closes it, so none is left behind, not even by a killed save. The open handle
// with the byte locked; invalid when another save holds it for longer than kLockMilliseconds, or the
// lock file cannot be made.
HANDLE TakeLockFile(const std::wstring& path) {
  const ULONGLONG start = GetTickCount64();
  THandle h(INVALID_HANDLE_VALUE);
  for (;;) {
    if (!h.Valid())
      h.Reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                          nullptr));
    if (h.Valid() && TryLock(h.Get())) return h.Release();
    // Refused while its last user is closing it (delete pending): the next attempt makes a new one.
    if (!h.Valid() && GetLastError() != ERROR_ACCESS_DENIED && GetLastError() != ERROR_SHARING_VIOLATION)
      return INVALID_HANDLE_VALUE;
    if (GetTickCount64() - start >= kLockMilliseconds) return INVALID_HANDLE_VALUE;
    Sleep(GetTickCount64() - start < 20 ? 1 : 10);
  }
}

// The lock files whose lock this process holds across several saves (THeldSaveLock), with how many
// holders each has.
struct THeldFile {
  HANDLE Handle;
  int Holders;
};
std::mutex gHeldMutex;
std::map<std::wstring, THeldFile> gHeld;

class TSaveLock {
 public:
  // False when another save holds it for longer than kLockMilliseconds, or the lock file cannot be made;
  // at once true when this process holds it already.
  bool Take(const std::wstring& dir, const std::wstring& name) {
    const std::wstring path = LockPath(dir, name);
    {
      const std::lock_guard<std::mutex> guard(gHeldMutex);
      if (gHeld.count(path) != 0) return true;
    }
    h_.Reset(TakeLockFile(path));
    return h_.Valid();
  }

 private:
  THandle h_{INVALID_HANDLE_VALUE};  // the lock goes when it closes
};

// Replaces target with temp, trying again for a while when another process has target open: another
// copy of the program reading it, an indexer or an antivirus.
bool Replace(const std::wstring& temp, const std::wstring& target) {
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | (gFlushed ? MOVEFILE_WRITE_THROUGH : 0);
  const ULONGLONG start = GetTickCount64();
  while (!MoveFileExW(temp.c_str(), target.c_str(), flags)) {
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
        GetTickCount64() - start >= kReplaceMilliseconds)
      return false;
    Sleep(5);
  }
  return true;
}

// The file that path ends in after its links, with its folder and name apart; false when path names
// no file.
bool TargetOf(const std::string& path, std::wstring& target, std::wstring& dir, std::wstring& name) {
  const std::wstring given = LongPath(path);
  if (given.empty()) return false;
  target = FinalPath(given);
  const auto slash = target.rfind(L'\\');
  if (slash == std::wstring::npos || slash + 1 == target.size()) return false;
  dir = target.substr(0, slash);
  name = target.substr(slash + 1);
  return true;
}

}  // namespace

void SetSavesFlushed(bool flushed) { gFlushed = flushed; }

THeldSaveLock::THeldSaveLock(const std::string& path) {
  std::wstring target, dir, name;
  if (!TargetOf(path, target, dir, name)) return;
  const std::wstring key = LockPath(dir, name);
  const std::lock_guard<std::mutex> guard(gHeldMutex);
  if (const auto held = gHeld.find(key); held != gHeld.end()) {
    ++held->second.Holders;
  } else {
    const HANDLE h = TakeLockFile(key);
    if (h == INVALID_HANDLE_VALUE) return;
    gHeld.emplace(key, THeldFile{h, 1});
  }
  key_ = key;
  held_ = true;
}

THeldSaveLock::~THeldSaveLock() {
  if (!held_) return;
  const std::lock_guard<std::mutex> guard(gHeldMutex);
  const auto held = gHeld.find(key_);
  if (held == gHeld.end() || --held->second.Holders > 0) return;
  CloseHandle(held->second.Handle);
  gHeld.erase(held);
}

TFileContents ReadWholeFile(const std::string& path) {
  TFileContents result;
  const std::wstring wide = LongPath(path);
  if (wide.empty()) return result;
  const THandle h(OpenToRead(wide, FILE_ATTRIBUTE_NORMAL, result));
  if (!h.Valid()) return result;
  ReadOpenFile(h.Get(), result);
  return result;
}

bool RewriteWholeFile(const std::string& path, const TEdit& edit) {
  std::wstring target, dir, name;
  if (!TargetOf(path, target, dir, name)) return false;

  TSaveLock lock;
  if (!lock.Take(dir, name)) return false;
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
    // Open until it has become the file, unshared for writing, so no other save's clean-up takes it for a
    // leftover; delete sharing lets the rename below move it while it is open.
    out.Reset(CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                          CREATE_NEW, oldAttributes ? oldAttributes : FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.Valid() && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  }
  if (!out.Valid()) return false;
  const bool written = WriteAll(out.Get(), bytes) && (!gFlushed || FlushFileBuffers(out.Get()));
  if (!written || !Replace(temp, target)) {
    out.Close();
    DeleteFileW(temp.c_str());
    return false;
  }
  out.Close();
  RemoveLeftovers(dir, prefix);
  return true;
}

TUserCopy FindUserCopy(const std::string& path) {
  TUserCopy copy;
  copy.Seed = path;
  const std::wstring full = LongPath(path);
  const auto slash = full.rfind(L'\\');
  if (full.empty() || slash == std::wstring::npos || slash + 1 == full.size()) return copy;
  std::wstring dir = full.substr(0, slash);
  if (dir.back() == L':') dir.push_back(L'\\');  // a drive's root folder, a CD's say, is "X:\"
  // A missing folder stays the error it is; so does a folder that cannot be asked about.
  const DWORD attributes = GetFileAttributesW(dir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      MayWriteIn(dir) != TMay::No)
    return copy;
  copy.Due = true;
  copy.Path = UserCopyLocation(path.substr(path.find_last_of("\\/") + 1));
  return copy;
}

std::string UserCopyLocation(const std::string& name) {
  const std::wstring local = LocalAppData();
  if (local.empty() || name.empty()) return {};
  return Utf16ToUtf8(std::u16string(local.begin(), local.end())) + "\\Zormi\\" + name;
}

TFileContents ReadUserCopy(const std::string& copy) {
  TFileContents result;
  const std::wstring full = LongPath(copy);
  const auto slash = full.rfind(L'\\');
  if (full.empty() || slash == std::wstring::npos) return result;
  const TOwnFolder folder = CheckOwnFolder(full.substr(0, slash));
  if (folder == TOwnFolder::Missing) result.Status = TFileContents::Missing;
  if (folder != TOwnFolder::Yes) return result;
  // The file itself is opened, not what a link in its place points at.
  const THandle h(OpenToRead(full, FILE_FLAG_OPEN_REPARSE_POINT, result));
  if (!h.Valid()) return result;
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(h.Get(), FileAttributeTagInfo, &tag, sizeof tag) ||
      (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    return result;
  ReadOpenFile(h.Get(), result);
  return result;
}

bool RewriteUserCopy(const std::string& copy, const TEdit& edit) {
  const std::wstring full = LongPath(copy);
  const auto slash = full.rfind(L'\\');
  if (full.empty() || slash == std::wstring::npos) return false;
  const std::wstring folder = full.substr(0, slash);
  // The local application data folder is the user's own; only the program's folder in it may be
  // missing.
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  if (CheckOwnFolder(folder) != TOwnFolder::Yes) return false;
  // A link in the copy's place would send the save elsewhere; in a folder of the user's own only the
  // user can have put one there, and it is refused all the same, as on POSIX.
  const DWORD attributes = GetFileAttributesW(full.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return false;
  return RewriteWholeFile(copy, edit);
}

}  // namespace vcl
