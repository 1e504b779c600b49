// flock() on the file itself: no lock file beside it, so a folder that takes no new file is no
// obstacle and nothing is left behind.
#include "platform/ini/ini_lock.h"

#include <fcntl.h>
#include <sys/file.h> // flock
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

} // namespace

TIniFileLock::TIniFileLock(const std::string& path) {
  // Bounded: each round means another program replaced the file while we waited.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = OpenForLock(path);
    if (fd < 0) return;
    int locked = 0;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked == 0 && SameFile(fd, path)) {
      fd_ = fd;
      return;
    }
    ::close(fd);
    if (locked != 0) return; // a file system without locks
  }
}

TIniFileLock::~TIniFileLock() {
  if (fd_ >= 0) ::close(fd_); // closing the last descriptor releases the lock
}
