// The POSIX implementation of SafeFile.h and UserCopy.h (Linux: O_TMPFILE where the file system has it).
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <string_view>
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
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool gFlushed = true;  // SetSavesFlushed

bool Sync(int fd) { return !gFlushed || ::fsync(fd) == 0; }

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

mode_t DefaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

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
    temp.Fd = TFd(::openat(dir, temp.Name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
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
    const TFd fd(::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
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
    if (::fstatat(dir, entry->d_name, &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_ino != st.st_ino ||
        now.st_dev != st.st_dev)
      continue;
    ::unlinkat(dir, entry->d_name, 0);
  }
  ::closedir(scan);
}

// How long a save waits for another copy's save of a file in the same folder before it fails.
constexpr int kLockMilliseconds = 3000;

// Takes the flock of fd, waiting up to kLockMilliseconds for another process to free it. True also
// where there is no lock to take: a folder opened only by path (one the user may write but not list) or
// a file system without locks.
bool TakeFlock(int fd, bool& held) {
  held = false;
  for (int waited = 0;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return held = true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    if (waited >= kLockMilliseconds) return false;
    const int step = waited < 20 ? 1 : 10;
    const timespec pause{0, step * 1'000'000L};
    ::nanosleep(&pause, nullptr);
    waited += step;
  }
}

// The folders (by device and inode) whose lock this process holds across several saves (THeldSaveLock):
// their open descriptions, which hold the flock, and how many holders each has.
struct THeldFolder {
  int Fd;
  int Holders;
};
using TFolderKey = std::pair<std::uint64_t, std::uint64_t>;
std::mutex gHeldMutex;
std::map<TFolderKey, THeldFolder> gHeld;

TFolderKey KeyOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// Holds the folder's lock, which every save of a file in it takes across its read, edit and rename, so
// that no save replaces the file from a read older than another copy's finished save. The lock is the
// folder's own flock: nothing is created for it, and it goes with the process.
class TFolderLock {
 public:
  explicit TFolderLock(int dir) : dir_(dir) {}
  ~TFolderLock() {
    if (held_) ::flock(dir_, LOCK_UN);
  }
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

  // False when another save holds it for longer than kLockMilliseconds; at once true when this process
  // holds it already.
  bool Take() {
    struct stat st {};
    if (::fstat(dir_, &st) == 0) {
      const std::lock_guard<std::mutex> guard(gHeldMutex);
      if (gHeld.contains(KeyOf(st))) return true;
    }
    return TakeFlock(dir_, held_);
  }

 private:
  int dir_;
  bool held_ = false;
};

// A folder whose entries only the user or root can have made: the user's own, or root's that nobody else
// may write. Elsewhere anyone may have planted a link or a file.
bool TrustedFolder(const struct stat& st) {
  return S_ISDIR(st.st_mode) &&
         (st.st_uid == ::geteuid() || (st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0));
}
bool TrustedFolder(int dir) {
  struct stat st {};
  return ::fstat(dir, &st) == 0 && TrustedFolder(st);
}

// Whether a file met in a folder that is not trusted may be used: one of the user's own (or, to read,
// root's) with no other name that could be another file of the user's.
bool SafeInForeignFolder(const struct stat& st, bool toWrite) {
  return (st.st_uid == ::geteuid() || (!toWrite && st.st_uid == 0)) && st.st_nlink == 1;
}

struct TRewriteRules {
  mode_t newMode;            // of a new file
  bool fixedMode = false;    // the file is always written newMode
  bool ownFileOnly = false;  // the old file must be the user's, with a single link
};

// Replaces name in dir with edit(its contents), under the folder's lock. No link is followed.
bool RewriteIn(int dir, const std::string& name, const TEdit& edit, const TRewriteRules& rules) {
  if (name.empty() || name == "." || name == "..") return false;
  TFolderLock lock(dir);
  if (!lock.Take()) return false;
  TFileContents old;
  struct stat oldStat {};
  {
    const TFd in(::openat(dir, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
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
  const mode_t mode = existed && !rules.fixedMode ? oldStat.st_mode & 07777 : rules.newMode;
  TTemp temp;
  for (bool unnamed : {true, false}) {
    temp = CreateTemp(dir, prefix, unnamed);
    if (!temp.Fd.Valid()) return false;
    if (existed) KeepOwner(temp.Fd.Get(), oldStat);
    // fchmod after fchown, which clears the set-user-ID and set-group-ID bits.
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
  Sync(dir);
  RemoveLeftovers(dir, prefix);
  return true;
}

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder that path names a file in, for reading its entries (or, where the user may not list it,
// by path only); invalid with errno set when there is none.
TFd OpenFolderOf(const std::string& path) {
  const std::string folder = DirectoryOf(path);
  TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid() && errno == EACCES) dir = TFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  return dir;
}

// The path of the file that fd, opened through links, is: the kernel's own record of it. Empty when
// there is none (no /proc, or a file that has lost its name).
std::string OpenedPath(int fd) {
  std::string target(PATH_MAX, '\0');
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(self.c_str(), target.data(), target.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= target.size() || target[0] != '/') return {};
  target.resize(static_cast<std::size_t>(n));
  return target.ends_with(" (deleted)") ? std::string() : target;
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
  return !systemFolder.empty() && ::stat(systemFolder.c_str(), &system) == 0 && system.st_dev == st.st_dev &&
         system.st_ino == st.st_ino;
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

// A copy lives only in a folder that belongs to the user, so nobody else can have planted links in it.
bool OwnFolder(int dir) {
  struct stat st {};
  return ::fstat(dir, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// Makes folder and the missing folders above it, each 0700, as the configuration folders are; only in a
// folder of the user's own or root's, never in one that another user may have made for the purpose.
bool MakeFolders(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (errno != ENOENT || folder.empty() || folder == "/") return false;
  const std::string parent = DirectoryOf(folder);
  if (!MakeFolders(parent)) return false;
  if (::stat(parent.c_str(), &st) != 0 || (st.st_uid != ::geteuid() && st.st_uid != 0)) return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

void SetSavesFlushed(bool flushed) { gFlushed = flushed; }

THeldSaveLock::THeldSaveLock(const std::string& path) {
  TFd dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat st {};
  if (!dir.Valid() || ::fstat(dir.Get(), &st) != 0) return;
  const TFolderKey key = KeyOf(st);
  const std::lock_guard<std::mutex> guard(gHeldMutex);
  if (const auto held = gHeld.find(key); held != gHeld.end()) {
    ++held->second.Holders;
  } else {
    bool locked = false;
    if (!TakeFlock(dir.Get(), locked) || !locked) return;
    gHeld.emplace(key, THeldFolder{dir.Release(), 1});  // kept open: its open description holds the flock
  }
  dev_ = key.first;
  ino_ = key.second;
  held_ = true;
}

THeldSaveLock::~THeldSaveLock() {
  if (!held_) return;
  const std::lock_guard<std::mutex> guard(gHeldMutex);
  const auto held = gHeld.find({dev_, ino_});
  if (held == gHeld.end() || --held->second.Holders > 0) return;
  ::close(held->second.Fd);
  gHeld.erase(held);
}

TFileContents ReadWholeFile(const std::string& path) {
  TFileContents result;
  // The folder by its path: only another user who may write its parent could swap it in between, and
  // such a parent is the user's or root's once the folder is.
  struct stat folder {};
  if (::stat(DirectoryOf(path).c_str(), &folder) != 0) {
    if (errno == ENOENT) result.Status = TFileContents::Missing;
    return result;
  }
  const bool trusted = TrustedFolder(folder);
  // In a trusted folder links are followed, by the kernel and under its rules; elsewhere none is.
  const TFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (trusted ? 0 : O_NOFOLLOW)));
  if (!fd.Valid()) {
    result.Status = errno == ENOENT ? TFileContents::Missing : TFileContents::Failed;
    return result;
  }
  struct stat st {};
  if (!trusted && (::fstat(fd.Get(), &st) != 0 || !SafeInForeignFolder(st, false))) return result;
  ReadOpenFile(fd.Get(), result);
  return result;
}

bool RewriteWholeFile(const std::string& path, const TEdit& edit) {
  const std::string name = BaseName(path);
  if (name.empty()) return false;
  // Everything works on short names relative to the directory, so a path that is near the limit itself
  // still leaves room for the temporary's longer name.
  TFd dir = OpenFolderOf(path);
  if (!dir.Valid()) return false;
  if (!TrustedFolder(dir.Get())) return RewriteIn(dir.Get(), name, edit, {DefaultMode(), false, true});
  struct stat st {};
  if (::fstatat(dir.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
    return RewriteIn(dir.Get(), name, edit, {DefaultMode()});

  // A link: the kernel opens what it leads to, under its own rules (fs.protected_symlinks), and says
  // where that is; a dangling link's target is created that way.
  bool created = false;
  TFd target(::open(path.c_str(), O_PATH | O_CLOEXEC));
  if (!target.Valid() && errno == ENOENT) {
    target = TFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, DefaultMode()));
    created = target.Valid();
  }
  if (!target.Valid()) return false;
  const std::string final = OpenedPath(target.Get());
  bool done = false;
  if (!final.empty() && !BaseName(final).empty()) {
    const TFd finalDir = OpenFolderOf(final);
    struct stat opened {
    }, named{};
    // The name must still be the file that was opened.
    if (finalDir.Valid() && ::fstat(target.Get(), &opened) == 0 &&
        ::fstatat(finalDir.Get(), BaseName(final).c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
      const TFileContents none{TFileContents::Missing, {}};
      const TEdit fromNothing = [&](const TFileContents&) { return edit(none); };
      done = RewriteIn(finalDir.Get(), BaseName(final), created ? fromNothing : edit,
                       {DefaultMode(), false, !TrustedFolder(finalDir.Get())});
    }
  }
  if (!done && created && !final.empty()) ::unlink(final.c_str());
  return done;
}

TUserCopy FindUserCopy(const std::string& path, const std::string& systemFolder) {
  TUserCopy copy;
  copy.Seed = path;
  struct stat st {};
  if (::stat(DirectoryOf(path).c_str(), &st) != 0) return copy;
  // Every user of a system install has a copy, and so has a user of a folder of another user's, whether
  // this one may write it or not: there, anyone may have planted links or files. A folder of the user's
  // own that is read-only stays an error.
  const bool system = IsSystemFolder(st, systemFolder);
  if (!system && st.st_uid == ::geteuid()) return copy;
  const std::string name = BaseName(path);
  copy.Due = true;
  copy.Path = UserCopyLocation(name);
  if (system) copy.Seed = AdministratorsFile(name);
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
  const TFd dir(::open(DirectoryOf(copy).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid()) {
    // No folder, or a file in its way: there is no copy yet, and a write will fail.
    if (errno == ENOENT || errno == ENOTDIR) result.Status = TFileContents::Missing;
    return result;
  }
  if (!OwnFolder(dir.Get())) return result;
  const TFd fd(::openat(dir.Get(), BaseName(copy).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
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
  const std::string folder = DirectoryOf(copy);
  if (!MakeFolders(folder)) return false;
  const TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid() || !OwnFolder(dir.Get())) return false;
  return RewriteIn(dir.Get(), BaseName(copy), edit, {0600, true, true});
}

}  // namespace vcl
