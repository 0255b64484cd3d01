// The Win32 file operations under the INI layer, run under Wine: read-only files, folders in the
// file's place, leftovers of killed saves, deep folders and names outside the ANSI code page, and which
// folders are the game's to write.
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "PrivateProfile.h"
#include "TempDir.h"
#include "UserCopy.h"
#include "win32/FolderAccess.h"

namespace vcl::testing {
namespace {

namespace fs = std::filesystem;

std::wstring Wide(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

TEST(SafeFileWin32, ReadOnlyFileIsNotReplaced) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  WriteBytes(path, "[Font]\r\nSize=8\r\n");
  ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(WritePrivateProfileStringA("Font", "Size", "14", path));
  EXPECT_EQ(GetPrivateProfileStringA("Font", "Size", "", 2048, path), "8");
  ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(WritePrivateProfileStringA("Font", "Size", "14", path));
  EXPECT_EQ(ReadBytes(path), "[Font]\r\nSize=14\r\n");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"Zormi.ini"});
}

TEST(SafeFileWin32, FailsWithoutCreatingAnything) {
  TempDir dir;
  fs::create_directory(dir.Path() / "Zormi.ini");
  WriteBytes(dir.File("file"), "x");
  for (const std::string& path :
       {dir.File("Zormi.ini"), dir.File("missing/Zormi.ini"), dir.File("file/Zormi.ini")}) {
    EXPECT_FALSE(WritePrivateProfileStringA("Font", "Size", "14", path)) << path;
    EXPECT_EQ(GetPrivateProfileStringA("Font", "Size", "8", 2048, path), "8") << path;
  }
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Zormi.ini", "file"}));
}

// A killed save's temporary goes with the first read of the file in a run, and with every save, at once,
// however young; one that a running save has open (without sharing it for writing, as a save does) stays.
TEST(SafeFileWin32, RemovesTheTemporariesOfKilledSavesOnly) {
  for (const bool byRead : {true, false}) {
    TempDir dir;
    const std::string path = dir.File("Zormi.ini");
    WriteBytes(path, "[Font]\r\nSize=8\r\n");
    struct TLeftoverCase {
      const char* name;
      const char* bytes;
      bool old;      // written an hour ago
      bool running;  // still open in a save
      bool kept;
    };
    // clang-format off
    const TLeftoverCase cases[] = {
        {".Zormi.ini.killed", "x", true,  false, false},
        {".Zormi.ini.young0", "x", false, false, false},  // killed a moment ago
        {".Zormi.ini.empty0", "",  false, false, false},  // killed as it began
        {".Zormi.ini.runnin", "",  false, true,  true},
        {".Zormi.ini.bak",    "x", true,  false, true},
    };
    // clang-format on
    std::vector<HANDLE> running;
    std::set<std::string> kept{"Zormi.ini"};
    for (const TLeftoverCase& c : cases) {
      const HANDLE h =
          CreateFileW(Wide(dir.File(c.name)).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.name;
      DWORD written = 0;
      WriteFile(h, c.bytes, static_cast<DWORD>(std::strlen(c.bytes)), &written, nullptr);
      if (c.old) {
        FILETIME ft{};
        GetSystemTimeAsFileTime(&ft);
        ULARGE_INTEGER t{};
        t.LowPart = ft.dwLowDateTime;
        t.HighPart = ft.dwHighDateTime;
        t.QuadPart -= 3600ull * 10'000'000;
        ft.dwLowDateTime = t.LowPart;
        ft.dwHighDateTime = t.HighPart;
        SetFileTime(h, nullptr, nullptr, &ft);
      }
      if (c.running) {
        running.push_back(h);
      } else {
        CloseHandle(h);
      }
      if (c.kept) kept.insert(c.name);
    }
    if (byRead) {
      EXPECT_EQ(GetPrivateProfileStringA("Font", "Size", "", 2048, path), "8");
    } else {
      EXPECT_TRUE(WritePrivateProfileStringA("Font", "Size", "14", path));
    }
    for (HANDLE h : running) CloseHandle(h);
    EXPECT_EQ(dir.Entries(), kept) << (byRead ? "after the first read" : "after a save");
    EXPECT_EQ(ReadBytes(path), byRead ? "[Font]\r\nSize=8\r\n" : "[Font]\r\nSize=14\r\n");
  }
}

// Another process that has the file open (a reader, an indexer) holds a save up for a while, not for good.
TEST(SafeFileWin32, FileHeldOpenBrieflyIsStillReplaced) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  for (const DWORD heldMs : {300u, 3000u}) {
    WriteBytes(path, "[Font]\r\nSize=8\r\n");
    const HANDLE reader =
        CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::thread closer([&] {
      Sleep(heldMs);
      CloseHandle(reader);
    });
    const bool written = WritePrivateProfileStringA("Font", "Size", "14", path);
    closer.join();
    // Real Windows replaces a file open with delete sharing at once; Wine refuses while it is open.
    if (heldMs < 1000) {
      EXPECT_TRUE(written) << heldMs;
      EXPECT_EQ(ReadBytes(path), "[Font]\r\nSize=14\r\n") << heldMs;
    } else {
      EXPECT_EQ(ReadBytes(path), written ? "[Font]\r\nSize=14\r\n" : "[Font]\r\nSize=8\r\n") << heldMs;
    }
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"Zormi.ini"}) << heldMs;
  }
}

TEST(SafeFileWin32, DeepFolderWithACyrillicName) {
  TempDir dir;
  std::string deep = dir.Path().string() + "/Папка";  // UTF-8, as the program passes paths
  for (int i = 0; i < 4; ++i) deep += "/" + std::string(100, 'd');
  fs::create_directories(Wide(deep));
  const std::string path = deep + "/Zormi.ini";
  ASSERT_GT(path.size(), std::size_t{MAX_PATH});
  EXPECT_TRUE(WritePrivateProfileStringA("Font", "Size", "14", path));
  EXPECT_TRUE(WritePrivateProfileStringA("Font", "Name", "Шрифт", path));
  EXPECT_EQ(GetPrivateProfileStringA("Font", "Name", "", 2048, path), "Шрифт");
  // The standard library's directory listing stops at MAX_PATH; the system's own does not.
  std::wstring pattern = L"\\\\?\\" + Wide(deep) + L"\\*";
  std::replace(pattern.begin(), pattern.end(), L'/', L'\\');
  std::set<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do names.insert(found.cFileName);
  while (FindNextFileW(search, &found));
  FindClose(search);
  EXPECT_EQ(names, (std::set<std::wstring>{L".", L"..", L"Zormi.ini"}));
}

// Whether the user may write the program's folder is asked of the folder, not found out by making
// files in it: between the start of a watch on the folder and a marker file of the test's own, the
// folder sees no other name come or go.
TEST(SafeFileWin32, DecidingWhereTheSettingsGoMakesNoFileBesideThem) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  WriteBytes(path, "[Font]\r\nSize=10\r\n");
  const HANDLE folder =
      CreateFileW(Wide(dir.Path().string()).c_str(), FILE_LIST_DIRECTORY,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  ASSERT_NE(folder, INVALID_HANDLE_VALUE);
  OVERLAPPED overlapped{};
  overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  alignas(DWORD) unsigned char buffer[16384];
  const auto watch = [&] {
    ResetEvent(overlapped.hEvent);
    return ReadDirectoryChangesW(folder, buffer, sizeof buffer, FALSE, FILE_NOTIFY_CHANGE_FILE_NAME, nullptr,
                                 &overlapped, nullptr);
  };
  ASSERT_TRUE(watch());
  EXPECT_FALSE(UserCopyOf(path).Due);
  EXPECT_EQ(GetPrivateProfileStringA("Font", "Size", "", 2048, path), "10");
  WriteBytes(dir.File("marker"), "x");
  std::set<std::wstring> names;
  for (int round = 0; round < 10 && !names.contains(L"marker"); ++round) {
    DWORD got = 0;
    ASSERT_TRUE(GetOverlappedResult(folder, &overlapped, &got, TRUE));
    for (DWORD at = 0; got > 0;) {
      const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer + at);
      names.emplace(info->FileName, info->FileNameLength / sizeof(WCHAR));
      if (info->NextEntryOffset == 0) break;
      at += info->NextEntryOffset;
    }
    if (!names.contains(L"marker")) {
      ASSERT_TRUE(watch());
    }
  }
  CancelIo(folder);
  CloseHandle(overlapped.hEvent);
  CloseHandle(folder);
  EXPECT_EQ(names, std::set<std::wstring>{L"marker"});
}

// The SID of the user of this process, as SDDL writes it.
std::wstring UserSid() {
  HANDLE token = nullptr;
  EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  alignas(TOKEN_USER) unsigned char buffer[256] = {};
  DWORD size = 0;
  EXPECT_TRUE(GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size));
  CloseHandle(token);
  LPWSTR text = nullptr;
  EXPECT_TRUE(ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text));
  std::wstring sid = text;
  LocalFree(text);
  return sid;
}

// sddl with every %U the user's SID.
std::wstring WithUser(std::wstring sddl) {
  const std::wstring user = UserSid();
  for (auto at = sddl.find(L"%U"); at != std::wstring::npos; at = sddl.find(L"%U", at + user.size()))
    sddl.replace(at, 2, user);
  return sddl;
}

// Which folders others may write, from their access lists as the system parses them, and whether the user
// may make files there by the system's own access check. Only the user, SYSTEM, Administrators,
// TrustedInstaller and CREATOR OWNER may add, write or delete files in a folder that is the game's.
TEST(FolderAccessWin32, OthersMayWriteByTheAccessList) {
  BOOL admin = FALSE;
  std::vector<unsigned char> admins(SECURITY_MAX_SID_SIZE);
  DWORD adminsSize = static_cast<DWORD>(admins.size());
  ASSERT_TRUE(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, admins.data(), &adminsSize));
  ASSERT_TRUE(CheckTokenMembership(nullptr, admins.data(), &admin));
  enum TUser { No, Yes, AsAdministrator };
  struct TCase {
    const wchar_t* what;
    const wchar_t* sddl;  // %U: the user
    TUser userMay;
    bool othersMay;
  };
#define TI L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
  // clang-format off
  const TCase cases[] = {
      {L"in the user's profile", L"O:%UG:%UD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;%U)", Yes, false},
      {L"made under C:\\, inheriting Authenticated Users: Modify",
       L"O:%UG:%UD:(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;FA;;;%U)(A;OICIID;0x1301bf;;;AU)", Yes, true},
      {L"Program Files", L"O:" TI L"G:SYD:P(A;;FA;;;" TI L")(A;CIIO;GA;;;" TI L")(A;;0x1301bf;;;SY)"
       L"(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)"
       L"(A;OICIIO;GA;;;CO)", AsAdministrator, false},
      {L"C:\\ itself: users may make folders", L"O:SYG:SYD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)"
       L"(A;OICI;0x1200a9;;;BU)(A;CI;0x4;;;AU)(A;OICIIO;0x10000;;;AU)", AsAdministrator, true},
      {L"everyone may read", L"O:%UG:%UD:P(A;OICI;FA;;;%U)(A;OICI;0x1200a9;;;WD)", Yes, false},
      {L"users may write only in its subfolders", L"O:%UG:%UD:P(A;OICI;FA;;;%U)(A;CIIO;0x1301bf;;;BU)", Yes, false},
      {L"users may write the files it makes", L"O:%UG:%UD:P(A;OICI;FA;;;%U)(A;OIIO;0x120116;;;BU)", Yes, true},
      {L"users may write, generically", L"O:%UG:%UD:P(A;OICI;FA;;;%U)(A;;GW;;;BU)", Yes, true},
      {L"users may delete its files", L"O:%UG:%UD:P(A;OICI;FA;;;%U)(A;;0x40;;;BU)", Yes, true},
      {L"users may change its access list", L"O:%UG:%UD:P(A;OICI;FA;;;%U)(A;;WD;;;BU)", Yes, true},
      {L"another user may add files", L"O:%UG:%UD:P(A;OICI;FA;;;%U)(A;;0x2;;;S-1-5-21-1-2-3-1001)", Yes, true},
      {L"what CREATOR OWNER makes", L"O:%UG:%UD:P(A;OICI;FA;;;%U)(A;OICIIO;GA;;;CO)", Yes, false},
      {L"OWNER RIGHTS, the user owning it", L"O:%UG:%UD:P(A;OICI;FA;;;%U)(A;OICI;FA;;;S-1-3-4)", Yes, false},
      {L"owned by another user", L"O:S-1-5-21-1-2-3-1001G:%UD:P(A;OICI;FA;;;%U)", Yes, true},
      {L"no access list: everyone may do everything", L"O:%UG:%U", Yes, true},
      {L"an empty access list", L"O:%UG:%UD:P", No, false},
      // Entries that deny are not weighed; here the folder is no one's but the user's all the same.
      {L"denied, then allowed", L"O:%UG:%UD:P(A;OICI;FA;;;%U)(D;OICI;FA;;;AU)(A;OICI;FA;;;AU)", Yes, true},
      // Wine's views of Unix folders: mode 755 of the user's, 1777 of the user's, 755 of another's.
      {L"Wine, 755", L"O:%UG:%UD:(A;OICI;FA;;;SY)(A;OICI;FA;;;%U)(A;OICI;0x1200a9;;;WD)", Yes, false},
      {L"Wine, 1777", L"O:%UG:%UD:(A;OICI;FA;;;SY)(A;OICI;FA;;;%U)(A;OICI;0x1301ff;;;WD)", Yes, true},
      {L"Wine, another's", L"O:ANG:AND:(A;OICI;FA;;;SY)(A;OICI;FA;;;AN)(A;OICI;0x1200a9;;;WD)", No, true},
  };
  // clang-format on
#undef TI
  for (const TCase& c : cases) {
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(WithUser(c.sddl).c_str(),
                                                                     SDDL_REVISION_1, &sd, nullptr))
        << fs::path(c.what).string() << ": error " << GetLastError();
    const TFolderAccess access = FolderAccessOf(sd);
    LocalFree(sd);
    const bool userMay = c.userMay == AsAdministrator ? admin != FALSE : c.userMay == Yes;
    EXPECT_EQ(access.UserMayWrite, userMay) << fs::path(c.what).string();
    EXPECT_EQ(access.OthersMayWrite, c.othersMay) << fs::path(c.what).string();
  }
}

// A name of the test's own, so that the copies it makes in the user's folder are its alone.
std::string UniqueName(const char* stem) {
  return stem + std::to_string(std::random_device{}()) + "-" + std::to_string(GetCurrentProcessId()) + ".ini";
}

// Whether this runs under Wine, which differs from Windows where a test says so.
bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// In a folder that others may write (one made under C:\ on Windows, a folder of mode 0777 under Wine), the
// look is kept in the user's copy even though the user may write the folder; a hard link planted there to
// a file of the user's is not read, and the save leaves it and the folder as they were. A plain file of
// the user's there is the copy's seed, as in a folder the user cannot write.
TEST(SafeFileWin32, AFolderOthersMayWriteGetsTheCopyAndItsLinksAreNotRead) {
  const fs::path shared = Wide(ZORMI_SHARED_FOLDER);
  TempDir elsewhere;
  const std::string victim = elsewhere.File("private.ini");
  const std::string victimBytes = "[Form]\r\nBkColor=255\r\n";
  WriteBytes(victim, victimBytes);
  struct TPlanted {
    bool link;                // a hard link to the victim, or a file of its own
    const char* seenBkColor;  // by the first read
  };
  for (const TPlanted& planted : {TPlanted{true, "none"}, TPlanted{false, "255"}}) {
    const std::string name = UniqueName("planted-"), path = (shared / name).string();
    if (planted.link) {
      ASSERT_TRUE(CreateHardLinkW(Wide(path).c_str(), Wide(victim).c_str(), nullptr));
    } else {
      WriteBytes(path, "[Form]\r\nBkColor=255\r\n; shipped\r\n");
    }
    const auto entries = [&] {
      std::set<std::string> names;
      for (const auto& e : fs::directory_iterator(shared)) names.insert(e.path().filename().string());
      return names;
    };
    const std::set<std::string> before = entries();
    const TUserCopy copy = FindUserCopy(path);
    EXPECT_TRUE(copy.Due) << name;
    EXPECT_TRUE(copy.Path.ends_with("\\Zormi\\" + name)) << copy.Path;
    EXPECT_EQ(GetPrivateProfileStringA("Form", "BkColor", "none", 2048, path), planted.seenBkColor) << name;
    EXPECT_TRUE(WritePrivateProfileStringA("Form", "BlColor", "65280", path)) << name;
    EXPECT_EQ(ReadBytes(victim), victimBytes);
    EXPECT_EQ(entries(), before);
    const std::string saved = ReadBytes(copy.Path);
    EXPECT_NE(saved.find("BlColor=65280"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("; shipped") != std::string::npos, !planted.link) << saved;
    DeleteFileW(Wide(copy.Path).c_str());
    DeleteFileW(Wide(path).c_str());
  }
}

// Whoever may open a lock file beside the settings could hold its byte for good: a lock file there,
// locked by another handle, holds no save up, and the saves make none.
TEST(SafeFileWin32, ALockFileBesideTheSettingsHoldsNoSaveUp) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  const HANDLE lock = CreateFileW(Wide(dir.File(".Zormi.ini.lock")).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  OVERLAPPED at{};
  ASSERT_TRUE(LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at));
  {
    const TProfileWriteBatch batch(path);
    EXPECT_TRUE(WritePrivateProfileStringA("Font", "Size", "14", path));
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{".Zormi.ini.lock", "Zormi.ini"}));
  }
  EXPECT_TRUE(WritePrivateProfileStringA("Font", "Name", "Arial", path));
  CloseHandle(lock);
  EXPECT_EQ(ReadBytes(path), "[Font]\r\nSize=14\r\nName=Arial\r\n");
}

// The folder is the one opened at the first read, whatever takes its path meanwhile: a folder renamed
// while the game runs, with another put in its place, still gets the save on Windows, and the newcomer is
// left alone. Wine renames relative to the folder's old path, and refuses: the save fails instead.
TEST(SafeFileWin32, TheFolderOfTheFirstReadKeepsTheSaves) {
  TempDir dir;
  fs::create_directory(dir.Path() / "game");
  const std::string path = dir.File("game/Zormi.ini");
  WriteBytes(path, "[Font]\r\nSize=8\r\n");
  EXPECT_EQ(GetPrivateProfileStringA("Font", "Size", "", 2048, path), "8");
  ASSERT_TRUE(MoveFileW(Wide(dir.File("game")).c_str(), Wide(dir.File("moved")).c_str()));
  fs::create_directory(dir.Path() / "game");
  WriteBytes(path, "[Font]\r\nSize=99\r\n");
  const bool lands = !UnderWine();
  EXPECT_EQ(WritePrivateProfileStringA("Font", "Size", "14", path), lands);
  EXPECT_EQ(ReadBytes(dir.File("moved/Zormi.ini")), lands ? "[Font]\r\nSize=14\r\n" : "[Font]\r\nSize=8\r\n");
  EXPECT_EQ(ReadBytes(path), "[Font]\r\nSize=99\r\n");
  EXPECT_EQ(GetPrivateProfileStringA("Font", "Size", "", 2048, path), lands ? "14" : "8");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"game", "moved"}));
}

}  // namespace
}  // namespace vcl::testing
