/*
 * Saves settings through the private-profile functions and checks what is left on a POSIX file
 * system after writes that succeed, fail, are cut short or must wait. Each test works in its own
 * TempDir; where the listing is compared as well as the content, a leftover temporary shows up as
 * an extra name. Umask, the file-size limit and the signal handler belong to the whole process, so
 * tests that change them also restore them. Giving files to other users needs root.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "OtherUser.h"
#include "PrivateProfile.h"
#include "TempDir.h"

namespace vcl::testing {
namespace {

namespace fs = std::filesystem;

// Keeps the set-id and sticky bits along with the permissions: 0100644 & 07777 gives 0644. If stat
// fails, the zeroed struct yields 0 beside the failed expectation.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(SafeFile, FailsWithoutCreatingAnything) {
  TempDir dir;
  WriteBytes(dir.File("file"), "x");
  fs::create_directory(dir.File("Zormi.ini"));
  WriteBytes(dir.File("Zormi.ini/inside"), "y");
  for (const std::string& path : {dir.File("file/Zormi.ini"), dir.File("missing/Zormi.ini"),
                                  dir.File("Zormi.ini"), dir.File("Zormi.ini/"), std::string()}) {
    EXPECT_FALSE(vcl::WritePrivateProfileStringA("Font", "Size", "14", path)) << path;
  }
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"file", "Zormi.ini"}));
  EXPECT_EQ(ReadBytes(dir.File("file")), "x");
  EXPECT_TRUE(fs::is_directory(dir.File("Zormi.ini")));
  EXPECT_EQ(ReadBytes(dir.File("Zormi.ini/inside")), "y");
}

TEST(SafeFile, LongestFileNameCanBeWritten) {
  TempDir dir;
  // 251 letters and the 4 of .ini fill the limit exactly, so a temporary that added even one
  // character to the whole name could not be created.
  const std::string path = dir.File(std::string(251, 'z') + ".ini");  // NAME_MAX is 255
  ASSERT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "14", path));
  EXPECT_EQ(ReadBytes(path), "[Font]\r\nSize=14\r\n");
  EXPECT_EQ(dir.Entries().size(), 1u);
}

TEST(SafeFile, FifoNeitherBlocksNorIsReplaced) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  // A plain blocking open of a FIFO for reading waits until a writer appears, and there is none
  // here, so the test would hang instead of getting the default 8.
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Font", "Size", "8", 2048, path), "8");
  EXPECT_FALSE(vcl::WritePrivateProfileStringA("Font", "Size", "14", path));
  EXPECT_TRUE(fs::is_fifo(path));
}

// With the file-size limit below the new file's size, the write runs into EFBIG part way, as on a full disk.
TEST(SafeFile, WriteCutShortLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  const std::string old = "[Font]\r\nName=" + std::string(5000, 'n') + "\r\n";
  WriteBytes(path, old);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Passing the limit raises SIGXFSZ, which by default ends the process; when it is ignored, write
  // reports EFBIG instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = vcl::WritePrivateProfileStringA("Font", "Size", "14", path);
  // The limit covers every file this process writes, so it is lifted before the checks and the
  // result waits in a variable.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"Zormi.ini"});
}

TEST(SafeFile, WritesThroughSymlinksToTheirFinalTarget) {
  TempDir dir;
  fs::create_directories(dir.Path() / "app");
  fs::create_directories(dir.Path() / "conf" / "real");
  WriteBytes(dir.File("conf/real/target.ini"), "[Font]\nSize=8\n");
  // app/Zormi.ini -> ../conf/hop.ini -> real/target.ini: both relative, each to its own link's directory.
  fs::create_symlink("../conf/hop.ini", dir.Path() / "app" / "Zormi.ini");
  fs::create_symlink("real/target.ini", dir.Path() / "conf" / "hop.ini");
  const std::string link = dir.File("app/Zormi.ini");

  ASSERT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "14", link));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "conf" / "hop.ini"));
  EXPECT_EQ(ReadBytes(dir.File("conf/real/target.ini")), "[Font]\nSize=14\n");
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Font", "Size", "", 2048, link), "14");
  EXPECT_EQ(fs::directory_iterator(dir.Path() / "conf" / "real")->path().filename(), "target.ini");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "conf" / "real"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "app"), fs::directory_iterator()), 1);
}

TEST(SafeFile, DanglingSymlinkCreatesItsTargetAndALoopFails) {
  TempDir dir;
  fs::create_symlink("target.ini", dir.Path() / "Zormi.ini");
  ASSERT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "14", dir.File("Zormi.ini")));
  EXPECT_TRUE(fs::is_symlink(dir.File("Zormi.ini")));
  EXPECT_EQ(ReadBytes(dir.File("target.ini")), "[Font]\r\nSize=14\r\n");

  // a.ini leads to b.ini and back, so no final target exists; the save has to give up rather than
  // follow the links forever.
  fs::create_symlink("b.ini", dir.Path() / "a.ini");
  fs::create_symlink("a.ini", dir.Path() / "b.ini");
  EXPECT_FALSE(vcl::WritePrivateProfileStringA("Font", "Size", "14", dir.File("a.ini")));
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Zormi.ini", "target.ini", "a.ini", "b.ini"}));
}

TEST(SafeFile, KeepsTheOldModeAndGivesANewFileTheUmaskDefault) {
  TempDir dir;
  // With mask 027 a new file asked for as 0666 becomes 0640. The mask would also turn 0604 into
  // 0600 and 04755 into 04750, so those two modes survive only if they are set explicitly.
  const mode_t savedMask = ::umask(027);
  // Root may replace a file that is read-only, as it may write it.
  for (mode_t mode : {0604, 0444, 04755}) {
    const std::string old = dir.File("old.ini");
    WriteBytes(old, "[Font]\n");
    ASSERT_EQ(::chmod(old.c_str(), mode), 0);
    EXPECT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "14", old)) << std::oct << mode;
    EXPECT_EQ(ModeOf(old), mode);
  }
  // Kept in a variable so the mask is restored before ASSERT_TRUE can leave the test.
  const bool newWritten = vcl::WritePrivateProfileStringA("Font", "Size", "14", dir.File("new.ini"));
  ::umask(savedMask);
  ASSERT_TRUE(newWritten);
  EXPECT_EQ(ModeOf(dir.File("new.ini")), 0640u);
}

TEST(SafeFile, KeepsTheOldOwnerAndGroup) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  WriteBytes(path, "[Font]\n");
  ASSERT_EQ(::chown(path.c_str(), 4242, 4343), 0);
  ASSERT_EQ(::chmod(path.c_str(), 02640), 0);
  ASSERT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "14", path));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(st.st_gid, 4343u);
  EXPECT_EQ(st.st_mode & 07777, 02640u);
  EXPECT_EQ(ReadBytes(path), "[Font]\nSize=14\r\n");
}

TEST(SafeFile, FileTheUserCouldNotOpenForWritingIsNotReplaced) {
  TempDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const std::string app = dir.File("app");
  fs::create_directory(app);
  ASSERT_EQ(::chown(app.c_str(), kUser, kUser), 0);  // the user may rename within it
  const std::string path = app + "/Zormi.ini";
  // The file's own owner and mode decide the outcome, though renaming over it would need only
  // write access to the folder, which kUser has. Root's file at 0644 lets kUser just read, so the
  // save must fail; at 0666 it may go ahead.
  struct TOwnerCase {
    uid_t owner;
    mode_t mode;
    bool written;
  };
  // clang-format off
  const TOwnerCase cases[] = {
      {kUser, 0444, false},
      {kUser, 0644, true},
      {0,     0644, false},
      {0,     0666, true},
  };
  // clang-format on
  for (const TOwnerCase& c : cases) {
    WriteBytes(path, "[Font]\nSize=8\n");
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const int status = RunAsUser([&] { return vcl::WritePrivateProfileStringA("Font", "Size", "14", path); });
    EXPECT_EQ(status, c.written ? 0 : 1) << "owner " << c.owner << " mode " << std::oct << c.mode;
    EXPECT_EQ(ReadBytes(path), c.written ? "[Font]\nSize=14\n" : "[Font]\nSize=8\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(app), fs::directory_iterator()), 1);
  }
}

TEST(SafeFile, RemovesTheTemporariesOfKilledSavesOnly) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  WriteBytes(path, "[Font]\n");
  // Names that are removed consist of a dot, the settings file's name, another dot and exactly six
  // letters or digits. bak has three characters, abc1234 seven, ab-123 a hyphen, and
  // .Other.ini.abcdef belongs to another file, so these stay.
  struct TLeftoverCase {
    const char* name;
    const char* bytes;  // nullptr: a directory
    bool kept;
  };
  // clang-format off
  const TLeftoverCase entries[] = {
      {".Zormi.ini.aB3xY9",  "[Font]\nSize=9\n", false},  // a save killed before its rename
      {".Zormi.ini.old000",  "",                 false},  // empty, and long past its creation
      {".Zormi.ini.new000",  "",                 true},   // empty: perhaps a save not yet locked
      {".Zormi.ini.locked",  "[Font]\n",         true},   // a save in progress holds it
      {".Zormi.ini.dir000",  nullptr,            true},
      {".Zormi.ini.bak",     "x",                true},
      {".Zormi.ini.abc1234", "x",                true},
      {".Zormi.ini.ab-123",  "x",                true},
      {".Other.ini.abcdef",  "x",                true},
  };
  // clang-format on
  std::set<std::string> kept{"Zormi.ini", ".Zormi.ini.link00"};
  for (const TLeftoverCase& e : entries) {
    if (e.bytes) {
      WriteBytes(dir.File(e.name), e.bytes);
    } else {
      fs::create_directory(dir.File(e.name));
    }
    if (e.kept) kept.insert(e.name);
  }
  fs::create_symlink("Zormi.ini", dir.File(".Zormi.ini.link00"));
  // old000 and new000 are both empty, so only the hour taken off here tells them apart; aB3xY9 is
  // as young as new000 but has content, and goes.
  const timespec longAgo[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.File(".Zormi.ini.old000").c_str(), longAgo, 0), 0);
  // flock belongs to the open file description, so the save's own open of this file meets the lock
  // even within one process. It holds until the close after the save.
  const int locked = ::open(dir.File(".Zormi.ini.locked").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(locked, LOCK_EX), 0);

  EXPECT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "14", path));
  ::close(locked);
  EXPECT_EQ(dir.Entries(), kept);
  EXPECT_EQ(ReadBytes(path), "[Font]\nSize=14\r\n");
}

// Another copy's save holds the folder's lock from its read to its rename: a save waits for it, and fails,
// changing nothing, when it is never freed.
TEST(SafeFile, ASaveWaitsForTheLockOfAnotherAndFailsWhenItStaysTaken) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  WriteBytes(path, "[Font]\r\nSize=8\r\n");
  const int other = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  std::atomic<bool> freed = false;
  std::thread saveEnds([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Set before the unlock, so a save that gets the lock afterwards is sure to see true. In the
    // other order the save could finish first.
    freed = true;
    ::flock(other, LOCK_UN);
  });
  EXPECT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "14", path));
  EXPECT_TRUE(freed);
  // Joined before the lock is taken again, or a late LOCK_UN from the thread could release it
  // under the second save.
  saveEnds.join();
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  // Nobody frees the lock this time, so the wait must end by itself; the value 15 would show in
  // the file if it were written.
  EXPECT_FALSE(vcl::WritePrivateProfileStringA("Font", "Size", "15", path));
  ::close(other);
  EXPECT_EQ(ReadBytes(path), "[Font]\r\nSize=14\r\n");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"Zormi.ini"});
}

// Every path of a directory 4078 to 4085 characters long leaves room for Zormi.ini but not for the
// temporary's longer name beside it.
TEST(SafeFile, DirectoryPathNearTheLimit) {
  TempDir dir;
  // PATH_MAX of 4096 counts the ending null, leaving 4095 characters. /Zormi.ini takes 10, and
  // 4085 + 10 = 4095 still fits; a name like .Zormi.ini.aB3xY9 with its slash takes 18, and 4078 +
  // 18 = 4096 does not.
  for (std::size_t length = 4078; length <= 4085; ++length) {
    std::string deep = dir.Path().string() + "/" + std::to_string(length);
    while (deep.size() + 1 < length) {
      std::size_t part = std::min<std::size_t>(200, length - deep.size() - 1);
      // With 202 characters to go, a slash and 200 letters would leave 1, enough for a slash but
      // no name. A part of 199 leaves 2, which the next round fills with a slash and one letter.
      if (length - deep.size() - 1 - part == 1) --part;  // leave no room too small for a name
      deep += "/" + std::string(part, 'd');
    }
    ASSERT_EQ(deep.size(), length);
    fs::create_directories(deep);
    const std::string path = deep + "/Zormi.ini";
    EXPECT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "14", path)) << length;
    EXPECT_TRUE(vcl::WritePrivateProfileStringA("Font", "Name", "Arial", path)) << length;
    EXPECT_EQ(vcl::GetPrivateProfileStringA("Font", "Size", "", 2048, path), "14") << length;
    EXPECT_EQ(std::distance(fs::directory_iterator(deep), fs::directory_iterator()), 1) << length;
  }
}

}  // namespace
}  // namespace vcl::testing
