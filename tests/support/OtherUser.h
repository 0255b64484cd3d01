// Parts of a test run as an ordinary user: the tests run as root, whom no permission stops.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace vcl::testing {

constexpr uid_t kUser = 4242;       // a user, and a group, that no file of the system belongs to
constexpr uid_t kOtherUser = 4343;  // a second such user, for what one user can do to another

// Starts body in a child process as user (group user, no other groups) and returns the child's pid; its
// status, for WaitForUser: 0 when body returns true, 1 when false, 2 when the change of user failed.
inline pid_t StartAsUser(const std::function<bool()>& body, uid_t user = kUser) {
  const pid_t child = ::fork();
  if (child == 0) {
    const gid_t groups[] = {user};
    const bool dropped = ::setgroups(1, groups) == 0 && ::setresgid(user, user, user) == 0 &&
                         ::setresuid(user, user, user) == 0;
    ::_exit(!dropped ? 2 : body() ? 0 : 1);
  }
  return child;
}

// The exit status of a child that StartAsUser started; -1 when it was killed.
inline int WaitForUser(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The exit status of body run in a child process as user, as StartAsUser says.
inline int RunAsUser(const std::function<bool()>& body, uid_t user = kUser) {
  return WaitForUser(StartAsUser(body, user));
}

}  // namespace vcl::testing
