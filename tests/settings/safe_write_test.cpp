/*
 * Exercises WritePrivateProfileStringA against the file system: bad paths, long names, FIFOs,
 * symlinks, permissions and a write that fails half way. Each test sets up its situation in a
 * TempDir, writes one key, then checks the return value together with what is left on disk,
 * including any extra entry. The file-size limit, the SIGXFSZ handler and the umask belong to the
 * whole process, so the tests that change them put them back before checking the outcome.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include "PrivateProfile.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Gives the permission, set-id and sticky bits without the file type. It follows symlinks, so for
// a link it reports the target's mode.
mode_t ModeOf(const std::string& path) {
  // Zeroed so that a failed stat, which is recorded but does not stop the function, returns 0 and
  // not garbage.
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(SafeWrite, FailsWithoutCreatingAnything) {
  TempDir dir;
  WriteBytes(dir.File("file"), "x");
  fs::create_directory(dir.File("Zormi.ini"));
  // With something inside, the directory also shows whether a failed write emptied or replaced it.
  WriteBytes(dir.File("Zormi.ini/inside"), "y");
  // In turn: a regular file used as a directory, a missing directory, a directory as the target,
  // the same with a trailing slash, and an empty path.
  for (const std::string& path : {dir.File("file/Zormi.ini"), dir.File("missing/Zormi.ini"),
                                  dir.File("Zormi.ini"), dir.File("Zormi.ini/"), std::string()}) {
    EXPECT_FALSE(vcl::WritePrivateProfileStringA("Font", "Size", "14", path)) << path;
  }
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"file", "Zormi.ini"}));
  EXPECT_EQ(ReadBytes(dir.File("file")), "x");
  EXPECT_TRUE(fs::is_directory(dir.File("Zormi.ini")));
  EXPECT_EQ(ReadBytes(dir.File("Zormi.ini/inside")), "y");
}

TEST(SafeWrite, LongestFileNameCanBeWritten) {
  TempDir dir;
  // 251 + 4 bytes is exactly the limit. A temporary name made by appending to this one would be
  // too long, and the write would fail.
  const std::string path = dir.File(std::string(251, 'z') + ".ini");  // NAME_MAX is 255
  ASSERT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "14", path));
  EXPECT_EQ(ReadBytes(path), "[Font]\r\nSize=14\r\n");
  EXPECT_EQ(dir.Entries().size(), 1u);
}

// Opening a FIFO in the ordinary blocking way waits for the other end, so a mistake here hangs the
// test instead of failing it. A rename over the path would put a regular file in the FIFO's place.
TEST(SafeWrite, FifoNeitherBlocksNorIsReplaced) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Font", "Size", "8", 2048, path), "8");
  EXPECT_FALSE(vcl::WritePrivateProfileStringA("Font", "Size", "14", path));
  EXPECT_TRUE(fs::is_fifo(path));
}

// With the file-size limit below the new file's size, the write runs into EFBIG part way, as on a full disk.
TEST(SafeWrite, WriteCutShortLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  // 5015 bytes, written before the limit is lowered; the new key adds 9 more, so the result cannot
  // fit in 4096.
  const std::string old = "[Font]\r\nName=" + std::string(5000, 'n') + "\r\n";
  WriteBytes(path, old);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ kills the process; ignored, it lets the write return EFBIG.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit goes down, so an unprivileged process can raise it again.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = vcl::WritePrivateProfileStringA("Font", "Size", "14", path);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"Zormi.ini"});
}

// Renaming a new file over the link would turn the link into a regular file and leave the target
// with its old size.
TEST(SafeWrite, WritesThroughSymlinksToTheirFinalTarget) {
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
  // A temporary file left in the target's directory would make this 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "conf" / "real"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "app"), fs::directory_iterator()), 1);
}

TEST(SafeWrite, DanglingSymlinkCreatesItsTargetAndALoopFails) {
  TempDir dir;
  fs::create_symlink("target.ini", dir.Path() / "Zormi.ini");
  ASSERT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "14", dir.File("Zormi.ini")));
  EXPECT_TRUE(fs::is_symlink(dir.File("Zormi.ini")));
  EXPECT_EQ(ReadBytes(dir.File("target.ini")), "[Font]\r\nSize=14\r\n");

  // Each link names the other, so following them has to give up at some point and report failure.
  fs::create_symlink("b.ini", dir.Path() / "a.ini");
  fs::create_symlink("a.ini", dir.Path() / "b.ini");
  EXPECT_FALSE(vcl::WritePrivateProfileStringA("Font", "Size", "14", dir.File("a.ini")));
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Zormi.ini", "target.ini", "a.ini", "b.ini"}));
}

TEST(SafeWrite, KeepsTheOldModeAndGivesANewFileTheUmaskDefault) {
  TempDir dir;
  const std::string old = dir.File("old.ini");
  WriteBytes(old, "[Font]\n");
  // Differs from what a new file gets under the mask below, 0666 without 027 being 0640. The mask
  // would also strip 0604 to 0600 if the mode were merely passed when creating a replacement.
  ASSERT_EQ(::chmod(old.c_str(), 0604), 0);
  const mode_t savedMask = ::umask(027);
  const bool oldWritten = vcl::WritePrivateProfileStringA("Font", "Size", "14", old);
  const bool newWritten = vcl::WritePrivateProfileStringA("Font", "Size", "14", dir.File("new.ini"));
  ::umask(savedMask);
  ASSERT_TRUE(oldWritten);
  ASSERT_TRUE(newWritten);
  EXPECT_EQ(ModeOf(old), 0604u);
  EXPECT_EQ(ModeOf(dir.File("new.ini")), 0640u);
}

}  // namespace
