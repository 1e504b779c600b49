// flock() on the file itself: no lock file beside it, so a folder that takes no new file is no
// obstacle and nothing is left behind. The wait is a poll of a lock never blocked on, so that it
// always ends: at its deadline, or as soon as the caller gives up (a program on its way out).
#include "platform/ini/ini_lock.h"

#include "platform/core/error.h"
#include "platform/ini/ini_file_io.h"

#include <fcntl.h>
#include <sys/file.h> // flock
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility> // std::exchange

namespace {

int OpenForLock(const std::string& path) {
  // Only a regular file: a FIFO would block the open, and a device is no options file.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  // A write-only file can be locked too: flock() needs no read permission, only an open file.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  return fd;
}

bool SameFile(int fd, const std::string& path) {
  struct stat held {
  }, now{};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
         held.st_ino == now.st_ino;
}

double Now() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

enum class TTry { Locked, Busy, NoLocks };

// Tries again and again until the deadline or until giveUp; the pause between tries grows from a
// millisecond to 20, so a lock freed soon is taken soon and a long one costs little.
TTry LockBefore(int fd, double deadline, const std::function<bool()>& giveUp) {
  for (double pause = 0.001;; pause = std::min(pause * 2, 0.02)) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return TTry::Locked;
    if (errno != EWOULDBLOCK && errno != EINTR) return TTry::NoLocks;
    if ((giveUp && giveUp()) || Now() >= deadline) return TTry::Busy;
    const struct timespec step = {0, long(pause * 1e9)};
    ::nanosleep(&step, nullptr);
  }
}

} // namespace

TIniFileLock::TIniFileLock(const std::string& path, double waitSeconds, const std::function<bool()>& giveUp)
    : path_(path) {
  const double deadline = Now() + waitSeconds;
  // Bounded: each round means another program replaced the file while we waited.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = OpenForLock(path);
    if (fd < 0) return;
    const TTry result = LockBefore(fd, deadline, giveUp);
    if (result == TTry::Locked && SameFile(fd, path)) {
      fd_ = fd;
      break;
    }
    ::close(fd);
    // A file system without locks: nobody can hold one, so a copy left there is a dead writer's.
    if (result == TTry::NoLocks) {
      RestoreIniRewrite(path);
      return;
    }
    if (result == TTry::Busy) {
      busy_ = true;
      return;
    }
  }
  if (fd_ < 0) return;
  try {
    RestoreIniRewrite(path);
  } catch (...) {
    ::close(std::exchange(fd_, -1)); // a constructor that throws gets no destructor
    throw;
  }
}

TIniFileLock::~TIniFileLock() {
  if (fd_ >= 0) ::close(fd_); // closing the last descriptor releases the lock
}

void TIniFileLock::CheckFree() const {
  if (busy_)
    throw TPlatformError("Impossible de créer le fichier \"" + path_ +
                         "\". Un autre programme le tient verrouillé");
}
