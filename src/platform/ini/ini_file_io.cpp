// Reading and atomically replacing the options file with plain POSIX calls. The replace is
// "write a sibling temporary, fsync, rename over": the old file is never truncated, so a full disk,
// a quota or a crash mid-write leaves the previous options in place. Only a folder that takes no new
// file, around a file that may itself be written, gets the plain rewrite in place.
#include "platform/ini/ini_file_io.h"

#include "platform/core/error.h"
#include "platform/ini/ini_folder.h"
#include "platform/ini/ini_temporaries.h"

#include <fcntl.h>    // open, O_* flags
#include <stdio.h>    // renameat2
#include <locale.h>   // newlocale, for the user's message language
#include <string.h>   // strerror_l
#include <sys/stat.h> // stat, fchmod
#include <unistd.h>   // read, write, close, fsync, unlink

#include <algorithm>
#include <cerrno>
#include <climits> // PATH_MAX
#include <cstdint>
#include <cstdio>  // snprintf
#include <cstring> // strerror_r, memcmp
#include <mutex>
#include <utility> // std::move

namespace {

constexpr std::size_t ReadChunk = 64 * 1024;
// How many kept copies a folder may gather before a new one is refused.
constexpr int MaxCopies = 1000;
// The kernel's own limit on symbolic links followed in one path lookup (MAXSYMLINKS).
constexpr int MaxLinkHops = 40;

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

// The error text in the language LC_ALL, LC_MESSAGES or LANG name, in UTF-8 whatever character set
// they name (the error box draws UTF-8); no value when that locale cannot be had.
std::optional<std::string> UserLanguageErrorText(int error) {
  const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (utf8 == static_cast<locale_t>(nullptr)) return std::nullopt;
  const locale_t user = ::newlocale(LC_MESSAGES_MASK, "", utf8);
  if (user == static_cast<locale_t>(nullptr)) {
    ::freelocale(utf8);
    return std::nullopt;
  }
  const char* text = ::strerror_l(error, user);
  std::optional<std::string> result;
  if (text != nullptr) result = text;
  ::freelocale(user);
  return result;
}

[[noreturn]] void ThrowCannotOpen(const std::string& path, int error) {
  throw TPlatformError("Impossible d'ouvrir le fichier \"" + path + "\". " + SystemErrorText(error));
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

// Writes every piece of bytes to fd; errno of the first failure, or 0. Pieces after a failure are
// not written.
int WriteSource(int fd, const TIniByteSource& bytes) {
  int error = 0;
  bytes([&](std::string_view piece) {
    if (error == 0 && !WriteAll(fd, piece)) error = errno;
  });
  return error;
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

// Whether target exists (info then describes it); throws the "cannot create" error for path when it
// exists but cannot be written. rename() only asks the folder, so a read-only options file would be
// replaced without this check. No O_TRUNC: the file must not change when the write goes on to fail.
bool CheckTarget(const std::string& path, const std::string& target, struct stat& info) {
  if (::stat(target.c_str(), &info) != 0) {
    if (errno != ENOENT) ThrowCannotCreate(path, errno);
    return false;
  }
  if (S_ISDIR(info.st_mode)) ThrowCannotCreate(path, EISDIR);
  if (!S_ISREG(info.st_mode)) ThrowCannotCreate(path, EINVAL);
  TFileDescriptor probe(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (probe.Value < 0) ThrowCannotCreate(path, errno);
  return true;
}

// Best effort: makes the rename itself durable. The new bytes are already safe, so a folder that
// refuses fsync is no reason to report a failed save.
void SyncFolderOf(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  TFileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Value >= 0) ::fsync(fd.Value);
}

// Compares the pieces with what the file holds, reading it as they come; stops at the first
// difference.
class TFileComparison {
public:
  struct TDiffers {};
  explicit TFileComparison(int fd) : fd_(fd) {}
  void Compare(std::string_view piece) {
    while (!piece.empty()) {
      if (next_ == held_ && !Refill()) throw TDiffers{};
      const std::size_t n = std::min(piece.size(), held_ - next_);
      if (std::memcmp(piece.data(), buffer_ + next_, n) != 0) throw TDiffers{};
      next_ += n;
      piece.remove_prefix(n);
    }
  }
  bool AtEnd() { return next_ == held_ && !Refill(); }

private:
  bool Refill() {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      held_ = static_cast<std::size_t>(got);
      next_ = 0;
      return true;
    }
  }
  int fd_;
  char buffer_[ReadChunk];
  std::size_t held_ = 0, next_ = 0;
};

} // namespace

std::string SystemErrorText(int error) {
  std::string result;
  if (auto translated = UserLanguageErrorText(error)) {
    result = std::move(*translated);
  } else {
    char buffer[256] = {};
    const char* text = ErrorTextFrom(::strerror_r(error, buffer, sizeof buffer), buffer);
    result = text != nullptr ? text : "Error " + std::to_string(error);
  }
  while (!result.empty() &&
         (result.back() == ' ' || result.back() == '\r' || result.back() == '\n' || result.back() == '.'))
    result.pop_back();
  return result;
}

std::optional<std::string> ReadIniFileBytes(const std::string& path, std::size_t most) {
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
  if (std::uintmax_t(info.st_size) > most) ThrowCannotOpen(path, EFBIG);

  // Read straight into the string, sized for the file and one byte more, which the document may need
  // to end the last line: the bytes are held once, never copied.
  const std::size_t size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  std::string bytes;
  bytes.reserve(size + 1);
  bytes.resize(size);
  auto readSome = [&](char* into, std::size_t room) {
    for (;;) {
      const ssize_t n = ::read(fd.Value, into, room);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) ThrowCannotOpen(path, errno);
    }
  };
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      // As far as the size it had: one byte more tells whether the file grew since.
      char extra = 0;
      if (readSome(&extra, 1) == 0) break;
      if (got >= most) ThrowCannotOpen(path, EFBIG);
      bytes.resize(got + ReadChunk);
      bytes[got++] = extra;
      continue;
    }
    const std::size_t n = readSome(bytes.data() + got, bytes.size() - got);
    if (n == 0) break;
    got += n;
  }
  bytes.resize(got);
  return bytes;
}

namespace {

// Whether the regular file at path holds exactly the bytes; with noFollow, a link there holds none.
bool FileHolds(const std::string& path, const TIniByteSource& bytes, bool noFollow) {
  // Only a regular file is opened: a device or a FIFO standing there is never touched.
  struct stat info {};
  if ((noFollow ? ::lstat(path.c_str(), &info) : ::stat(path.c_str(), &info)) != 0 || !S_ISREG(info.st_mode))
    return false;
  TFileDescriptor fd(
      ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (noFollow ? O_NOFOLLOW : 0)));
  if (fd.Value < 0) return false;
  if (::fstat(fd.Value, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  TFileComparison comparison(fd.Value);
  try {
    bytes([&](std::string_view piece) { comparison.Compare(piece); });
  } catch (const TFileComparison::TDiffers&) {
    return false;
  }
  return comparison.AtEnd();
}

std::string FolderOf(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
}

std::string NameOf(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? target : target.substr(slash + 1);
}

// Fills the new temporary fd (called temporaryName in folder) with bytes, gives it mode's permission
// bits when there is one, syncs and closes it; 0, or the errno of the step that failed, the temporary
// then removed.
int FillTemporary(int folder, TFileDescriptor& fd, const std::string& temporaryName,
                  const TIniByteSource& bytes, const struct stat* mode) {
  // A second descriptor of the same open file keeps the temporary's lock until after the rename.
  const TFileDescriptor lock(::fcntl(fd.Value, F_DUPFD_CLOEXEC, 0));
  auto fail = [&](int error) {
    if (fd.Value >= 0) ::close(fd.Release());
    ::unlinkat(folder, temporaryName.c_str(), 0);
    return error;
  };
  int error = 0;
  try {
    error = WriteSource(fd.Value, bytes);
  } catch (...) {
    ::unlinkat(folder, temporaryName.c_str(), 0);
    throw;
  }
  if (error != 0) return fail(error);
  if (mode != nullptr && ::fchmod(fd.Value, mode->st_mode & 0777) != 0) return fail(errno);
  // EINVAL: the file system has no notion of syncing; the bytes are as safe as it can make them.
  if (::fsync(fd.Value) != 0 && errno != EINVAL) return fail(errno);
  if (::close(fd.Release()) != 0) return fail(errno);
  return 0;
}

// Renames from to a name nothing stands at (a link there counts as taken); 0 or the errno, EEXIST
// when the name is taken.
int MoveToFreeName(int folder, const std::string& from, const std::string& to) {
  if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without it: a hard link, which never replaces anything, then the old name goes.
  if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) return errno;
  ::unlinkat(folder, from.c_str(), 0);
  return 0;
}

std::mutex RescueFolderMutex;
std::string RescueFolder;

// FNV-1a: copies of files of the same name in different folders must not meet.
std::string PathDigest(const std::string& path) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : path) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string RescuePathOf(const std::string& target) {
  const std::string folder = IniRescueFolder();
  if (folder.empty()) return {};
  // The digest keeps the name within NAME_MAX whatever the file's own name.
  return folder + (folder.back() == '/' ? "" : "/") + NameOf(target).substr(0, 64) + "." + PathDigest(target);
}

// Keeps bytes at copy, whole or not at all (a temporary beside it, renamed), never over a copy that
// is already there: that one holds the bytes of a rewrite not yet put back.
void KeepRescueCopy(const std::string& copy, std::string_view bytes) {
  CreateIniFolder(copy);
  const TFileDescriptor folder(::open(FolderOf(copy).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.Value < 0) ThrowCannotCreate(copy, errno);
  RemoveDeadIniTemporariesOf(copy);
  std::string temporaryName;
  TFileDescriptor fd(CreateIniTemporary(folder.Value, NameOf(copy), temporaryName));
  if (fd.Value < 0) ThrowCannotCreate(copy, errno);
  if (const int error = FillTemporary(
          folder.Value, fd, temporaryName, [bytes](const TIniSink& sink) { sink(bytes); }, nullptr);
      error != 0)
    ThrowCannotCreate(copy, error);
  if (const int error = MoveToFreeName(folder.Value, temporaryName, NameOf(copy)); error != 0) {
    ::unlinkat(folder.Value, temporaryName.c_str(), 0);
    ThrowCannotCreate(copy, error);
  }
  SyncFolderOf(copy);
}

void RemoveRescueCopy(const std::string& copy) {
  if (copy.empty()) return;
  ::unlink(copy.c_str());
  SyncFolderOf(copy);
}

// Makes the open file hold exactly bytes where it stands: the room for a longer text reserved
// before any byte changes (so a full disk or a size limit stops it there, the old bytes untouched),
// then the bytes from the start, the cut to their length, the sync. 0, or the errno of the step that
// failed.
int WriteInPlace(int fd, std::string_view bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  const off_t size = off_t(bytes.size());
  if (size > info.st_size) {
    if (const int error = ::posix_fallocate(fd, info.st_size, size - info.st_size); error != 0) {
      // Whatever it added lies past the old bytes; the file goes back to its old length.
      (void)!::ftruncate(fd, info.st_size);
      return error;
    }
  }
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += std::size_t(n);
  }
  if (::ftruncate(fd, size) != 0) return errno;
  // EINVAL: the file system has no notion of syncing; the bytes are as safe as it can make them.
  if (::fsync(fd) != 0 && errno != EINVAL) return errno;
  return 0;
}

// The whole content of an open regular file, read from its start.
int ReadWhole(int fd, std::string& bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  bytes.assign(std::size_t(info.st_size > 0 ? info.st_size : 0), '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) bytes.resize(got + ReadChunk);
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    got += std::size_t(n);
  }
  bytes.resize(got);
  return 0;
}

// The plain rewrite, for a folder that takes no temporary. The old bytes are kept in the rescue
// folder first, so that a kill at any moment leaves the old bytes, the new ones, or the copy that
// the next start puts back; a step that fails puts them back at once and says why.
void RewriteInPlace(const std::string& path, const std::string& target, const TIniByteSource& bytes) {
  TFileDescriptor fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.Value < 0) ThrowCannotCreate(path, errno);
  struct stat info {};
  if (::fstat(fd.Value, &info) != 0) ThrowCannotCreate(path, errno);
  if (!S_ISREG(info.st_mode)) ThrowCannotCreate(path, EINVAL);
  std::string old;
  if (const int error = ReadWhole(fd.Value, old); error != 0) ThrowCannotCreate(path, error);
  std::string whole;
  bytes([&](std::string_view piece) { whole += piece; });
  if (whole == old) return;
  const std::string copy = RescuePathOf(target);
  if (!copy.empty()) KeepRescueCopy(copy, old);
  if (const int error = WriteInPlace(fd.Value, whole); error != 0) {
    // Left to the next start when even that fails: the copy stays.
    if (WriteInPlace(fd.Value, old) == 0) RemoveRescueCopy(copy);
    ThrowCannotCreate(path, error);
  }
  RemoveRescueCopy(copy);
  // Synced already: what close() could still report is no reason to call the save failed.
  ::close(fd.Release());
}

} // namespace

void SetIniRescueFolder(std::string folder) {
  const std::lock_guard<std::mutex> lock(RescueFolderMutex);
  RescueFolder = std::move(folder);
}

std::string IniRescueFolder() {
  const std::lock_guard<std::mutex> lock(RescueFolderMutex);
  return RescueFolder;
}

std::string IniRescuePath(const std::string& path) {
  return RescuePathOf(WriteTarget(path));
}

void RestoreIniRewrite(const std::string& path) {
  const std::string target = WriteTarget(path);
  const std::string copy = RescuePathOf(target);
  if (copy.empty()) return;
  RemoveDeadIniTemporariesOf(copy); // a copy killed while it was written
  struct stat info {};
  if (::lstat(copy.c_str(), &info) != 0) return; // the usual case: nothing was left
  // A copy that cannot be read says so under its own name.
  const std::optional<std::string> old = ReadIniFileBytes(copy);
  if (!old) return;
  TFileDescriptor fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.Value < 0) {
    if (errno != ENOENT) ThrowCannotCreate(path, errno);
    RemoveRescueCopy(copy); // the file itself was removed since: nothing to put back
    return;
  }
  if (::fstat(fd.Value, &info) != 0 || !S_ISREG(info.st_mode)) ThrowCannotCreate(path, EINVAL);
  if (const int error = WriteInPlace(fd.Value, *old); error != 0) ThrowCannotCreate(path, error);
  RemoveRescueCopy(copy);
}

std::optional<std::string> MoveLargeIniFileAside(const std::string& path, std::size_t most) {
  const std::string target = WriteTarget(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || std::uintmax_t(info.st_size) <= most)
    return std::nullopt;
  auto refuse = [&](int error) {
    throw TPlatformError("Le fichier \"" + path +
                         "\" est trop grand pour être lu et n'a pu être mis de côté. " +
                         SystemErrorText(error));
  };
  const TFileDescriptor folder(::open(FolderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.Value < 0) refuse(errno);
  const std::string name = NameOf(target);
  for (int n = 0; n < MaxCopies; ++n) {
    const std::string suffix = n == 0 ? ".bak" : ".bak." + std::to_string(n);
    const int error = MoveToFreeName(folder.Value, name, name + suffix);
    if (error == 0) {
      SyncFolderOf(target);
      return target + suffix;
    }
    if (error != EEXIST) refuse(error);
  }
  refuse(EEXIST);
  return std::nullopt; // not reached
}

bool IniFileHolds(const std::string& path, const TIniByteSource& bytes) {
  return FileHolds(path, bytes, false);
}

void CheckIniFileWritable(const std::string& path) {
  struct stat info {};
  (void)CheckTarget(path, WriteTarget(path), info);
}

void ReplaceIniFile(const std::string& path, const TIniByteSource& bytes) {
  const std::string target = WriteTarget(path);
  struct stat info {};
  const bool exists = CheckTarget(path, target, info);

  // Everything in the folder goes through a descriptor of it: a folder whose path nearly fills the
  // system's limit still takes a temporary, whose full path would pass that limit.
  const std::string name = NameOf(target);
  const TFileDescriptor folder(::open(FolderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.Value < 0) ThrowCannotCreate(path, errno);
  std::string temporaryName;
  TFileDescriptor fd(CreateIniTemporary(folder.Value, name, temporaryName));
  if (fd.Value < 0) {
    const int error = errno;
    // A folder closed to new files around a file open to writing: the file is rewritten where it is.
    if (exists && (error == EACCES || error == EPERM)) return RewriteInPlace(path, target, bytes);
    ThrowCannotCreate(path, error);
  }
  if (const int error = FillTemporary(folder.Value, fd, temporaryName, bytes, exists ? &info : nullptr);
      error != 0)
    ThrowCannotCreate(path, error);
  if (::renameat(folder.Value, temporaryName.c_str(), folder.Value, name.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(folder.Value, temporaryName.c_str(), 0);
    ThrowCannotCreate(path, error);
  }
  SyncFolderOf(target);
}

TIniCopy KeepIniCopy(const std::string& path, const TIniByteSource& bytes) {
  const TFileDescriptor folder(::open(FolderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.Value < 0) ThrowCannotCreate(path, errno);
  for (int n = 0; n < MaxCopies; ++n) {
    TIniCopy copy{n == 0 ? path : path + "." + std::to_string(n), false};
    const std::string name = NameOf(copy.Path);
    struct stat info {};
    if (::fstatat(folder.Value, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      if (FileHolds(copy.Path, bytes, true)) return copy; // kept already
      continue;                                           // someone's own file, or another copy
    }
    if (errno != ENOENT) ThrowCannotCreate(copy.Path, errno);
    RemoveDeadIniTemporariesOf(copy.Path);
    std::string temporaryName;
    TFileDescriptor fd(CreateIniTemporary(folder.Value, name, temporaryName));
    if (fd.Value < 0) ThrowCannotCreate(copy.Path, errno);
    if (const int error = FillTemporary(folder.Value, fd, temporaryName, bytes, nullptr); error != 0)
      ThrowCannotCreate(copy.Path, error);
    // Only into a free name: whatever took it meanwhile (a file, a link) stays as it is.
    if (const int error = MoveToFreeName(folder.Value, temporaryName, name); error != 0) {
      ::unlinkat(folder.Value, temporaryName.c_str(), 0);
      if (error == EEXIST) continue;
      ThrowCannotCreate(copy.Path, error);
    }
    SyncFolderOf(copy.Path);
    copy.Written = true;
    return copy;
  }
  ThrowCannotCreate(path, EEXIST);
}

void ReplaceIniFile(const std::string& path, std::string_view bytes) {
  ReplaceIniFile(path, [bytes](const TIniSink& sink) { sink(bytes); });
}

void RemoveDeadIniTemporaries(const std::string& path) {
  RemoveDeadIniTemporariesOf(WriteTarget(path));
}

void ThrowCannotCreate(const std::string& path, int error) {
  throw TPlatformError("Impossible de créer le fichier \"" + path + "\". " + SystemErrorText(error));
}
