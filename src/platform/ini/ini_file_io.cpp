// Reading and atomically replacing the options file with plain POSIX calls. The replace is
// "write a sibling temporary, fsync, rename over": the old file is never truncated, so a full disk,
// a quota or a crash mid-write leaves the previous options in place.
#include "platform/ini/ini_file_io.h"

#include "platform/core/error.h"

#include <fcntl.h>    // open, O_* flags
#include <sys/stat.h> // stat, fchmod
#include <time.h>     // clock_gettime, for temporary names
#include <unistd.h>   // read, write, close, fsync, unlink, getpid

#include <cerrno>
#include <climits> // PATH_MAX
#include <cstring> // strerror_r
#include <utility> // std::move

namespace {

constexpr std::size_t ReadChunk = 64 * 1024;
constexpr int TemporaryNameAttempts = 64;
// The kernel's own limit on symbolic links followed in one path lookup (MAXSYMLINKS).
constexpr int MaxLinkHops = 40;
// Enough of the file's own name to recognise a leftover temporary, short enough that the temporary's
// name stays within NAME_MAX even when the options file's name nearly fills it.
constexpr std::size_t TemporaryStemLength = 32;

// Closes on every way out of a scope; the write path closes by hand because close() can report
// a delayed write error there.
struct TFileDescriptor {
  int Value = -1;
  explicit TFileDescriptor(int value) : Value(value) {}
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  ~TFileDescriptor() {
    if (Value >= 0) ::close(Value);
  }
  int Release() {
    const int value = Value;
    Value = -1;
    return value;
  }
};

// strerror_r comes in a GNU flavour (returns the text) and an XSI one (fills the buffer); these two
// overloads accept whichever the C library declares.
[[maybe_unused]] const char* ErrorTextFrom(const char* returned, const char*) {
  return returned;
}
[[maybe_unused]] const char* ErrorTextFrom(int returned, const char* buffer) {
  return returned == 0 ? buffer : nullptr;
}

[[noreturn]] void ThrowCannotOpen(const std::string& path, int error) {
  throw TPlatformError("Impossible d'ouvrir le fichier \"" + path + "\". " + SystemErrorText(error));
}

[[noreturn]] void ThrowCannotCreate(const std::string& path, int error) {
  throw TPlatformError("Impossible de créer le fichier \"" + path + "\". " + SystemErrorText(error));
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Where a write must land: the end of a chain of symbolic links rather than the link, so rename()
// does not swap the user's link for a plain file. A dangling link gets its target created, as a plain
// write through it would; a target in a missing folder then fails as such a write would. Read with
// readlink() hop by hop because realpath() gives up on a target that does not exist yet. A chain
// longer than the kernel's own limit is left to stat() to report (ELOOP).
std::string WriteTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < MaxLinkHops; ++hop) {
    struct stat linkInfo {};
    if (::lstat(current.c_str(), &linkInfo) != 0 || !S_ISLNK(linkInfo.st_mode)) return current;
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return current;
    std::string next(buffer, static_cast<std::size_t>(length));
    // A relative target is relative to the folder holding the link.
    if (next.front() != '/') {
      const std::size_t slash = current.rfind('/');
      if (slash != std::string::npos) next = current.substr(0, slash + 1) + next;
    }
    current = std::move(next);
  }
  return current;
}

// Opens a new, unique file beside target (O_EXCL, so never someone else's file) and returns its
// descriptor; errno tells why when it returns -1.
int CreateSibling(const std::string& target, std::string& temporaryPath) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string stem = target.substr(slash == std::string::npos ? 0 : slash + 1, TemporaryStemLength);
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
    const unsigned long long salt = static_cast<unsigned long long>(now.tv_nsec) * 2654435761ULL +
                                    static_cast<unsigned long long>(attempt);
    temporaryPath = folder + "." + stem + "." + std::to_string(::getpid()) + "." +
                    std::to_string(salt % 1000000007ULL) + ".tmp";
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Best effort: makes the rename itself durable. The new bytes are already safe, so a folder that
// refuses fsync is no reason to report a failed save.
void SyncFolderOf(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  TFileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Value >= 0) ::fsync(fd.Value);
}

} // namespace

std::string SystemErrorText(int error) {
  char buffer[256] = {};
  const char* text = ErrorTextFrom(::strerror_r(error, buffer, sizeof buffer), buffer);
  std::string result = text != nullptr ? text : "Error " + std::to_string(error);
  while (!result.empty() &&
         (result.back() == ' ' || result.back() == '\r' || result.back() == '\n' || result.back() == '.'))
    result.pop_back();
  return result;
}

std::optional<std::string> ReadIniFileBytes(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    ThrowCannotOpen(path, errno);
  }
  if (S_ISDIR(info.st_mode)) return std::nullopt;
  // A FIFO would block the UI thread and a device may never end: only regular files are read.
  if (!S_ISREG(info.st_mode)) ThrowCannotOpen(path, EINVAL);

  TFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.Value < 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowCannotOpen(path, errno);
  }
  // Re-checked on the open file: the path may have been swapped since the stat above.
  if (::fstat(fd.Value, &info) != 0) ThrowCannotOpen(path, errno);
  if (!S_ISREG(info.st_mode)) ThrowCannotOpen(path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);

  std::string bytes;
  if (info.st_size > 0 && static_cast<unsigned long long>(info.st_size) < (1ULL << 30))
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[ReadChunk];
  for (;;) {
    const ssize_t got = ::read(fd.Value, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowCannotOpen(path, errno);
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

void ReplaceIniFile(const std::string& path, std::string_view bytes) {
  const std::string target = WriteTarget(path);

  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) ThrowCannotCreate(path, errno);
  if (exists) {
    if (S_ISDIR(info.st_mode)) ThrowCannotCreate(path, EISDIR);
    if (!S_ISREG(info.st_mode)) ThrowCannotCreate(path, EINVAL);
    // rename() only asks the folder, so a read-only options file would be replaced without this
    // check. No O_TRUNC: the file must not change when the write goes on to fail.
    TFileDescriptor probe(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (probe.Value < 0) ThrowCannotCreate(path, errno);
  }

  std::string temporaryPath;
  TFileDescriptor fd(CreateSibling(target, temporaryPath));
  if (fd.Value < 0) ThrowCannotCreate(path, errno);

  auto fail = [&](int error) {
    if (fd.Value >= 0) ::close(fd.Release());
    ::unlink(temporaryPath.c_str());
    ThrowCannotCreate(path, error);
  };
  if (!WriteAll(fd.Value, bytes)) fail(errno);
  if (exists && ::fchmod(fd.Value, info.st_mode & 0777) != 0) fail(errno);
  // EINVAL: the file system has no notion of syncing; the bytes are as safe as it can make them.
  if (::fsync(fd.Value) != 0 && errno != EINVAL) fail(errno);
  if (::close(fd.Release()) != 0) fail(errno);
  if (::rename(temporaryPath.c_str(), target.c_str()) != 0) fail(errno);
  SyncFolderOf(target);
}
