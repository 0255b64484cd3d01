// The Win32 implementation of SafeFile.h and UserCopy.h, built into zormi_platform_base. Paths are UTF-8
// inside the program and UTF-16 here, in their "\\?\" form so that a deep folder is no limit.
//
// Where a file lives is decided once a run, on a handle to its folder opened without following a junction
// or link (a "site"): whether anyone but the user and the system's own accounts may change the folder
// (its access list, FolderAccessOf) and whether the user may write it. Every later read, temporary,
// replacement and clean-up is made relative to that handle (NtCreateFile with a root directory, a rename
// of the open temporary by handle), so a folder renamed or swapped for a link meanwhile changes nothing.
// The lock of a file's saves is a mutex named after the folder's identity, in a namespace that only the
// user can reach: nothing of it lies beside the file, and a killed copy's lock is released by the system.
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>
#include <winternl.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "FolderAccess.h"
#include "SafeFile.h"
#include "SafeFileTemps.h"
#include "UserCopy.h"
#include "Utf16.h"

// ntdll's relative opens and renames, which kernel32 does not offer.
extern "C" {
NTSTATUS NTAPI NtCreateFile(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG,
                            ULONG, ULONG, ULONG, PVOID, ULONG);
NTSTATUS NTAPI NtSetInformationFile(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
ULONG NTAPI RtlNtStatusToDosError(NTSTATUS);
}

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
  bool Valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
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

// The path that an open file or folder ends in after every link; empty on failure.
std::wstring FinalPathOf(HANDLE h) {
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return {};
    if (n < final.size()) {
      final.resize(n);
      return final;
    }
    final.resize(n + 1);
  }
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                              TRUE) == CSTR_EQUAL;
}

// The path of the entry name in the folder whose path is folder.
std::wstring Child(const std::wstring& folder, const std::wstring& name) {
  return folder.ends_with(L'\\') ? folder + name : folder + L"\\" + name;
}

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Opens name inside the folder dir (never a path: one name), as CreateFileW would, with NT's
// dispositions and options; sets the last error on failure.
HANDLE OpenIn(HANDLE dir, const std::wstring& name, ACCESS_MASK access, ULONG share, ULONG disposition,
              ULONG options, ULONG attributes = FILE_ATTRIBUTE_NORMAL) {
  UNICODE_STRING nameString{};
  nameString.Buffer = const_cast<PWSTR>(name.c_str());
  nameString.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  nameString.MaximumLength = nameString.Length;
  OBJECT_ATTRIBUTES object{};
  InitializeObjectAttributes(&object, &nameString, OBJ_CASE_INSENSITIVE, dir, nullptr);
  IO_STATUS_BLOCK io{};
  HANDLE h = INVALID_HANDLE_VALUE;
  const NTSTATUS status = NtCreateFile(&h, access | SYNCHRONIZE, &object, &io, nullptr, attributes, share,
                                       disposition, options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  if (status < 0) {
    SetLastError(RtlNtStatusToDosError(status));
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Gives the open file h the name name in the folder dir, replacing what is there; sets the last error on
// failure. The file is moved by its handle, so nothing else can be renamed in its place meanwhile.
bool RenameIn(HANDLE h, HANDLE dir, const std::wstring& name) {
  struct TRenameInfo {  // FILE_RENAME_INFORMATION
    BOOLEAN ReplaceIfExists;
    HANDLE RootDirectory;
    ULONG FileNameLength;
    WCHAR FileName[1];
  };
  const std::size_t nameOffset = offsetof(TRenameInfo, FileName);
  std::vector<unsigned char> info(nameOffset + (name.size() + 1) * sizeof(wchar_t));
  auto* head = reinterpret_cast<TRenameInfo*>(info.data());
  head->ReplaceIfExists = TRUE;
  head->RootDirectory = dir;
  head->FileNameLength = static_cast<ULONG>(name.size() * sizeof(wchar_t));
  std::copy(name.begin(), name.end(), reinterpret_cast<wchar_t*>(info.data() + nameOffset));
  IO_STATUS_BLOCK io{};
  constexpr auto kFileRenameInformation = static_cast<FILE_INFORMATION_CLASS>(10);
  const NTSTATUS status =
      NtSetInformationFile(h, &io, info.data(), static_cast<ULONG>(info.size()), kFileRenameInformation);
  if (status < 0) SetLastError(RtlNtStatusToDosError(status));
  return status >= 0;
}

void Dispose(HANDLE h) {
  FILE_DISPOSITION_INFO dispose{TRUE};
  SetFileInformationByHandle(h, FileDispositionInfo, &dispose, sizeof dispose);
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

// The SIDs that a folder's access check weighs: the process's user and the owner its new files get (the
// Administrators group, for an elevated administrator), and the accounts of the system itself.
struct TAccounts {
  std::vector<unsigned char> User, Owner;
  std::vector<std::vector<unsigned char>> System;  // SYSTEM, Administrators, TrustedInstaller
  std::vector<unsigned char> CreatorOwner, OwnerRights;
  std::wstring UserString;  // the user's SID as text
};

std::vector<unsigned char> SidBytes(PSID sid) {
  if (sid == nullptr || !IsValidSid(sid)) return {};
  const auto* bytes = static_cast<const unsigned char*>(sid);
  return {bytes, bytes + GetLengthSid(sid)};
}

std::vector<unsigned char> WellKnown(WELL_KNOWN_SID_TYPE type) {
  std::vector<unsigned char> sid(SECURITY_MAX_SID_SIZE);
  DWORD size = static_cast<DWORD>(sid.size());
  if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
  sid.resize(size);
  return sid;
}

const TAccounts& Accounts() {
  static const TAccounts accounts = [] {
    TAccounts a;
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
      for (TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
        alignas(TOKEN_USER) unsigned char buffer[256] = {};
        DWORD size = 0;
        if (!GetTokenInformation(token, kind, buffer, sizeof buffer, &size)) continue;
        if (kind == TokenUser) {
          a.User = SidBytes(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
        } else {
          a.Owner = SidBytes(reinterpret_cast<TOKEN_OWNER*>(buffer)->Owner);
        }
      }
      CloseHandle(token);
    }
    if (!a.User.empty()) {
      LPWSTR text = nullptr;
      if (ConvertSidToStringSidW(a.User.data(), &text)) a.UserString = text;
      LocalFree(text);
    }
    a.System.push_back(WellKnown(WinLocalSystemSid));
    a.System.push_back(WellKnown(WinBuiltinAdministratorsSid));
    PSID installer = nullptr;
    if (ConvertStringSidToSidW(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", &installer))
      a.System.push_back(SidBytes(installer));
    LocalFree(installer);
    a.CreatorOwner = WellKnown(WinCreatorOwnerSid);
    a.OwnerRights = WellKnown(WinCreatorOwnerRightsSid);
    return a;
  }();
  return accounts;
}

bool Is(PSID sid, const std::vector<unsigned char>& known) {
  return !known.empty() && EqualSid(sid, const_cast<unsigned char*>(known.data()));
}

// The user, or the owner the user's new files get.
bool IsUser(PSID sid) { return Is(sid, Accounts().User) || Is(sid, Accounts().Owner); }

// An account that may change any folder anyway, or the user.
bool IsTrustedOwner(PSID sid) {
  if (sid == nullptr) return false;
  if (IsUser(sid)) return true;
  for (const auto& system : Accounts().System)
    if (Is(sid, system)) return true;
  return false;
}

// The process's token, for an impersonation-level access check; null on failure.
HANDLE CheckToken() {
  HANDLE process = nullptr, token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &process)) return nullptr;
  if (!DuplicateToken(process, SecurityImpersonation, &token)) token = nullptr;
  CloseHandle(process);
  return token;
}

// The security descriptor of an open file or folder (owner, group and access list); empty on failure.
struct TSecurity {
  PSECURITY_DESCRIPTOR Descriptor = nullptr;
  PSID Owner = nullptr;
  TSecurity() = default;
  TSecurity(const TSecurity&) = delete;
  TSecurity& operator=(const TSecurity&) = delete;
  ~TSecurity() { LocalFree(Descriptor); }
};
bool SecurityOf(HANDLE h, TSecurity& security) {
  return GetSecurityInfo(h, SE_FILE_OBJECT,
                         OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                         &security.Owner, nullptr, nullptr, nullptr, &security.Descriptor) == ERROR_SUCCESS;
}

// What a folder is, decided once a run for the file that a path names (a site, above).
struct TSite {
  HANDLE Folder = INVALID_HANDLE_VALUE;      // kept open for the run; invalid when there was no folder
  DWORD FolderError = ERROR_PATH_NOT_FOUND;  // why, then
  std::wstring Name;                         // the file's name in it
  std::wstring FolderPath;                   // the folder's final path when it was opened
  // The game's to write: no one but the user and the system's accounts may change it, and it is no
  // junction or link. In one that is not, no link is followed and only a plain file is read.
  bool Trusted = false;
  bool UserMayWrite = false;         // by its access list and its medium
  std::vector<unsigned char> Owner;  // the folder's owner
  std::wstring LockName;             // the mutex of the file's saves
  std::atomic<bool> Swept{false};    // the leftovers of killed saves have been looked for
  ~TSite() {
    if (Folder != INVALID_HANDLE_VALUE) CloseHandle(Folder);
  }
};

// The namespace of the locks' mutexes: a private one bounded by the user's SID where the system has them,
// so no other user can make, squat or open a name in it; elsewhere (Wine, where another user's programs
// never share this one's objects) the session's own, with the user's SID in each name.
const std::wstring& LockNamespace() {
  static const std::wstring prefix = [] {
    const TAccounts& accounts = Accounts();
    HANDLE boundary = CreateBoundaryDescriptorW(L"Zormi", 0);
    if (boundary && !accounts.User.empty() &&
        AddSIDToBoundaryDescriptor(&boundary, const_cast<unsigned char*>(accounts.User.data()))) {
      PSECURITY_DESCRIPTOR sd = nullptr;
      const std::wstring sddl = L"D:P(A;;GA;;;" + accounts.UserString + L")";
      if (ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd, nullptr)) {
        SECURITY_ATTRIBUTES attributes{sizeof attributes, sd, FALSE};
        // Kept open for the run: a namespace lasts while a handle to it does.
        for (int attempt = 0; attempt < 8; ++attempt) {
          if (CreatePrivateNamespaceW(&attributes, boundary, L"Zormi") ||
              (GetLastError() == ERROR_ALREADY_EXISTS && OpenPrivateNamespaceW(boundary, L"Zormi"))) {
            LocalFree(sd);
            DeleteBoundaryDescriptor(boundary);
            return std::wstring(L"Zormi\\");
          }
        }
        LocalFree(sd);
      }
    }
    if (boundary) DeleteBoundaryDescriptor(boundary);
    return L"Local\\Zormi." + accounts.UserString + L".";
  }();
  return prefix;
}

// The mutex's name for the file name in the folder whose identity info gives: the same for every path
// that reaches the folder, whatever the case of the name.
std::wstring LockName(const BY_HANDLE_FILE_INFORMATION& info, const std::wstring& name) {
  std::wstring upper(name.size() + 1, L'\0');
  const int n =
      LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.c_str(), static_cast<int>(name.size()),
                    upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
  upper.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  unsigned long long hash = 1469598103934665603ull;  // FNV-1a
  for (wchar_t c : upper) hash = (hash ^ static_cast<unsigned>(c)) * 1099511628211ull;
  wchar_t text[64];
  std::swprintf(text, 64, L"%08lx.%08lx%08lx.%016llx", info.dwVolumeSerialNumber, info.nFileIndexHigh,
                info.nFileIndexLow, hash);
  return LockNamespace() + text;
}

enum class TKind { File, Copy };

// Opens the folder of full (a "\\?\" path) without following a junction or link there and judges it:
// for the program's file, by its access list and medium; for the copy, it must be the user's own as well.
std::shared_ptr<TSite> OpenSite(const std::wstring& full, TKind kind) {
  auto site = std::make_shared<TSite>();
  const auto slash = full.rfind(L'\\');
  if (full.empty() || slash == std::wstring::npos || slash + 1 == full.size()) {
    site->FolderError = ERROR_INVALID_NAME;
    return site;
  }
  std::wstring dir = full.substr(0, slash);
  if (dir.back() == L':') dir.push_back(L'\\');  // a drive's root folder, a CD's say, is "X:\"
  site->Name = full.substr(slash + 1);
  THandle folder(CreateFileW(
      dir.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | READ_CONTROL, kShareAll,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!folder.Valid()) {
    site->FolderError = GetLastError();
    return site;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandle(folder.Get(), &info) ||
      !GetFileInformationByHandleEx(folder.Get(), FileAttributeTagInfo, &tag, sizeof tag)) {
    site->FolderError = GetLastError();
    return site;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    site->FolderError = ERROR_PATH_NOT_FOUND;
    return site;
  }
  // Wine opens a Unix link to a folder as its target, but its attributes tell.
  const DWORD pathAttributes = GetFileAttributesW(dir.c_str());
  const bool link =
      ((tag.FileAttributes | info.dwFileAttributes) & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
      (pathAttributes != INVALID_FILE_ATTRIBUTES && (pathAttributes & FILE_ATTRIBUTE_REPARSE_POINT));
  TSecurity security;
  TFolderAccess access;
  if (SecurityOf(folder.Get(), security)) access = FolderAccessOf(security.Descriptor);
  const bool owned = security.Owner != nullptr && IsUser(security.Owner);
  DWORD volumeFlags = 0;
  const bool readOnlyMedium =
      GetVolumeInformationByHandleW(folder.Get(), nullptr, 0, nullptr, nullptr, &volumeFlags, nullptr, 0) &&
      (volumeFlags & FILE_READ_ONLY_VOLUME) != 0;
  site->Trusted = !link && !access.OthersMayWrite && (kind == TKind::File || owned);
  site->UserMayWrite = access.UserMayWrite && !readOnlyMedium;
  site->FolderPath = FinalPathOf(folder.Get());
  site->Owner = SidBytes(security.Owner);
  site->LockName = LockName(info, site->Name);
  site->FolderError = ERROR_SUCCESS;
  site->Folder = folder.Release();
  return site;
}

// The site of the file itself: in a folder that is the game's, a link of the user's there is followed
// once, now, and the site is its target's folder, judged in turn.
std::shared_ptr<TSite> FileSite(const std::wstring& full) {
  std::shared_ptr<TSite> site = OpenSite(full, TKind::File);
  if (!site->Trusted) return site;
  const THandle file(OpenIn(site->Folder, site->Name, FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN, 0));
  if (!file.Valid()) return site;
  const std::wstring target = FinalPathOf(file.Get());
  if (target.empty()) return site;
  if (SamePath(target, Child(site->FolderPath, site->Name))) {
    // The name as the folder spells it, which the replacement keeps.
    site->Name = target.substr(target.rfind(L'\\') + 1);
    return site;
  }
  return OpenSite(target, TKind::File);
}

std::mutex gSitesMutex;
std::map<std::pair<std::string, TKind>, std::shared_ptr<TSite>> gSites;

// The site of path, decided at its first use in the run (or afresh, with fresh); a folder that did not
// exist is looked for again at the next use.
std::shared_ptr<TSite> SiteOf(const std::string& path, TKind kind, bool fresh = false) {
  const auto key = std::make_pair(path, kind);
  {
    const std::lock_guard<std::mutex> guard(gSitesMutex);
    const auto found = gSites.find(key);
    if (!fresh && found != gSites.end() && found->second->Folder != INVALID_HANDLE_VALUE)
      return found->second;
  }
  const std::wstring full = LongPath(path);
  std::shared_ptr<TSite> site = kind == TKind::File ? FileSite(full) : OpenSite(full, kind);
  const std::lock_guard<std::mutex> guard(gSitesMutex);
  gSites[key] = site;
  return site;
}

// Opens the file of a site that is not the game's (or a copy): never through a junction or link (Wine
// opens a Unix link as its target: its final path tells), and only a file with a single name that belongs
// to the user, or with own false to an account that may change the folder anyway or to the folder's owner
// (whose program it holds; under Wine every other Unix user, root too, is one anonymous owner). Sets
// missing when there is no file.
HANDLE OpenPlainFile(const TSite& site, ACCESS_MASK access, bool own, bool& missing) {
  missing = false;
  THandle h(OpenIn(site.Folder, site.Name, access, kShareAll, FILE_OPEN,
                   FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT));
  if (!h.Valid()) {
    missing = IsMissing(GetLastError());
    return INVALID_HANDLE_VALUE;
  }
  FILE_ATTRIBUTE_TAG_INFO tag{};
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandleEx(h.Get(), FileAttributeTagInfo, &tag, sizeof tag) ||
      (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
      !GetFileInformationByHandle(h.Get(), &info) || info.nNumberOfLinks != 1 ||
      !SamePath(FinalPathOf(h.Get()), Child(site.FolderPath, site.Name)))
    return INVALID_HANDLE_VALUE;
  TSecurity security;
  if (!SecurityOf(h.Get(), security) ||
      !(own ? IsUser(security.Owner) : IsTrustedOwner(security.Owner) || Is(security.Owner, site.Owner)))
    return INVALID_HANDLE_VALUE;
  return h.Release();
}

// Removes the temporaries of the site's file that saves killed before their rename left behind. A running
// save has its temporary open, from its creation until it has become the file, without sharing it for
// writing: a temporary that can be opened for writing belongs to no running save.
void RemoveLeftovers(const TSite& site) {
  const std::wstring prefix = TempPrefix<wchar_t>(site.Name);
  // A handle of its own, since a listing goes on from where the handle's last one stopped.
  const THandle list(
      OpenIn(site.Folder, L"", FILE_LIST_DIRECTORY, kShareAll, FILE_OPEN, FILE_DIRECTORY_FILE));
  if (!list.Valid()) return;
  std::vector<std::wstring> leftovers;
  alignas(FILE_FULL_DIR_INFO) unsigned char buffer[16384];
  for (FILE_INFO_BY_HANDLE_CLASS kind = FileFullDirectoryRestartInfo;
       GetFileInformationByHandleEx(list.Get(), kind, buffer, sizeof buffer); kind = FileFullDirectoryInfo) {
    for (DWORD at = 0;;) {
      const auto* entry = reinterpret_cast<const FILE_FULL_DIR_INFO*>(buffer + at);
      const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if ((entry->FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
          IsTempName<wchar_t>(name, prefix))
        leftovers.emplace_back(name);
      if (entry->NextEntryOffset == 0) break;
      at += entry->NextEntryOffset;
    }
  }
  for (const std::wstring& name : leftovers) {
    const THandle h(OpenIn(site.Folder, name, GENERIC_WRITE | DELETE, kShareAll, FILE_OPEN,
                           FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT));
    // Held from the moment it exists, so a temporary that opens is a leftover, however young.
    if (h.Valid()) Dispose(h.Get());
  }
}

// The first read of a file in a folder that is the game's sweeps what killed saves left there.
void SweepOnce(TSite& site) {
  if (site.Trusted && site.UserMayWrite && !site.Swept.exchange(true)) RemoveLeftovers(site);
}

// The user local application data folder, as the shell knows it (not the LOCALAPPDATA variable,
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

// The lock that every save of a file holds from its read to its replacement, so that copies of the
// program saving at once never undo each other's finished saves. The mutex, owned by the calling thread;
// invalid when another save holds it for longer than kLockMilliseconds, or it cannot be made.
HANDLE TakeLock(const std::wstring& name) {
  THandle mutex(CreateMutexW(nullptr, FALSE, name.c_str()));
  if (!mutex.Valid()) return INVALID_HANDLE_VALUE;
  // A copy killed while it held the lock has abandoned it, which hands it on.
  const DWORD waited = WaitForSingleObject(mutex.Get(), static_cast<DWORD>(kLockMilliseconds));
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return INVALID_HANDLE_VALUE;
  return mutex.Release();
}

void ReleaseLock(HANDLE mutex) {
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

// The locks this process holds across several saves (THeldSaveLock), with how many holders each has. A
// mutex belongs to the thread that took it: a holder ends on the thread that made it.
struct THeldLock {
  HANDLE Mutex;
  int Holders;
};
std::mutex gHeldMutex;
std::map<std::wstring, THeldLock> gHeld;

class TSaveLock {
 public:
  TSaveLock() = default;
  TSaveLock(const TSaveLock&) = delete;
  TSaveLock& operator=(const TSaveLock&) = delete;
  ~TSaveLock() {
    if (mutex_ != INVALID_HANDLE_VALUE) ReleaseLock(mutex_);
  }
  // False when another save holds it for longer than kLockMilliseconds, or it cannot be made; at once
  // true when this process holds it already.
  bool Take(const std::wstring& name) {
    {
      const std::lock_guard<std::mutex> guard(gHeldMutex);
      if (gHeld.count(name) != 0) return true;
    }
    mutex_ = TakeLock(name);
    return mutex_ != INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE mutex_ = INVALID_HANDLE_VALUE;
};

// Replaces the site's file with the open temporary, trying again for a while when another process has the
// file open: another copy of the program reading it, an indexer or an antivirus.
bool Replace(HANDLE temp, const TSite& site) {
  const ULONGLONG start = GetTickCount64();
  while (!RenameIn(temp, site.Folder, site.Name)) {
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
        GetTickCount64() - start >= kReplaceMilliseconds)
      return false;
    Sleep(5);
  }
  return true;
}

// RewriteWholeFile on a site; with plain, the old file must be one that OpenPlainFile takes, the user's own.
bool Rewrite(const TSite& site, const TEdit& edit, bool plain) {
  if (site.Folder == INVALID_HANDLE_VALUE) return false;
  TSaveLock lock;
  if (!lock.Take(site.LockName)) return false;
  TFileContents old;
  DWORD oldAttributes = 0;
  {
    // Opening it for writing as well tells whether the user may change it; a read-only file, which a
    // rename alone would replace, is refused so.
    bool missing = false;
    THandle h(INVALID_HANDLE_VALUE);
    if (plain) {
      h.Reset(OpenPlainFile(site, GENERIC_READ | GENERIC_WRITE, true, missing));
    } else {
      h.Reset(OpenIn(site.Folder, site.Name, GENERIC_READ | GENERIC_WRITE, kShareAll, FILE_OPEN,
                     FILE_NON_DIRECTORY_FILE));
      missing = !h.Valid() && GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (missing) {
      old.Status = TFileContents::Missing;
    } else if (!h.Valid() || !GetFileInformationByHandle(h.Get(), &info) ||
               (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return false;
    } else {
      ReadOpenFile(h.Get(), old);
      if (old.Status != TFileContents::Ok) return false;
      oldAttributes = info.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    }
  }
  const std::string bytes = edit(old);

  const std::wstring prefix = TempPrefix<wchar_t>(site.Name);
  THandle out(INVALID_HANDLE_VALUE);
  for (int attempt = 0; attempt < 100 && !out.Valid(); ++attempt) {
    // Open until it has become the file, unshared for writing, so no other save's clean-up takes it for a
    // leftover; delete access lets it be renamed, and removed, by this handle.
    out.Reset(OpenIn(site.Folder, RandomTempName(prefix), GENERIC_WRITE | DELETE,
                     FILE_SHARE_READ | FILE_SHARE_DELETE, FILE_CREATE, FILE_NON_DIRECTORY_FILE,
                     oldAttributes ? oldAttributes : FILE_ATTRIBUTE_NORMAL));
    if (!out.Valid() && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  }
  if (!out.Valid()) return false;
  const bool written = WriteAll(out.Get(), bytes) && (!gFlushed || FlushFileBuffers(out.Get()));
  if (!written || !Replace(out.Get(), site)) {
    Dispose(out.Get());
    return false;
  }
  out.Close();
  RemoveLeftovers(site);
  return true;
}

}  // namespace

TFolderAccess FolderAccessOf(void* securityDescriptor) {
  TFolderAccess access;
  const TAccounts& accounts = Accounts();
  GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
  if (const HANDLE token = CheckToken()) {
    PRIVILEGE_SET privileges{};
    DWORD privilegesSize = sizeof privileges, granted = 0;
    BOOL allowed = FALSE;
    access.UserMayWrite = AccessCheck(securityDescriptor, token, FILE_ADD_FILE, &mapping, &privileges,
                                      &privilegesSize, &granted, &allowed) &&
                          allowed;
    CloseHandle(token);
  }

  PSID owner = nullptr;
  BOOL defaulted = FALSE, present = FALSE;
  PACL dacl = nullptr;
  // The owner may always rewrite the access list.
  if (!GetSecurityDescriptorOwner(securityDescriptor, &owner, &defaulted) || !IsTrustedOwner(owner) ||
      !GetSecurityDescriptorDacl(securityDescriptor, &present, &dacl, &defaulted) || !present ||
      dacl == nullptr)
    return access;
  ACL_SIZE_INFORMATION size{};
  if (!GetAclInformation(dacl, &size, sizeof size, AclSizeInformation)) return access;
  // What lets an account plant or change a file here: in the folder itself, and in the files it makes (the
  // entries they inherit). Entries that deny are not weighed: they can only take rights away.
  constexpr ACCESS_MASK kFolderWrites = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD |
                                        FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC | WRITE_OWNER;
  constexpr ACCESS_MASK kFileWrites =
      FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC | WRITE_OWNER;
  for (DWORD i = 0; i < size.AceCount; ++i) {
    void* entry = nullptr;
    if (!GetAce(dacl, i, &entry)) return access;
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    const bool plain =
        header->AceType == ACCESS_ALLOWED_ACE_TYPE || header->AceType == ACCESS_ALLOWED_CALLBACK_ACE_TYPE;
    const bool object = header->AceType == ACCESS_ALLOWED_OBJECT_ACE_TYPE ||
                        header->AceType == ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE;
    if (!plain && !object) continue;
    // Every allowing entry starts with its header and mask.
    ACCESS_MASK mask = static_cast<const ACCESS_ALLOWED_ACE*>(entry)->Mask;
    MapGenericMask(&mask, &mapping);
    const bool onFolder = (header->AceFlags & INHERIT_ONLY_ACE) == 0;
    const bool onFiles = (header->AceFlags & OBJECT_INHERIT_ACE) != 0;
    if (!((onFolder && (mask & kFolderWrites) != 0) || (onFiles && (mask & kFileWrites) != 0))) continue;
    // An object entry's SID lies after its optional GUIDs: it counts as someone else's.
    if (object) return access;
    const PSID sid = const_cast<DWORD*>(&static_cast<const ACCESS_ALLOWED_ACE*>(entry)->SidStart);
    const bool trusted =
        IsTrustedOwner(sid) || Is(sid, accounts.CreatorOwner) || Is(sid, accounts.OwnerRights);
    if (!trusted) return access;
  }
  access.OthersMayWrite = false;
  return access;
}

void SetSavesFlushed(bool flushed) { gFlushed = flushed; }

THeldSaveLock::THeldSaveLock(const std::string& path) {
  const std::shared_ptr<TSite> site = SiteOf(path, TKind::File);
  if (site->Folder == INVALID_HANDLE_VALUE) return;
  const std::lock_guard<std::mutex> guard(gHeldMutex);
  if (const auto held = gHeld.find(site->LockName); held != gHeld.end()) {
    ++held->second.Holders;
  } else {
    const HANDLE mutex = TakeLock(site->LockName);
    if (mutex == INVALID_HANDLE_VALUE) return;
    gHeld.emplace(site->LockName, THeldLock{mutex, 1});
  }
  key_ = site->LockName;
  held_ = true;
}

THeldSaveLock::~THeldSaveLock() {
  if (!held_) return;
  const std::lock_guard<std::mutex> guard(gHeldMutex);
  const auto held = gHeld.find(key_);
  if (held == gHeld.end() || --held->second.Holders > 0) return;
  ReleaseLock(held->second.Mutex);
  gHeld.erase(held);
}

TFileContents ReadWholeFile(const std::string& path) {
  TFileContents result;
  const std::shared_ptr<TSite> site = SiteOf(path, TKind::File);
  if (site->Folder == INVALID_HANDLE_VALUE) {
    if (IsMissing(site->FolderError)) result.Status = TFileContents::Missing;
    return result;
  }
  SweepOnce(*site);
  bool missing = false;
  THandle h(INVALID_HANDLE_VALUE);
  if (site->Trusted) {
    h.Reset(OpenIn(site->Folder, site->Name, GENERIC_READ, kShareAll, FILE_OPEN, FILE_NON_DIRECTORY_FILE));
    missing = !h.Valid() && GetLastError() == ERROR_FILE_NOT_FOUND;
  } else {
    h.Reset(OpenPlainFile(*site, GENERIC_READ, false, missing));
  }
  if (missing) result.Status = TFileContents::Missing;
  if (h.Valid()) ReadOpenFile(h.Get(), result);
  return result;
}

bool RewriteWholeFile(const std::string& path, const TEdit& edit) {
  const std::shared_ptr<TSite> site = SiteOf(path, TKind::File);
  return Rewrite(*site, edit, !site->Trusted);
}

TUserCopy FindUserCopy(const std::string& path) {
  TUserCopy copy;
  copy.Seed = path;
  const std::shared_ptr<TSite> site = SiteOf(path, TKind::File, true);
  // A missing folder stays the error it is; so does a folder that cannot be opened.
  if (site->Folder == INVALID_HANDLE_VALUE || (site->Trusted && site->UserMayWrite)) return copy;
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
  const std::shared_ptr<TSite> site = SiteOf(copy, TKind::Copy);
  if (site->Folder == INVALID_HANDLE_VALUE) {
    if (IsMissing(site->FolderError)) result.Status = TFileContents::Missing;
    return result;
  }
  if (!site->Trusted) return result;
  SweepOnce(*site);
  bool missing = false;
  const THandle h(OpenPlainFile(*site, GENERIC_READ, true, missing));
  if (missing) result.Status = TFileContents::Missing;
  if (h.Valid()) ReadOpenFile(h.Get(), result);
  return result;
}

bool RewriteUserCopy(const std::string& copy, const TEdit& edit) {
  const std::wstring full = LongPath(copy);
  const auto slash = full.rfind(L'\\');
  if (full.empty() || slash == std::wstring::npos) return false;
  // The local application data folder is the user's own; only the program's folder in it may be
  // missing.
  if (!CreateDirectoryW(full.substr(0, slash).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return false;
  const std::shared_ptr<TSite> site = SiteOf(copy, TKind::Copy);
  // A junction or link as the copy's folder, or a folder of someone else's, is refused; so is a link in
  // the copy's place, even though in a folder of the user's own only the user can have put one there.
  return site->Trusted && Rewrite(*site, edit, true);
}

}  // namespace vcl
