// Another program holding an options file's lock, as `flock options.ini sleep 60` would: a child
// process that takes the lock and keeps it until it is killed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace test_lock {

class THolder {
public:
  // Holds the lock on the file at path once the constructor returns, unless Holding() says not.
  explicit THolder(const std::string& path) {
    int channel[2];
    if (::pipe(channel) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(channel[0]);
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      (void)!::write(channel[1], "r", 1);
      for (;;)
        ::pause();
    }
    ::close(channel[1]);
    char ready = 0;
    holding_ = pid_ > 0 && ::read(channel[0], &ready, 1) == 1;
    ::close(channel[0]);
  }
  ~THolder() { Release(); }
  THolder(const THolder&) = delete;
  THolder& operator=(const THolder&) = delete;

  bool Holding() const { return holding_; }
  // Ends the holder, and with it the lock.
  void Release() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    holding_ = false;
  }

private:
  pid_t pid_ = -1;
  bool holding_ = false;
};

} // namespace test_lock
