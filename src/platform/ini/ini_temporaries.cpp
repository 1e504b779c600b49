// Naming, locking and cleaning up the temporaries of the atomic replace. A temporary is removed only
// when nobody holds its lock and its writer is surely gone: no process has its number any more, or
// the process that has it now started after the temporary was last written (the number was reused).
// The lock covers what the number cannot (a writer in another PID namespace); the number covers the
// moment between a writer creating its temporary and locking it.
#include "platform/ini/ini_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>   // kill
#include <sys/file.h> // flock
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

constexpr int TemporaryNameAttempts = 64;
// Enough of the file's own name to recognise a temporary, short enough that the temporary's name
// stays within NAME_MAX even when the options file's name nearly fills it.
constexpr std::size_t TemporaryStemLength = 32;
// How much younger than its temporary a process must be before it is taken for a stranger that got
// a dead writer's number: more than the coarsest file-time granularity (2 s) and the clock tick.
constexpr double ReuseMarginSeconds = 5;

std::string FolderOf(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
}

// ".<stem>." : what every temporary of target starts with, without the folder.
std::string NamePrefix(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  std::string prefix(1, '.');
  prefix.append(target, slash == std::string::npos ? 0 : slash + 1, TemporaryStemLength);
  prefix.push_back('.');
  return prefix;
}

// The writer's process id when name is one of our temporaries for that prefix.
std::optional<pid_t> WriterOf(std::string_view name, std::string_view prefix) {
  constexpr std::string_view Suffix = ".tmp";
  if (!name.starts_with(prefix) || !name.ends_with(Suffix)) return std::nullopt;
  name = name.substr(prefix.size(), name.size() - prefix.size() - Suffix.size());
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view pid = name.substr(0, dot), drawn = name.substr(dot + 1);
  auto digits = [](std::string_view s, std::size_t most) {
    if (s.empty() || s.size() > most) return false;
    for (char c : s)
      if (c < '0' || c > '9') return false;
    return true;
  };
  if (!digits(pid, 10) || !digits(drawn, 20)) return std::nullopt;
  const unsigned long long value = std::strtoull(std::string(pid).c_str(), nullptr, 10);
  if (value == 0 || value > INT_MAX) return std::nullopt;
  return static_cast<pid_t>(value);
}

double Seconds(clockid_t clock) {
  struct timespec now {};
  ::clock_gettime(clock, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// How long ago the process started, from field 22 of /proc/<pid>/stat (clock ticks since boot).
std::optional<double> ProcessAgeSeconds(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  FILE* file = std::fopen(path.c_str(), "re");
  if (file == nullptr) return std::nullopt;
  char text[1024] = {};
  const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[n] = '\0';
  // The command name (field 2) may hold spaces and parentheses: count from its last ")".
  const char* p = std::strrchr(text, ')');
  if (p == nullptr) return std::nullopt;
  for (int field = 2; field < 22 && *p != '\0'; ++p)
    if (*p == ' ') ++field;
  char* end = nullptr;
  const unsigned long long ticks = std::strtoull(p, &end, 10);
  const long perSecond = ::sysconf(_SC_CLK_TCK);
  if (end == p || perSecond <= 0) return std::nullopt;
  return Seconds(CLOCK_BOOTTIME) - double(ticks) / double(perSecond);
}

struct TDescriptor {
  int Value;
  explicit TDescriptor(int value) : Value(value) {}
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  ~TDescriptor() {
    if (Value >= 0) ::close(Value);
  }
};

// Decided under the temporary's lock, which is held until the caller has removed it.
bool WriterIsGone(const TDescriptor& file, pid_t writer) {
  struct stat info {};
  if (::fstat(file.Value, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (::flock(file.Value, LOCK_EX | LOCK_NB) != 0) return false; // being written
  if (::kill(writer, 0) != 0 && errno == ESRCH) return true;
  const std::optional<double> processAge = ProcessAgeSeconds(writer);
  if (!processAge) return false;
  const double fileAge =
      Seconds(CLOCK_REALTIME) - (double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) * 1e-9);
  return *processAge + ReuseMarginSeconds < fileAge;
}

} // namespace

int CreateIniTemporary(int folder, const std::string& name, std::string& temporaryName) {
  const std::string start = NamePrefix(name) + std::to_string(::getpid()) + ".";
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
    const unsigned long long salt = static_cast<unsigned long long>(now.tv_nsec) * 2654435761ULL +
                                    static_cast<unsigned long long>(attempt);
    temporaryName = start + std::to_string(salt % 1000000007ULL) + ".tmp";
    const int fd =
        ::openat(folder, temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      // Without the lock (a file system that has none) the process number alone protects it.
      (void)::flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

void RemoveDeadIniTemporariesOf(const std::string& target) {
  const std::string folder = FolderOf(target);
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return;
  const std::string prefix = NamePrefix(target);
  while (const dirent* entry = ::readdir(listing)) {
    const std::optional<pid_t> writer = WriterOf(entry->d_name, prefix);
    if (!writer) continue;
    const TDescriptor file(
        ::openat(::dirfd(listing), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Value >= 0 && WriterIsGone(file, *writer)) ::unlinkat(::dirfd(listing), entry->d_name, 0);
  }
  ::closedir(listing);
}
