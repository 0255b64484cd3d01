// The Win32 file operations under the INI layer, run under Wine: read-only files, folders in the
// file's place, leftovers of killed saves, deep folders and names outside the ANSI code page.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "PrivateProfile.h"
#include "TempDir.h"
#include "UserCopy.h"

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

// A killed save's temporary goes with the next save at once, however young; one that a running save has
// open (without sharing it for writing, as a save does) stays.
TEST(SafeFileWin32, RemovesTheTemporariesOfKilledSavesOnly) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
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
  EXPECT_TRUE(WritePrivateProfileStringA("Font", "Size", "14", path));
  for (HANDLE h : running) CloseHandle(h);
  EXPECT_EQ(dir.Entries(), kept);
  EXPECT_EQ(ReadBytes(path), "[Font]\r\nSize=14\r\n");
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

}  // namespace
}  // namespace vcl::testing
