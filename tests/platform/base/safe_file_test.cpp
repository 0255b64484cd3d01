#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/openat2.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <iterator>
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

// Makes every later call of the system call nr in this process fail with error, as a kernel without it
// (or a sandbox) would; false when the filter cannot be installed. For a child process only.
bool FailSystemCall(unsigned nr, unsigned error) {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, nr, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | error),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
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

// A rewritten file is never set-user-ID, set-group-ID, sticky or executable, and takes its read and
// write bits only from a file of the user's own: another user's choice (all may write) is not kept.
TEST(SafeFile, TakesOnlyTheReadAndWriteBitsOfAFileOfTheUsersOwn) {
  TempDir dir;
  const mode_t savedMask = ::umask(027);
  struct TModeCase {
    uid_t owner;
    mode_t mode, written;
  };
  // clang-format off
  const TModeCase cases[] = {
      {0,     0604,  0604},  // root may replace a file that is read-only, as it may write it
      {0,     0444,  0444},
      {0,     04755, 0644},
      {0,     02770, 0660},
      {0,     01666, 0666},
      {kUser, 0666,  0640},  // another user's: the default mode
      {kUser, 04777, 0640},
  };
  // clang-format on
  const std::string old = dir.File("old.ini");
  for (const TModeCase& c : cases) {
    WriteBytes(old, "[Font]\n");
    ASSERT_EQ(::chown(old.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(::chmod(old.c_str(), c.mode), 0);
    EXPECT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "14", old)) << std::oct << c.mode;
    EXPECT_EQ(ModeOf(old), c.written) << c.owner << " " << std::oct << c.mode;
  }
  const bool newWritten = vcl::WritePrivateProfileStringA("Font", "Size", "14", dir.File("new.ini"));
  ::umask(savedMask);
  ASSERT_TRUE(newWritten);
  EXPECT_EQ(ModeOf(dir.File("new.ini")), 0640u);
}

// The mode of a new file comes from the umask without setting it: a save that set it to 0 to read it
// would leave, for that moment, every other thread's new files open to all. Here umask itself fails
// (a save that called it would read a mask of all ones and write the file with no bits at all).
TEST(SafeFile, NewFileModeIsReadWithoutSettingTheUmask) {
  TempDir dir;
  const std::string path = dir.File("new.ini");
  const int status = RunAsUser(
      [&] {
        ::umask(027);
        if (!FailSystemCall(SYS_umask, EPERM)) return false;
        return vcl::WritePrivateProfileStringA("Font", "Size", "14", path);
      },
      0);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(ReadBytes(path), "[Font]\r\nSize=14\r\n");
}

TEST(SafeFile, KeepsTheOldOwnerAndGroup) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  WriteBytes(path, "[Font]\n");
  ASSERT_EQ(::chown(path.c_str(), 4242, 4343), 0);
  ASSERT_EQ(::chmod(path.c_str(), 02660), 0);
  const mode_t savedMask = ::umask(022);
  const bool written = vcl::WritePrivateProfileStringA("Font", "Size", "14", path);
  ::umask(savedMask);
  ASSERT_TRUE(written);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(st.st_gid, 4343u);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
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

// Runs body in a child process that holds the save lock of path (THeldSaveLock) until the returned pipe
// is closed, or until it is killed; returns once the lock is held. The child's pid in pid.
int HoldTheLockInAChild(const std::string& path, pid_t& pid, uid_t user = 0) {
  int held[2], release[2];
  EXPECT_EQ(::pipe(held), 0);
  EXPECT_EQ(::pipe(release), 0);
  pid = ::fork();
  if (pid == 0) {
    ::close(held[0]);
    ::close(release[1]);
    if (user != 0 && (::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0)) ::_exit(2);
    {
      const THeldSaveLock lock(path);
      (void)!::write(held[1], "h", 1);
      char byte = 0;
      (void)!::read(release[0], &byte, 1);
    }
    ::_exit(0);
  }
  ::close(held[1]);
  ::close(release[0]);
  char byte = 0;
  EXPECT_EQ(::read(held[0], &byte, 1), 1);
  ::close(held[0]);
  return release[1];
}

// Another copy's save holds the file's lock from its read to its rename: a save waits for it, and fails,
// changing nothing, when it is never freed.
TEST(SafeFile, ASaveWaitsForTheLockOfAnotherAndFailsWhenItStaysTaken) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  WriteBytes(path, "[Font]\r\nSize=8\r\n");
  pid_t other = 0;
  int release = HoldTheLockInAChild(path, other);
  std::atomic<bool> freed = false;
  std::thread saveEnds([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    freed = true;
    ::close(release);
  });
  EXPECT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "14", path));
  EXPECT_TRUE(freed);
  saveEnds.join();
  ::waitpid(other, nullptr, 0);
  release = HoldTheLockInAChild(path, other);
  EXPECT_FALSE(vcl::WritePrivateProfileStringA("Font", "Size", "15", path));
  ::close(release);
  ::waitpid(other, nullptr, 0);
  EXPECT_EQ(ReadBytes(path), "[Font]\r\nSize=14\r\n");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"Zormi.ini"});
}

// Whatever another user who may read the folder and the file holds (their flocks, open-file-description
// locks, a lock file's name), the player's saves go on; the lock's own file, while it is held, only the
// player can open, and once a save ends nothing of it is left.
TEST(SafeFile, NoOtherUserCanTakeOrHoldTheLock) {
  TempDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const std::string app = dir.File("app"), path = app + "/Zormi.ini", lock = app + "/.Zormi.ini.lock";
  fs::create_directory(app);
  ASSERT_EQ(::chmod(app.c_str(), 0755), 0);
  ASSERT_EQ(::chown(app.c_str(), kUser, kUser), 0);
  WriteBytes(path, "[Font]\r\nSize=8\r\n");
  ASSERT_EQ(::chown(path.c_str(), kUser, kUser), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);

  // The other user holds every lock it can take on what it can open, until told to stop.
  int ready[2], stop[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(stop), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    ::close(ready[0]);
    ::close(stop[1]);
    if (::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
        ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
      ::_exit(2);
    const int folder = ::open(app.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct flock whole {};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
    const bool holding = folder >= 0 && file >= 0 && ::flock(folder, LOCK_EX) == 0 &&
                         ::flock(file, LOCK_EX) == 0 && ::fcntl(file, F_OFD_SETLK, &whole) == 0;
    (void)!::write(ready[1], holding ? "y" : "n", 1);
    char byte = 0;
    (void)!::read(stop[0], &byte, 1);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(stop[0]);
  char holding = 0;
  ASSERT_EQ(::read(ready[0], &holding, 1), 1);
  EXPECT_EQ(holding, 'y');

  pid_t player = 0;
  const int release = HoldTheLockInAChild(path, player, kUser);
  struct stat st {};
  ASSERT_EQ(::lstat(lock.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_uid, kUser);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(RunAsUser([&] { return ::open(lock.c_str(), O_RDONLY) < 0 && errno == EACCES; }, kOtherUser), 0);
  ::close(release);
  ::waitpid(player, nullptr, 0);
  EXPECT_FALSE(fs::exists(lock));

  EXPECT_EQ(RunAsUser([&] {
              return vcl::WritePrivateProfileStringA("Font", "Size", "14", path) &&
                     vcl::WritePrivateProfileStringA("Font", "Name", "Arial", path);
            }),
            0);
  ::close(stop[1]);
  ::waitpid(other, nullptr, 0);
  EXPECT_EQ(ReadBytes(path), "[Font]\r\nSize=14\r\nName=Arial\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(app), fs::directory_iterator()), 1);
}

// A copy killed while it holds the lock keeps nothing: the kernel frees the lock, the next save has it at
// once, and what the killed copy left beside the file goes when the look is next read.
TEST(SafeFile, AKilledHolderKeepsNoLockAndLeavesNothingAfterTheNextStart) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  WriteBytes(path, "[Font]\r\nSize=8\r\n");
  const auto killAHolder = [&] {
    pid_t holder = 0;
    const int release = HoldTheLockInAChild(path, holder);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(release);
  };
  killAHolder();
  // Each copy of the program in a process of its own, which reads the look first.
  EXPECT_EQ(RunAsUser([&] { return vcl::WritePrivateProfileStringA("Font", "Size", "14", path); }, 0), 0);
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"Zormi.ini"});

  killAHolder();
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Zormi.ini", ".Zormi.ini.lock"}));
  // A new start of the program: the look read for the first time in a process.
  EXPECT_EQ(
      RunAsUser([&] { return vcl::GetPrivateProfileStringA("Font", "Size", "", 2048, path) == "14"; }, 0), 0);
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"Zormi.ini"});
}

// The folder is opened once, when the look is first read, and every later save goes into it: a folder
// renamed and replaced by a link while saves run (here by its own user, whom no rule about owners tells
// from a dotfile manager) never sends a save to where the link leads, and no save fails for it.
TEST(SafeFile, SavesGoIntoTheFolderOpenedAtTheFirstReadWhateverTakesItsPlace) {
  TempDir dir;
  const std::string game = dir.File("game"), away = dir.File("away"), docs = dir.File("docs");
  const std::string path = game + "/Zormi.ini";
  fs::create_directory(game);
  fs::create_directory(docs);
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Font", "Size", "8", 2048, path), "8");
  std::atomic<bool> stop = false;
  std::atomic<int> swaps = 0;
  const auto swap = [&] {
    return ::rename(game.c_str(), away.c_str()) == 0 && ::symlink(docs.c_str(), game.c_str()) == 0;
  };
  std::thread swapper([&] {
    while (!stop && swap()) {
      ++swaps;
      std::this_thread::yield();
      if (::unlink(game.c_str()) != 0 || ::rename(away.c_str(), game.c_str()) != 0) break;
    }
    swap();  // the link stays in place for the last save
  });
  int saves = 0, failed = 0;
  for (; saves < 100'000 && (saves < 200 || swaps < 50); ++saves)
    failed += !vcl::WritePrivateProfileStringA("Font", "Size", std::to_string(saves), path);
  stop = true;
  swapper.join();
  ASSERT_TRUE(fs::is_symlink(game));
  EXPECT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "last", path));
  EXPECT_EQ(failed, 0) << "of " << saves << " saves with " << swaps << " swaps";
  EXPECT_TRUE(fs::is_empty(docs));
  EXPECT_EQ(ReadBytes(away + "/Zormi.ini"), "[Font]\r\nSize=last\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(away), fs::directory_iterator()), 1);
}

// On a kernel without openat2 (here: one that says so for every call) every entry is opened by openat,
// under the same rules: links of the user's own followed from a folder of the user's own, and nothing
// written in a folder that others may write (the look goes to the user's copy).
TEST(SafeFile, WithoutOpenat2TheSameRulesHold) {
  TempDir dir;
  fs::create_directories(dir.Path() / "conf" / "real");
  fs::create_directory(dir.Path() / "open");
  ASSERT_EQ(::chmod(dir.File("open").c_str(), 01777), 0);
  fs::create_symlink("../conf/real/target.ini", dir.Path() / "conf" / "Zormi.ini");
  fs::create_directory_symlink(dir.Path() / "conf", dir.Path() / "open" / "link");
  const int status = RunAsUser(
      [&] {
        ::setenv("HOME", dir.File("home").c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        if (!FailSystemCall(SYS_openat2, ENOSYS)) return false;
        open_how how{};
        if (::syscall(SYS_openat2, AT_FDCWD, "/", &how, sizeof how) >= 0 || errno != ENOSYS) return false;
        return vcl::WritePrivateProfileStringA("Font", "Size", "14", dir.File("conf/Zormi.ini")) &&
               vcl::GetPrivateProfileStringA("Font", "Size", "", 2048, dir.File("conf/Zormi.ini")) == "14" &&
               vcl::WritePrivateProfileStringA("Font", "Size", "15", dir.File("open/Zormi.ini")) &&
               vcl::WritePrivateProfileStringA("Font", "Size", "16", dir.File("open/link/other.ini"));
      },
      0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(dir.File("conf/real/target.ini")), "[Font]\r\nSize=14\r\n");
  EXPECT_TRUE(fs::is_symlink(dir.File("conf/Zormi.ini")));
  EXPECT_FALSE(fs::exists(dir.File("open/Zormi.ini")));
  EXPECT_EQ(ReadBytes(dir.File("home/.config/zormi/Zormi.ini")), "[Font]\r\nSize=15\r\n");
  EXPECT_EQ(ReadBytes(dir.File("conf/other.ini")), "[Font]\r\nSize=16\r\n");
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
