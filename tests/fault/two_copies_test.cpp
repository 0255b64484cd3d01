// Two copies of the program closing together, each saving its own look into one settings file, round
// after round: every save succeeds (no error box), no key that a save wrote goes back to what it was
// before both (a rename made from an older read would undo the other copy's finished write), and the file
// ends with one copy's look whole, never a mixture of both.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PrivateProfile.h"
#include "TempDir.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace vcl::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBefore =
    "; kept by hand\r\n[Font]\r\nColor=0\r\nSize=8\r\nName=MS Sans Serif\r\nBold=0\r\nItalic=0\r\n"
    "Underline=0\r\nStrikeOut=0\r\n[Other]\r\nA=1\r\n[Form]\r\nBkColor=-2147483633\r\nBlColor=-"
    "2147483633\r\n";

struct TKey {
  const char* section;
  const char* name;
};
const TKey kKeys[] = {{"Font", "Color"},     {"Font", "Size"},    {"Font", "Name"},
                      {"Font", "Bold"},      {"Font", "Italic"},  {"Font", "Underline"},
                      {"Font", "StrikeOut"}, {"Form", "BkColor"}, {"Form", "BlColor"}};

// Copy n's value of each key, as save_copy writes them.
std::string ValueOf(int n, const std::string& key) {
  if (key == "Color") return std::to_string(1000 * n);
  if (key == "Size") return std::to_string(10 * n + 1);
  if (key == "Name") return "Copy " + std::to_string(n);
  if (key == "BkColor") return std::to_string(100 * n);
  if (key == "BlColor") return std::to_string(-100 * n);
  return "1";
}

#ifdef _WIN32
using TChild = HANDLE;
DWORD gStartError = 0;  // why the last start failed
std::string StartError() { return " (error " + std::to_string(gStartError) + ")"; }
TChild Start(const std::vector<std::string>& args) {
  std::wstring line;
  for (const std::string& a : args) {
    if (!line.empty()) line += L' ';
    line += L'"' + fs::path(std::u8string(a.begin(), a.end())).wstring() + L'"';
  }
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // Wine has refused a start on a loaded machine; the saves, not the starts, are under test.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      CloseHandle(pi.hThread);
      return pi.hProcess;
    }
    gStartError = GetLastError();
    Sleep(200);
  }
  return nullptr;
}
void Kill(TChild child) { TerminateProcess(child, 9); }
int Wait(TChild child) {
  WaitForSingleObject(child, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(child, &code);
  CloseHandle(child);
  return static_cast<int>(code);
}
const char* kCopyProgram = ZORMI_SAVE_COPY ".exe";
constexpr int kDefaultRounds = 40;
#else
using TChild = pid_t;
int gStartError = 0;  // why the last start failed
TChild Start(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  gStartError = ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  return gStartError == 0 ? pid : 0;
}
void Kill(TChild child) { ::kill(child, SIGKILL); }
int Wait(TChild child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
std::string StartError() { return " (" + std::string(std::strerror(gStartError)) + ")"; }
const char* kCopyProgram = ZORMI_SAVE_COPY;
constexpr int kDefaultRounds = 300;
#endif

TEST(TwoCopies, ClosingTogetherNeitherFailsNorUndoesTheOthersKeys) {
  const char* wanted = std::getenv("ZORMI_TWO_COPIES_ROUNDS");
  const int rounds = wanted ? std::atoi(wanted) : kDefaultRounds;
  TempDir dir;
  const std::string path = dir.File("Zormi.ini"), go = dir.File("go");
  int failedSaves = 0, lostKeys = 0, roundsWithLoss = 0, mixed = 0;
  for (int round = 0; round < rounds; ++round) {
    WriteBytes(path, kBefore);
    fs::remove(go);
    std::vector<TChild> copies;
    for (int n : {1, 2}) {
      const std::string ready = dir.File("ready" + std::to_string(n));
      fs::remove(ready);
      copies.push_back(Start({kCopyProgram, path, std::to_string(n), ready, go}));
      ASSERT_TRUE(copies.back()) << "cannot start " << kCopyProgram << StartError();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(dir.File("ready1")) || !fs::exists(dir.File("ready2"))) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the copies did not start";
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    WriteBytes(go, "");
    int exits[2] = {Wait(copies[0]), Wait(copies[1])};
    for (int code : exits) {
      ASSERT_TRUE(code == 0 || code == 3) << "a copy ended with " << code;
      failedSaves += code == 3;
    }
    int lost = 0;
    std::map<int, int> from;  // copy number -> keys holding its value
    for (const TKey& k : kKeys) {
      const std::string value = GetPrivateProfileStringA(k.section, k.name, "<none>", 2048, path);
      bool someone = false;
      for (int n : {1, 2})
        if (value == ValueOf(n, k.name)) {
          // The styles are the same in both looks and tell neither.
          if (ValueOf(1, k.name) != ValueOf(2, k.name)) ++from[n];
          someone = true;
        }
      // A failed save stops part way, but the other's key is lost all the same when it went back.
      if (!someone && (exits[0] == 0 || exits[1] == 0)) ++lost;
    }
    EXPECT_EQ(GetPrivateProfileStringA("Other", "A", "", 2048, path), "1");
    lostKeys += lost;
    roundsWithLoss += lost > 0;
    mixed += from[1] > 0 && from[2] > 0;
  }
  std::printf(
      "two copies, %d rounds: %d failed saves, %d keys lost in %d rounds; %d files mixing both looks\n",
      rounds, failedSaves, lostKeys, roundsWithLoss, mixed);
  EXPECT_EQ(failedSaves, 0);
  EXPECT_EQ(lostKeys, 0);
  // The save that finishes last holds all of its keys.
  EXPECT_EQ(mixed, 0);
}

// Copies killed in the middle of their saves of a large file leave temporaries behind; the next save
// removes every one of them at once, however young.
TEST(TwoCopies, TheNextSaveRemovesWhatKilledSavesLeft) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini"), go = dir.File("go"), ready = dir.File("ready");
  WriteBytes(path, kBefore + std::string(200'000, ';') + "\r\n");
  WriteBytes(go, "");
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> afterMs(0, 60);
  for (int kill = 0; kill < 20; ++kill) {
    fs::remove(ready);
    const TChild copy = Start({kCopyProgram, path, "0", ready, go});
    ASSERT_TRUE(copy);
    while (!fs::exists(ready)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs(gen)));
    Kill(copy);
    Wait(copy);
  }
  ASSERT_TRUE(WritePrivateProfileStringA("Font", "Size", "14", path));
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Zormi.ini", "go", "ready"}));
  EXPECT_EQ(GetPrivateProfileStringA("Other", "A", "", 2048, path), "1");
}

}  // namespace
}  // namespace vcl::testing
