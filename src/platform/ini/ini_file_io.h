// Whole-file reading and replacing for the INI document, with the two user-facing error messages.
// POSIX only; knows nothing of the INI format. Replacing goes through a temporary file and rename()
// so a failed write never leaves the user with a half-written or empty options file; only a folder
// that takes no new file gets the rewrite in place. Kept copies are made beside it, never over a file.
#pragma once

#include "platform/ini/ini_text.h" // TIniSink

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The bytes of the regular file at path, or no value when nothing is there (a missing file, a missing
// folder on the way, or a directory of that name, which the game does not count as a file).
// Throws TPlatformError "Impossible d'ouvrir le fichier "<path>". <cause>" for anything else that
// stands there but cannot be read (no permission, a FIFO or device, a read error).
// A file that grows past most bytes while it is read is refused the same way (EFBIG).
std::optional<std::string> ReadIniFileBytes(const std::string& path, std::size_t most = SIZE_MAX);

// Bytes to write, produced on demand: hands every piece to the sink, in order, each time it is called.
// Large files are written without ever being held whole.
using TIniByteSource = std::function<void(const TIniSink& sink)>;

// Whether a regular file at path (links followed) holds exactly the bytes. False when there is none
// or it cannot be read; never throws.
bool IniFileHolds(const std::string& path, const TIniByteSource& bytes);

// Throws what ReplaceIniFile would throw, before any write, when the file at path exists but could
// not be written (a directory, not a regular file, no permission).
void CheckIniFileWritable(const std::string& path);

// Makes the file at path hold exactly bytes, or leaves whatever was there untouched. A symbolic link
// is followed, so the link stays and its target gets the new bytes (a missing target is created, as a
// plain write through the link would). Permission bits of an existing file are kept; a new file gets
// 0666 minus the umask. When the folder refuses the temporary file but the existing file may be
// read and written, the file is rewritten in place instead: its old bytes are first kept in the rescue
// folder (see SetIniRescueFolder), the room for a longer text is reserved before any byte changes, and
// a step that fails puts the old bytes back. Throws TPlatformError "Impossible de créer le fichier
// "<path>". <cause>" when the existing file cannot be opened for writing, the folder takes no new
// file, or any step of the write fails; a rescue copy that cannot be made names that copy instead.
void ReplaceIniFile(const std::string& path, const TIniByteSource& bytes);
void ReplaceIniFile(const std::string& path, std::string_view bytes);

// The folder a rewrite in place keeps the old bytes in while it runs: a folder of the user's own,
// made (mode 0700) when first needed. The copy is named after the file and a digest of its full path,
// and goes once the new bytes are synced; a process killed meanwhile leaves it for
// RestoreIniRewrite. Empty (the default): the rewrite in place runs without a copy. Set once, before
// any save.
void SetIniRescueFolder(std::string folder);
std::string IniRescueFolder();
// Where the rescue copy of the file at path (links followed) stands while it is rewritten in place;
// empty without a rescue folder.
std::string IniRescuePath(const std::string& path);

// Puts back the old bytes that a rewrite in place, killed before it was done, left in the rescue
// folder, then removes that copy. Only for a caller holding the file's lock, as every writer does:
// a copy is there while nobody holds it only when its writer died. Throws TPlatformError
// "Impossible de créer le fichier "<path>". <cause>" when the bytes cannot be put back ("Impossible
// d'ouvrir le fichier "<copy>". <cause>" when the copy cannot be read); the copy then stays, and no
// rewrite in place runs over it.
void RestoreIniRewrite(const std::string& path);

// An options file is small: one larger than this is no such file and is never read whole.
constexpr std::size_t MaxIniFileSize = std::size_t(1) << 20;

// When the regular file at path (links followed: the link stays) holds more than most bytes,
// renames it, in its own folder, to the first free name of "<file>.bak", "<file>.bak.1", ... (the
// names KeepIniCopy uses, a link there counting as taken) and returns where it went; no value when
// it is no larger or nothing is there. Reads none of it. Throws TPlatformError "Le fichier "<path>"
// est trop grand pour être lu et n'a pu être mis de côté. <cause>" when it cannot be
// moved.
std::optional<std::string> MoveLargeIniFileAside(const std::string& path, std::size_t most);

// Where KeepIniCopy put the bytes, and whether it wrote them or found them there already.
struct TIniCopy {
  std::string Path;
  bool Written = false;
};

// Keeps bytes in a new file at the first free name of path, path.1, path.2, ...: never over a file
// standing at one of those names (another copy, a player's own file) and never through a link, which
// counts as taken. A name that already holds exactly these bytes, as a plain file, is the copy made
// before: nothing is written. Throws TPlatformError "Impossible de créer le fichier "<name>". <cause>"
// when the copy cannot be made.
TIniCopy KeepIniCopy(const std::string& path, const TIniByteSource& bytes);

// Removes the temporaries that replacing the file at path left beside it when the process writing
// them died mid-write (killed, crashed, machine off). Never one that a running process may still be
// writing. Best effort, silent.
void RemoveDeadIniTemporaries(const std::string& path);

// The system's description of an errno value in the user's message language (LC_ALL, LC_MESSAGES,
// LANG, as UTF-8; the C locale's English when that language has no text or no locale is installed),
// without the trailing spaces, line breaks and full stops, since our messages put their own full stop
// after it. The program's own locale is left as it is.
std::string SystemErrorText(int error);

// Throws TPlatformError "Impossible de créer le fichier "<path>". <cause of error>".
[[noreturn]] void ThrowCannotCreate(const std::string& path, int error);
