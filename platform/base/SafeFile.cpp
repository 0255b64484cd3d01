#include "SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

namespace vcl {
namespace {

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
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

mode_t DefaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Makes the rename itself durable; a failure here cannot undo the replacement, so it is not reported.
void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

TFileContents ReadWholeFile(const std::string& path) {
  TFileContents result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.Status = errno == ENOENT ? TFileContents::Missing : TFileContents::Failed;
    return result;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return result;
  }
  result.Mode = st.st_mode & 07777;
  // One byte beyond the size lets the read that reports the end go without growing the buffer.
  result.Bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t have = 0;
  for (;;) {
    // The file may grow while it is read; keep going until read() reports its end.
    if (have == result.Bytes.size()) result.Bytes.resize(have + 4096);
    const ssize_t n = ::read(fd, result.Bytes.data() + have, result.Bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      result.Bytes.clear();
      return result;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  result.Bytes.resize(have);
  result.Status = TFileContents::Ok;
  return result;
}

std::string ResolveSymlinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {  // Linux's own limit on links followed in one lookup
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return {};
    target.resize(static_cast<std::size_t>(n));
    if (target.front() == '/') {
      current = target;
    } else {
      current = DirectoryOf(current);
      current += '/';
      current += target;
    }
  }
  return {};
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes, const mode_t* mode) {
  if (path.empty() || path.back() == '/') return false;
  const std::string dir = DirectoryOf(path);
  const auto slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // A prefix of the name is enough to tell whose temporary it is, and keeps it within NAME_MAX.
  std::string temp = dir + "/." + base.substr(0, 64) + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written =
      WriteAll(fd, bytes) && ::fchmod(fd, mode ? *mode : DefaultMode()) == 0 && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncDirectory(dir);
  return true;
}

}  // namespace vcl
