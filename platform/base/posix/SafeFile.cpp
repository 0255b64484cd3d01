// The POSIX implementation of SafeFile.h and UserCopy.h (Linux: O_TMPFILE where the file system has it,
// openat2 where the kernel has it).
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/openat2.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "SafeFile.h"
#include "SafeFileTemps.h"
#include "UserCopy.h"

namespace vcl {
namespace {

// The folder of a system-wide install's per-user copies, in the user's configuration folder.
constexpr const char* kUserCopyFolder = "zormi";

class TFd {
 public:
  explicit TFd(int fd = -1) : fd_(fd) {}
  ~TFd() { Close(); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  TFd(TFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  TFd& operator=(TFd&& other) noexcept {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
    return *this;
  }
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  TFd Duplicate() const { return TFd(fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1); }

 private:
  int fd_;
};

bool gFlushed = true;  // SetSavesFlushed

bool Sync(int fd) { return !gFlushed || ::fsync(fd) == 0; }

// Makes the entries of the folder that dir (perhaps opened only as a path) names durable.
void SyncFolder(int dir) {
  const TFd readable(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable.Valid()) Sync(readable.Get());
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The whole of fd, a regular file open for reading, into result.
void ReadOpenFile(int fd, TFileContents& result) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  // One byte beyond the size lets the read that reports the end go without growing the buffer.
  result.Bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t have = 0;
  for (;;) {
    // The file may grow while it is read; keep going until read() reports its end.
    if (have == result.Bytes.size()) result.Bytes.resize(have + 4096);
    const ssize_t n = ::read(fd, result.Bytes.data() + have, result.Bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.Bytes.clear();
      return;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  result.Bytes.resize(have);
  result.Status = TFileContents::Ok;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name that opens an entry of the folder itself, not the folder or its parent.
bool IsEntryName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The process's umask, read where the kernel shows it (Linux 4.7 on): setting it to read it would leave
// the process without one for a moment, and a file that another thread creates then would get mode 0666.
mode_t CurrentUmask() {
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr)
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask & 0777);
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

mode_t DefaultMode() { return 0666 & ~CurrentUmask(); }

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// --- Whom a folder belongs to --------------------------------------------------------------------------

bool OwnedByUserOrRoot(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }

// Whether gid is the group of the user alone, as systems that give each user a group of their own make it
// (where a umask of 002 leaves the user's folders open to it): the user's primary group, named as the user,
// with no member listed but the user, and the primary group of no other account in /etc/passwd. Who else
// is in a group cannot always be known (network directories); any other group counts as others.
bool PrivateGroup(gid_t gid) {
  static std::mutex mutex;
  static std::map<std::pair<uid_t, gid_t>, bool> known;  // a child of a test may be another user
  const std::lock_guard<std::mutex> guard(mutex);
  const uid_t user = ::geteuid();
  if (const auto found = known.find({user, gid}); found != known.end()) return found->second;
  bool alone = false;
  const passwd* me = ::getpwuid(user);
  const std::string name = me != nullptr && me->pw_gid == gid && me->pw_name != nullptr ? me->pw_name : "";
  const group* entry = name.empty() ? nullptr : ::getgrgid(gid);
  if (entry != nullptr && entry->gr_name != nullptr && name == entry->gr_name) {
    alone = true;
    for (char** member = entry->gr_mem; member != nullptr && *member != nullptr; ++member)
      alone = alone && name == *member;
    FILE* accounts = alone ? std::fopen("/etc/passwd", "re") : nullptr;
    alone = accounts != nullptr;
    while (accounts != nullptr && alone) {
      const passwd* account = ::fgetpwent(accounts);
      if (account == nullptr) break;
      alone = account->pw_gid != gid || account->pw_uid == user;
    }
    if (accounts != nullptr) std::fclose(accounts);
  }
  return known[{user, gid}] = alone;
}

// Whether the folder dir has an access list beyond its mode: its group bits then stand for every named user
// and group it lets in too.
bool HasAccessList(int dir) {
  const TFd readable(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!readable.Valid()) return true;  // cannot tell: counted as having one
  const ssize_t size = ::fgetxattr(readable.Get(), "system.posix_acl_access", nullptr, 0);
  return size >= 0 || (errno != ENODATA && errno != ENOTSUP);
}

// Whether anyone but the owner may add, remove or rename entries of the folder dir: others may write it,
// or a group that is not the user's alone, or users and groups that an access list names.
bool OthersMayWrite(int dir, const struct stat& st) {
  if ((st.st_mode & S_IWOTH) != 0) return true;
  if ((st.st_mode & S_IWGRP) == 0) return false;
  return !PrivateGroup(st.st_gid) || HasAccessList(dir);
}

// A folder that a path may pass through: no one but the user and root can change what its entries are,
// or (sticky) rename or remove the entries that are theirs.
bool SafeOnTheWay(int dir, const struct stat& st) {
  return S_ISDIR(st.st_mode) && OwnedByUserOrRoot(st) &&
         ((st.st_mode & S_ISVTX) != 0 || !OthersMayWrite(dir, st));
}

// A folder whose entries only the user or root can have made: the user's own, or root's, that nobody
// else may write. Elsewhere anyone may have planted a link or a file.
bool TrustedFolder(int dir, const struct stat& st) {
  return S_ISDIR(st.st_mode) && OwnedByUserOrRoot(st) && !OthersMayWrite(dir, st);
}

// Whether a file met in a folder that is not trusted may be used: one of the user's own (or, to read,
// root's) with no other name that could be another file of the user's.
bool SafeInForeignFolder(const struct stat& st, bool toWrite) {
  return (st.st_uid == ::geteuid() || (!toWrite && st.st_uid == 0)) && st.st_nlink == 1;
}

// --- Opening one entry of a folder ----------------------------------------------------------------------

std::atomic<bool> gNoOpenat2 = false;  // the kernel has no openat2

// Opens name, one entry of dir, following no link on the way (a link as name itself: ELOOP, or with
// O_PATH | O_NOFOLLOW the link), through openat2 where the kernel has it.
int OpenIn(int dir, const std::string& name, int flags, mode_t mode = 0) {
  if (!IsEntryName(name)) {
    errno = EINVAL;
    return -1;
  }
  if (!gNoOpenat2.load(std::memory_order_relaxed)) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_NOFOLLOW);
    how.mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, dir, name.c_str(), &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    // An older kernel, or a sandbox that forbids the call: openat says the same for one entry.
    if (errno != ENOSYS && errno != EPERM && errno != E2BIG) return -1;
    if (errno == ENOSYS) gNoOpenat2 = true;
  }
  return ::openat(dir, name.c_str(), flags | O_NOFOLLOW, mode);
}

// The target of the link that fd (opened with O_PATH | O_NOFOLLOW) is; empty when it cannot be read.
std::string LinkTarget(int fd) {
  std::string target(PATH_MAX, '\0');
  const ssize_t n = ::readlinkat(fd, "", target.data(), target.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return {};
  target.resize(static_cast<std::size_t>(n));
  return target;
}

// --- Walking a path -------------------------------------------------------------------------------------

// How many links one walk follows before it gives up, as the kernel does.
constexpr int kMaxLinks = 40;

struct TFolder {
  enum TFound {
    Yes,         // Fd is the folder
    Missing,     // some folder on the way does not exist
    Refused,     // a folder or link on the way belongs to another user, or others may change it
    NotAFolder,  // a file is in the way
    Failed,      // anything else (too many links, an error)
  } Found = Failed;
  TFd Fd;             // O_PATH
  struct stat St {};  // Fd's, when Yes
};

// Splits path into its names, onto todo so that the first name is last (the next to walk).
void PushNames(std::string_view path, std::vector<std::string>& todo) {
  std::vector<std::string> names;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    if (!name.empty() && name != ".") names.emplace_back(name);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  todo.insert(todo.end(), names.rbegin(), names.rend());
}

// Opens the folder that path names one name at a time, from / (or, for a relative path, from start, a
// folder already walked to; without one from the working folder). Every folder on the way must be
// SafeOnTheWay, and a link is followed only when it is the user's or root's; the folder reached is
// returned whoever it belongs to, for the caller to judge. With create, missing folders are made (0700).
TFolder WalkFolder(const std::string& path, int start = -1, bool create = false, int* links = nullptr) {
  TFolder result;
  int ownLinks = 0;
  int& followed = links != nullptr ? *links : ownLinks;
  std::vector<std::string> todo;
  TFd cur;
  struct stat st {};
  const auto fromRoot = [&] {
    cur = TFd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    return cur.Valid() && ::fstat(cur.Get(), &st) == 0 && SafeOnTheWay(cur.Get(), st);
  };
  if (path.starts_with('/') || start < 0) {
    if (!fromRoot()) {
      result.Found = TFolder::Refused;
      return result;
    }
    if (!path.starts_with('/')) {
      char here[PATH_MAX];
      if (::getcwd(here, sizeof here) == nullptr || here[0] != '/') return result;
      PushNames(path, todo);
      PushNames(here, todo);
    } else {
      PushNames(path, todo);
    }
  } else {
    cur = TFd(::fcntl(start, F_DUPFD_CLOEXEC, 0));
    if (!cur.Valid() || ::fstat(cur.Get(), &st) != 0) return result;
    PushNames(path, todo);
  }
  while (!todo.empty()) {
    const std::string name = std::move(todo.back());
    todo.pop_back();
    // The parent of a folder that was walked to is one that was walked through, or checked here.
    TFd next(name == ".." ? ::openat(cur.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC)
                          : OpenIn(cur.Get(), name, O_PATH | O_CLOEXEC));
    if (!next.Valid() && errno == ENOENT && create) {
      if (::mkdirat(cur.Get(), name.c_str(), 0700) != 0 && errno != EEXIST) return result;
      next = TFd(OpenIn(cur.Get(), name, O_PATH | O_CLOEXEC));
    }
    if (!next.Valid()) {
      if (errno == ENOENT) result.Found = TFolder::Missing;
      if (errno == ENOTDIR) result.Found = TFolder::NotAFolder;
      return result;
    }
    if (::fstat(next.Get(), &st) != 0) return result;
    if (S_ISLNK(st.st_mode)) {
      // Only a link that the user or root made is followed, from the folder it is in.
      if (!OwnedByUserOrRoot(st)) {
        result.Found = TFolder::Refused;
        return result;
      }
      const std::string target = LinkTarget(next.Get());
      if (target.empty() || ++followed > kMaxLinks) return result;
      PushNames(target, todo);
      if (target.starts_with('/') && !fromRoot()) {
        result.Found = TFolder::Refused;
        return result;
      }
      continue;
    }
    if (!S_ISDIR(st.st_mode)) {
      result.Found = TFolder::NotAFolder;
      return result;
    }
    // The folder reached is the caller's to judge; those it is reached through must be safe.
    if (!todo.empty() && !SafeOnTheWay(next.Get(), st)) {
      result.Found = TFolder::Refused;
      return result;
    }
    cur = std::move(next);
  }
  result.Found = TFolder::Yes;
  result.Fd = std::move(cur);
  result.St = st;
  return result;
}

// Where a link in dir called name leads: the folder of its target (walked as WalkFolder does, from dir
// when the target is relative) in folder, the target's name in the return value; empty when there is
// no such place.
std::string FollowLink(int dir, const std::string& name, TFolder& folder, int& links) {
  const TFd link(OpenIn(dir, name, O_PATH | O_CLOEXEC));
  struct stat st {};
  folder = TFolder();
  if (!link.Valid() || ::fstat(link.Get(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
  if (!OwnedByUserOrRoot(st)) {
    folder.Found = TFolder::Refused;
    return {};
  }
  const std::string target = LinkTarget(link.Get());
  if (target.empty() || ++links > kMaxLinks) return {};
  const std::string targetName = BaseName(target);
  if (!IsEntryName(targetName)) return {};
  const std::string targetFolder = target.find('/') == std::string::npos ? "." : DirectoryOf(target);
  folder = WalkFolder(targetFolder, dir, false, &links);
  return folder.Found == TFolder::Yes ? targetName : std::string();
}

// --- The folders of this run -----------------------------------------------------------------------------

// The folder of each settings file that FindUserCopy has decided about, opened then and kept for the run:
// every later read and save of the file goes through it.
std::mutex gPinnedMutex;
std::map<std::string, TFd> gPinned;

void Pin(const std::string& path, const TFd& dir) {
  const std::lock_guard<std::mutex> guard(gPinnedMutex);
  gPinned.insert_or_assign(path, dir.Duplicate());
}

// The folder of path: the one kept for it, or one walked to now.
TFolder FolderOf(const std::string& path) {
  {
    const std::lock_guard<std::mutex> guard(gPinnedMutex);
    if (const auto pinned = gPinned.find(path); pinned != gPinned.end()) {
      TFolder folder;
      folder.Fd = pinned->second.Duplicate();
      if (folder.Fd.Valid() && ::fstat(folder.Fd.Get(), &folder.St) == 0) folder.Found = TFolder::Yes;
      return folder;
    }
  }
  return WalkFolder(DirectoryOf(path));
}

// --- Temporaries ---------------------------------------------------------------------------------------

std::string RandomTempName(const std::string& prefix) {
  unsigned char random[kTempSuffix] = {};
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // Only uniqueness matters, which O_EXCL and the retries give; any varying bits will do.
    for (std::size_t i = 0; i < kTempSuffix; ++i)
      random[i] = static_cast<unsigned char>((::getpid() >> i) ^ (std::time(nullptr) >> (3 * i)) ^ i);
  }
  return TempName<char>(prefix, random);
}

// A save's temporary file, locked for as long as it is open so that a later save's clean-up can tell a
// live save's temporary from a leftover of a killed one.
struct TTemp {
  TFd Fd;
  std::string Name;  // empty while the file has no name (O_TMPFILE)
};

// An unnamed temporary (O_TMPFILE) when unnamed and the file system has them, else a named one.
TTemp CreateTemp(int dir, const std::string& prefix, bool unnamed) {
  TTemp temp;
  // With no name until it is complete, a save killed while writing leaves nothing behind.
  if (unnamed) temp.Fd = TFd(::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  for (int attempt = 0; !temp.Fd.Valid() && attempt < 100; ++attempt) {
    temp.Name = RandomTempName(prefix);
    temp.Fd = TFd(OpenIn(dir, temp.Name, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
    if (!temp.Fd.Valid() && errno != EEXIST) break;
  }
  if (!temp.Fd.Valid()) temp.Name.clear();
  // Cannot fail on a local file system; without the lock only the clean-up's age rule protects the file.
  if (temp.Fd.Valid()) ::flock(temp.Fd.Get(), LOCK_EX);
  return temp;
}

// Gives the unnamed temporary a name in dir.
bool NameTemp(TTemp& temp, int dir, const std::string& prefix) {
  const std::string self = "/proc/self/fd/" + std::to_string(temp.Fd.Get());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = RandomTempName(prefix);
    // Through /proc for everyone; with an empty path only with CAP_DAC_READ_SEARCH, but without /proc.
    int rc = ::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW);
    if (rc != 0 && errno != EEXIST) rc = ::linkat(temp.Fd.Get(), "", dir, name.c_str(), AT_EMPTY_PATH);
    if (rc == 0) {
      temp.Name = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// The old file's owner and group for the new one: as root both, as its owner the group where the user is
// in it; a failure leaves the saving user's, as a new file would have.
void KeepOwner(int fd, const struct stat& old) {
  [[maybe_unused]] const bool kept =
      ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// How long a temporary that a running save may not hold yet is left alone.
constexpr std::uint64_t kTempYoungSeconds = 60;

// Whether a temporary is a leftover of a killed save: no running save holds it (held: one does), and it is
// not a young one that a running save may have made and not taken hold of yet (mayBeUnheld).
bool IsLeftover(bool held, bool mayBeUnheld, std::uint64_t ageSeconds) {
  return !held && (!mayBeUnheld || ageSeconds >= kTempYoungSeconds);
}

// Removes the temporaries of this file that saves killed before their rename left behind. A live save
// holds the lock of its temporary until the temporary has become the file, so a lock that can be taken
// belongs to no running save.
void RemoveLeftovers(int dir, const std::string& prefix) {
  const int scanFd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (scanFd < 0) return;
  DIR* const scan = ::fdopendir(scanFd);
  if (scan == nullptr) {
    ::close(scanFd);
    return;
  }
  while (const dirent* entry = ::readdir(scan)) {
    if (!IsTempName<char>(entry->d_name, prefix)) continue;
    const TFd fd(OpenIn(dir, entry->d_name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const bool held = ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0;
    // Only where there is no O_TMPFILE, a save creates its temporary and locks it a moment later, before
    // it writes anything: an empty one may be in that moment.
    const std::time_t clock = std::time(nullptr);
    const std::uint64_t age = clock > st.st_mtime ? static_cast<std::uint64_t>(clock - st.st_mtime) : 0;
    if (!IsLeftover(held, st.st_size == 0, age)) continue;
    // The name may have been renamed over the file since it was opened, and taken again since.
    struct stat now {};
    if (::fstatat(dir, entry->d_name, &now, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(now, st)) continue;
    ::unlinkat(dir, entry->d_name, 0);
  }
  ::closedir(scan);
}

// --- The save lock ---------------------------------------------------------------------------------------

// How long a save waits for another copy's save of the same file before it fails.
constexpr int kLockMilliseconds = 3000;

// The lock of a file's saves is the flock of a file beside it that only the user (and root) can open: it
// is made 0600 in a folder no one else may write, so no other user can take or hold it; the kernel frees
// it with a killed holder, and its holder removes it as it lets go, so nothing stays once the saves end.
std::string LockName(const std::string& name) { return TempPrefix<char>(name) + "lock"; }

// One step of the wait for a lock: short at first, then longer.
void Pause(int& waited) {
  const int step = waited < 20 ? 1 : 10;
  const timespec pause{0, step * 1'000'000L};
  ::nanosleep(&pause, nullptr);
  waited += step;
}

// Takes the lock of the saves of name in dir, waiting up to kLockMilliseconds for another copy to free
// it (not at all without wait). Its open file in lock; false with nothing held when it cannot be had.
bool TakeLock(int dir, const std::string& name, TFd& lock, bool wait = true) {
  const std::string lockName = LockName(name);
  for (int waited = 0, tries = 0; tries < 100'000; ++tries) {
    TFd fd(OpenIn(dir, lockName, O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat st {
    }, named{};
    if (!fd.Valid()) {
      // One that another save made a moment ago under a strict umask, before it set the mode.
      const bool made = errno == EACCES && ::fstatat(dir, lockName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      if (!made || !wait || waited >= kLockMilliseconds) return false;
      Pause(waited);
      continue;
    }
    if (::fstat(fd.Get(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1 || (st.st_mode & 077) != 0) {
      // Not one that a save made: only the user or root can have put it here, and others may hold it.
      if (::fstatat(dir, lockName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, st) &&
          ::unlinkat(dir, lockName.c_str(), 0) != 0)
        return false;
      continue;
    }
    if ((st.st_mode & 0777) != 0600) ::fchmod(fd.Get(), 0600);
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      // A file system without locks: the save goes on, as it would with no other copy.
      if (errno != EWOULDBLOCK) {
        lock = std::move(fd);
        return true;
      }
      if (!wait || waited >= kLockMilliseconds) return false;
      Pause(waited);
      continue;
    }
    // The holder before removed its file as it let go: the lock is the file that has the name.
    if (::fstatat(dir, lockName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, st)) {
      lock = std::move(fd);
      return true;
    }
  }
  return false;
}

// Lets go of the lock that TakeLock gave: its file goes first, so that no one takes the lock of a file
// that has no name.
void ReleaseLock(int dir, const std::string& name, TFd& lock) {
  struct stat st {
  }, named{};
  const std::string lockName = LockName(name);
  if (::fstat(lock.Get(), &st) == 0 && ::fstatat(dir, lockName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameFile(st, named))
    ::unlinkat(dir, lockName.c_str(), 0);
  lock.Close();
}

// The locks that this process holds across several saves (THeldSaveLock), by the folder's device and
// inode and the file's name: the folder, the lock's file and how many holders each has.
struct THeldLock {
  TFd Dir;
  TFd Lock;
  int Holders = 0;
};
using TLockKey = std::tuple<std::uint64_t, std::uint64_t, std::string>;
std::mutex gHeldMutex;
std::map<TLockKey, THeldLock> gHeld;

TLockKey KeyOf(const struct stat& folder, const std::string& name) {
  return {static_cast<std::uint64_t>(folder.st_dev), static_cast<std::uint64_t>(folder.st_ino), name};
}

// Holds the lock of one save, from its read to its rename, so that no save replaces the file from a
// read older than another copy's finished save; at once when this process holds it already.
class TSaveLock {
 public:
  TSaveLock(int dir, std::string name) : dir_(dir), name_(std::move(name)) {}
  ~TSaveLock() {
    if (lock_.Valid()) ReleaseLock(dir_, name_, lock_);
  }
  TSaveLock(const TSaveLock&) = delete;
  TSaveLock& operator=(const TSaveLock&) = delete;

  bool Take() {
    struct stat st {};
    if (::fstat(dir_, &st) == 0) {
      const std::lock_guard<std::mutex> guard(gHeldMutex);
      if (gHeld.contains(KeyOf(st, name_))) return true;
    }
    return TakeLock(dir_, name_, lock_);
  }

 private:
  int dir_;
  std::string name_;
  TFd lock_;
};

// Removes what killed copies left of the file's saves in dir, a folder no one else may write: the lock's
// file that no one holds, and the temporaries.
void RemoveWhatKilledSavesLeft(int dir, const std::string& name) {
  struct stat st {};
  TFd lock;
  if (::fstatat(dir, LockName(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      TakeLock(dir, name, lock, false))
    ReleaseLock(dir, name, lock);
  RemoveLeftovers(dir, TempPrefix<char>(name));
}

// --- Reading and rewriting -------------------------------------------------------------------------------

// Reads name in dir; in a trusted folder a link is followed under WalkFolder's rules, elsewhere none is
// and only a file of the user's or root's with a single name is read.
TFileContents ReadIn(int dir, bool trusted, const std::string& name, int links = 0) {
  TFileContents result;
  const TFd fd(OpenIn(dir, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Valid()) {
    if (errno == ENOENT) {
      result.Status = TFileContents::Missing;
    } else if (errno == ELOOP && trusted) {
      TFolder target;
      const std::string targetName = FollowLink(dir, name, target, links);
      if (!targetName.empty())
        return ReadIn(target.Fd.Get(), TrustedFolder(target.Fd.Get(), target.St), targetName, links);
      if (target.Found == TFolder::Missing) result.Status = TFileContents::Missing;
    }
    return result;
  }
  struct stat st {};
  if (!trusted && (::fstat(fd.Get(), &st) != 0 || !SafeInForeignFolder(st, false))) return result;
  ReadOpenFile(fd.Get(), result);
  return result;
}

struct TRewriteRules {
  mode_t newMode;            // of a new file
  bool fixedMode = false;    // the file is always written newMode
  bool ownFileOnly = false;  // the old file must be the user's, with a single link
};

// Replaces name in dir with edit(its contents), under the file's save lock. No link is followed.
bool RewriteIn(int dir, const std::string& name, const TEdit& edit, const TRewriteRules& rules) {
  if (!IsEntryName(name)) return false;
  TSaveLock lock(dir, name);
  if (!lock.Take()) return false;
  TFileContents old;
  struct stat oldStat {};
  {
    const TFd in(OpenIn(dir, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.Valid()) {
      // A file that cannot be read is not replaced: its contents would be lost.
      ReadOpenFile(in.Get(), old);
      if (old.Status != TFileContents::Ok || ::fstat(in.Get(), &oldStat) != 0) return false;
      if (rules.ownFileOnly && !SafeInForeignFolder(oldStat, true)) return false;
      // The rename needs only the directory; the platform refuses a file that the user could not open for
      // writing (root can open any).
      if (::faccessat(dir, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) return false;
    } else if (errno == ENOENT) {
      old.Status = TFileContents::Missing;
    } else {
      return false;
    }
  }
  const bool existed = old.Status == TFileContents::Ok;
  const std::string bytes = edit(old);

  const std::string prefix = TempPrefix<char>(name);
  // Only reading and writing, and only as a file of the user's own had them: a mode that another user
  // chose (all may write, set-user-ID) never becomes the mode of a file of this user's.
  const bool ownOld = existed && oldStat.st_uid == ::geteuid();
  const mode_t mode = ownOld && !rules.fixedMode ? oldStat.st_mode & 0666 : rules.newMode;
  TTemp temp;
  for (bool unnamed : {true, false}) {
    temp = CreateTemp(dir, prefix, unnamed);
    if (!temp.Fd.Valid()) return false;
    if (existed) KeepOwner(temp.Fd.Get(), oldStat);
    if (!WriteAll(temp.Fd.Get(), bytes) || ::fchmod(temp.Fd.Get(), mode) != 0 || !Sync(temp.Fd.Get())) {
      if (!temp.Name.empty()) ::unlinkat(dir, temp.Name.c_str(), 0);
      return false;
    }
    // An unnamed file that cannot be linked in (no /proc) is written again under a name.
    if (!temp.Name.empty() || NameTemp(temp, dir, prefix)) break;
  }
  if (::renameat(dir, temp.Name.c_str(), dir, name.c_str()) != 0) {
    ::unlinkat(dir, temp.Name.c_str(), 0);
    return false;
  }
  temp.Fd.Close();  // the lock goes only now that the temporary's name is gone
  // Makes the rename itself durable; a failure here cannot undo the replacement, so it is not reported.
  SyncFolder(dir);
  RemoveLeftovers(dir, prefix);
  return true;
}

// Where a save of name in dir lands: name itself, or where the links it is lead. Only a folder no one
// else may write is written in, and a link is followed only from one. Empty when there is nowhere.
std::string WritePlace(TFolder& folder, std::string name) {
  for (int links = 0;;) {
    if (folder.Found != TFolder::Yes || !TrustedFolder(folder.Fd.Get(), folder.St) || !IsEntryName(name))
      return {};
    struct stat st {};
    if (::fstatat(folder.Fd.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
      return name;
    TFolder target;
    name = FollowLink(folder.Fd.Get(), name, target, links);
    folder = std::move(target);
  }
}

// The user's configuration folder: $XDG_CONFIG_HOME when it is absolute, else ~/.config; empty when
// there is no home either.
std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  std::string base = home != nullptr && home[0] == '/' ? home : "";
  if (base.empty()) {
    const passwd* entry = ::getpwuid(::geteuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/') return {};
    base = entry->pw_dir;
  }
  return base + "/.config";
}

// Whether the folder st describes is systemFolder itself (reached by any path).
bool IsSystemFolder(const struct stat& st, const std::string& systemFolder) {
  struct stat system {};
  return !systemFolder.empty() && ::stat(systemFolder.c_str(), &system) == 0 && SameFile(system, st);
}

// The administrator's defaults for the settings file called name: zormi/name in the first of the
// configuration folders that has it; empty when none has.
std::string AdministratorsFile(const std::string& name) {
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  std::vector<std::string> folders;
  for (std::string_view rest = dirs != nullptr ? dirs : ""; !rest.empty();) {
    const auto colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    // As for XDG_CONFIG_HOME, a relative folder is no configuration folder.
    if (!folder.empty() && folder.front() == '/') folders.emplace_back(folder);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  if (folders.empty()) folders.emplace_back("/etc/xdg");
  for (std::string& file : folders) {
    file.append("/").append(kUserCopyFolder).append("/").append(name);
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) return file;
  }
  return {};
}

// A copy lives only in a folder of the user's own that no one else may write, reached through folders
// and links of the user's or root's only, so nobody else can have planted links or files in it.
bool CopyFolder(const TFolder& folder) {
  return folder.Found == TFolder::Yes && TrustedFolder(folder.Fd.Get(), folder.St) &&
         folder.St.st_uid == ::geteuid();
}

}  // namespace

void SetSavesFlushed(bool flushed) { gFlushed = flushed; }

THeldSaveLock::THeldSaveLock(const std::string& path) {
  TFolder folder = FolderOf(path);
  const std::string name = WritePlace(folder, BaseName(path));
  if (name.empty()) return;
  const TLockKey key = KeyOf(folder.St, name);
  const std::lock_guard<std::mutex> guard(gHeldMutex);
  if (const auto held = gHeld.find(key); held != gHeld.end()) {
    ++held->second.Holders;
  } else {
    TFd lock;
    if (!TakeLock(folder.Fd.Get(), name, lock)) return;
    gHeld.emplace(key, THeldLock{std::move(folder.Fd), std::move(lock), 1});
  }
  dev_ = std::get<0>(key);
  ino_ = std::get<1>(key);
  name_ = name;
  held_ = true;
}

THeldSaveLock::~THeldSaveLock() {
  if (!held_) return;
  const std::lock_guard<std::mutex> guard(gHeldMutex);
  const auto held = gHeld.find({dev_, ino_, name_});
  if (held == gHeld.end() || --held->second.Holders > 0) return;
  ReleaseLock(held->second.Dir.Get(), name_, held->second.Lock);
  gHeld.erase(held);
}

TFileContents ReadWholeFile(const std::string& path) {
  TFileContents result;
  const std::string name = BaseName(path);
  if (!IsEntryName(name)) return result;
  TFolder folder = FolderOf(path);
  if (folder.Found == TFolder::Yes)
    return ReadIn(folder.Fd.Get(), TrustedFolder(folder.Fd.Get(), folder.St), name);
  if (folder.Found == TFolder::Refused) {
    // Reached through folders that others may change: opened as the kernel finds it, and read as a
    // folder that is not trusted, following nothing.
    const TFd dir(::open(DirectoryOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid()) return ReadIn(dir.Get(), false, name);
    if (errno == ENOENT) result.Status = TFileContents::Missing;
    return result;
  }
  if (folder.Found == TFolder::Missing) result.Status = TFileContents::Missing;
  return result;
}

bool RewriteWholeFile(const std::string& path, const TEdit& edit) {
  TFolder folder = FolderOf(path);
  const std::string name = WritePlace(folder, BaseName(path));
  return !name.empty() && RewriteIn(folder.Fd.Get(), name, edit, {DefaultMode()});
}

TUserCopy FindUserCopy(const std::string& path, const std::string& systemFolder) {
  TUserCopy copy;
  copy.Seed = path;
  const std::string name = BaseName(path);
  TFolder folder = WalkFolder(DirectoryOf(path));
  // No folder, or a file in its way: no copy, and a write will fail.
  if (folder.Found != TFolder::Yes && folder.Found != TFolder::Refused) return copy;
  if (folder.Found == TFolder::Yes) Pin(path, folder.Fd);
  // Every user of a system install has a copy, and so has a user of a folder that anyone but the user may
  // write or that is reached through such a folder or another user's link, whether this one may write it
  // or not: there, anyone may have planted links or files, or may swap the folder. A folder of the user's
  // own that is read-only stays an error.
  const bool system = folder.Found == TFolder::Yes && IsSystemFolder(folder.St, systemFolder);
  if (!system && CopyFolder(folder)) {
    // The look is read for the first time: what killed copies left goes now, not at the next save.
    RemoveWhatKilledSavesLeft(folder.Fd.Get(), name);
    return copy;
  }
  copy.Due = true;
  copy.Path = UserCopyLocation(name);
  if (system) copy.Seed = AdministratorsFile(name);
  if (!copy.Path.empty()) {
    const TFolder own = WalkFolder(DirectoryOf(copy.Path));
    if (CopyFolder(own)) RemoveWhatKilledSavesLeft(own.Fd.Get(), BaseName(copy.Path));
  }
  return copy;
}

#ifndef ZORMI_SYSTEM_FOLDER
#define ZORMI_SYSTEM_FOLDER ""  // a portable build: no folder is a system install's
#endif
TUserCopy FindUserCopy(const std::string& path) { return FindUserCopy(path, ZORMI_SYSTEM_FOLDER); }

std::string UserCopyLocation(const std::string& name) {
  const std::string config = ConfigHome();
  if (config.empty() || name.empty()) return {};
  return config + "/" + kUserCopyFolder + "/" + name;
}

TFileContents ReadUserCopy(const std::string& copy) {
  TFileContents result;
  const TFolder folder = WalkFolder(DirectoryOf(copy));
  // No folder, a file in its way, or a way that others may change: there is no copy to read, and a
  // write will fail.
  if (folder.Found == TFolder::Missing || folder.Found == TFolder::NotAFolder ||
      folder.Found == TFolder::Refused) {
    result.Status = TFileContents::Missing;
    return result;
  }
  if (!CopyFolder(folder)) return result;
  const TFd fd(OpenIn(folder.Fd.Get(), BaseName(copy), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Valid()) {
    if (errno == ENOENT) result.Status = TFileContents::Missing;
    return result;
  }
  // Another user's file, or a second name of one, is no copy of this user's look.
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || !SafeInForeignFolder(st, true)) return result;
  ReadOpenFile(fd.Get(), result);
  return result;
}

bool RewriteUserCopy(const std::string& copy, const TEdit& edit) {
  const TFolder folder = WalkFolder(DirectoryOf(copy), -1, true);
  if (!CopyFolder(folder)) return false;
  return RewriteIn(folder.Fd.Get(), BaseName(copy), edit, {0600, true, true});
}

}  // namespace vcl
