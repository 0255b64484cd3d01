// A save killed at any moment leaves the settings file whole: each of the nine keys holds the
// value of one save or another, and every foreign line is still there, byte for byte. What killed
// saves leave behind goes with the next save, and never a temporary of a save still running.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "Settings.h"

namespace settings::testing {
namespace {

namespace fs = std::filesystem;

const std::string Foreign =
    "; kept by hand\r\n[Other]\r\nA=1\r\n\r\nodd line\r\n[Font]\r\nColor=0\r\nSize=8\r\nName=MS Sans "
    "Serif\r\n"
    "Bold=0\r\nItalic=0\r\nUnderline=0\r\nStrikeOut=0\r\n; between\r\n[Form]\r\nBkColor=-2147483633\r\n"
    "BlColor=-2147483633\r\n[Tail]\rcr only\rB = 2\n";

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Saves forever, each time with other values (from first on, which no other child uses), so any key
// may be caught old or new; after the first whole save it writes a byte to savedFd, when given.
[[noreturn]] void SaveForever(const std::string& path, int first = 1, int savedFd = -1) {
  vcl::TIniFile file(path);
  try {
    for (int n = first;; ++n) {
      vcl::TFont font;
      font.SetSize(n % 90 + 1);
      font.Color = n;
      font.SetName("Font " + std::to_string(n));
      if (n % 2) font.Style.Include(vcl::fsBold);
      settings::SaveSettings(file, font, n, -n);
      if (savedFd >= 0 && n == first) (void)!::write(savedFd, "s", 1);
    }
  } catch (const std::exception&) {
    ::_exit(1);  // a failed save; the parent sees an exit in place of its kill
  }
}

// The file with each of the nine keys' values blanked must be the foreign text, unchanged.
void ExpectWhole(const std::string& bytes) {
  static const std::regex value(
      R"(^(Color|Size|BkColor|BlColor)=-?[0-9]+(\r?)$|^(Bold|Italic|Underline|StrikeOut)=[01](\r?)$|^Name=(MS Sans Serif|Font [0-9]+)(\r?)$)");
  // Compare line by line (CR-only lines of [Tail] stay one chunk on both sides).
  std::istringstream got(bytes);
  std::istringstream want(Foreign);
  std::string g, w;
  int lines = 0;
  while (std::getline(want, w)) {
    ASSERT_TRUE(static_cast<bool>(std::getline(got, g))) << "file cut short after " << lines << " lines";
    ++lines;
    const auto eq = w.find('=');
    if (std::regex_match(w, value)) {
      EXPECT_TRUE(std::regex_match(g, value)) << "line " << lines << ": " << g;
      EXPECT_EQ(g.substr(0, eq + 1), w.substr(0, eq + 1)) << "line " << lines;
    } else {
      EXPECT_EQ(g, w) << "foreign line " << lines;
    }
  }
  EXPECT_FALSE(static_cast<bool>(std::getline(got, g))) << "extra line: " << g;
}

std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Saves in a child process for as long as the parent sleeps, then kills it. With afterASave the
// sleep starts once the child's first save is whole, so the kill lands among later saves however
// slowly a loaded machine runs the child.
void KillASave(const fs::path& ini, std::chrono::microseconds after, int first = 1, bool afterASave = false) {
  int saved[2] = {-1, -1};
  ASSERT_EQ(::pipe(saved), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(saved[0]);
    SaveForever(ini.string(), first, saved[1]);
  }
  ::close(saved[1]);
  char byte = 0;
  if (afterASave) (void)!::read(saved[0], &byte, 1);  // returns at once if the child has ended
  ::close(saved[0]);
  std::this_thread::sleep_for(after);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "a killed copy's save failed";
}

TEST(KillDuringSave, TheFileIsAlwaysWhole) {
  const fs::path dir = fs::temp_directory_path() / ("zormi-kill-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path ini = dir / "Zormi.ini";
  std::ofstream(ini, std::ios::binary) << Foreign;
  ExpectWhole(Slurp(ini));

  std::mt19937 gen(42);
  std::uniform_int_distribution<int> delayUs(0, 40000);
  int changed = 0;
  for (int round = 0; round < 150; ++round) {
    const std::string before = Slurp(ini);
    // Every other kill may land before the first save, or inside it; the rest land after one.
    KillASave(ini, std::chrono::microseconds(delayUs(gen)), 1 + round * 100'000, round % 2 == 1);
    if (HasFatalFailure()) break;
    const std::string after = Slurp(ini);
    ExpectWhole(after);
    if (HasFatalFailure() || HasNonfatalFailure()) break;
    changed += after != before;
  }
  EXPECT_GE(changed, 75) << "every kill that waits for a save must find the file changed";
  vcl::TIniFile file(ini.string());
  settings::SaveSettings(file, vcl::TFont(), 1, 2);
  EXPECT_EQ(Entries(dir), std::set<std::string>{"Zormi.ini"});
  fs::remove_all(dir);
}

// One copy of the program saves again and again while others are started and killed beside it: every
// one of its saves must succeed, though the killed ones' leftovers are cleared around it.
TEST(KillDuringSave, ASaveBesideKilledOnesAlwaysSucceeds) {
  const fs::path dir = fs::temp_directory_path() / ("zormi-live-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path ini = dir / "Zormi.ini";
  std::ofstream(ini, std::ios::binary) << Foreign;

  const pid_t steady = ::fork();
  ASSERT_GE(steady, 0);
  if (steady == 0) {
    vcl::TIniFile file(ini.string());
    try {
      for (int n = 0; n < 100; ++n) settings::SaveSettings(file, vcl::TFont(), n, n);
    } catch (const std::exception&) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> delayUs(0, 5000);
  int status = 0;
  for (int kills = 0; ::waitpid(steady, &status, WNOHANG) == 0; ++kills) {
    KillASave(ini, std::chrono::microseconds(delayUs(gen)));
    ASSERT_FALSE(HasFatalFailure());
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a save failed while others were killed beside it";
  ExpectWhole(Slurp(ini));
  vcl::TIniFile file(ini.string());
  settings::SaveSettings(file, vcl::TFont(), 1, 2);
  EXPECT_EQ(Entries(dir), std::set<std::string>{"Zormi.ini"});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace settings::testing
