// Tests that need permission bits to bind. Root writes and reads through them, and CI runs as root,
// so such a test's body runs in a forked child that, when we are root, first becomes the
// unprivileged user nobody (uid and gid 65534); as anyone else it runs as that user. The files the
// body works on are handed to that user first, so that it owns them as a real player would.
#pragma once

#include <gtest/gtest.h>

#include <grp.h> // setgroups
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace test_user {

constexpr uid_t Nobody = 65534;

// Runs body in a forked child and returns what it returned; the parent's state (limits, identity,
// signal dispositions) is untouched whatever the child does to itself. A child that dies says so.
inline std::string RunInChild(const std::function<std::string()>& body) {
  int channel[2];
  if (::pipe(channel) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const std::string result = body();
    std::size_t done = 0;
    while (done < result.size()) {
      const ssize_t n = ::write(channel[1], result.data() + done, result.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    result.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child died, status " + std::to_string(status);
  return result;
}

// Makes this process the user RunUnprivileged runs as, for a test that needs a child of its own (one it
// kills, say): nobody when we are root, else it stays ours. False when the switch failed.
inline bool BecomeUnprivileged() {
  return ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setresgid(Nobody, Nobody, Nobody) == 0 &&
                              ::setresuid(Nobody, Nobody, Nobody) == 0);
}

// Runs body where permission bits bind: in a child that became nobody when we are root, else in a
// child of our own user. A child that cannot become nobody returns why, which no test expects.
inline std::string RunUnprivileged(const std::function<std::string()>& body) {
  return RunInChild([&]() -> std::string {
    if (!BecomeUnprivileged())
      return "cannot become uid " + std::to_string(Nobody) + ": " + std::strerror(errno);
    return body();
  });
}

// Hands path to the user RunUnprivileged runs as: to nobody when we are root, else it stays ours.
inline void HandOver(const std::string& path) {
  if (::geteuid() != 0) return;
  ASSERT_EQ(::chown(path.c_str(), Nobody, Nobody), 0) << path << ": " << std::strerror(errno);
}

} // namespace test_user
