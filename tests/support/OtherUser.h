// Parts of a test run as an ordinary user: the tests run as root, whom no permission stops.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace vcl::testing {

constexpr uid_t kUser = 4242;  // a user, and a group, that no file of the system belongs to

// The exit status of body run in a child process as kUser (group kUser, no other groups): 0 when it
// returns true, 1 when false, 2 when the change of user failed, -1 when the child was killed.
inline int RunAsUser(const std::function<bool()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    const gid_t groups[] = {kUser};
    const bool dropped = ::setgroups(1, groups) == 0 && ::setresgid(kUser, kUser, kUser) == 0 &&
                         ::setresuid(kUser, kUser, kUser) == 0;
    ::_exit(!dropped ? 2 : body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vcl::testing
