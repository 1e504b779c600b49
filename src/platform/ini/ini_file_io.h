// Whole-file reading and replacing for the INI document, with the two user-facing error messages.
// POSIX only; knows nothing of the INI format. Replacing goes through a temporary file and rename()
// so a failed write never leaves the user with a half-written or empty options file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The bytes of the regular file at path, or no value when nothing is there (a missing file, a missing
// folder on the way, or a directory of that name, which the game does not count as a file).
// Throws TPlatformError "Impossible d'ouvrir le fichier "<path>". <cause>" for anything else that
// stands there but cannot be read (no permission, a FIFO or device, a read error).
std::optional<std::string> ReadIniFileBytes(const std::string& path);

// Makes the file at path hold exactly bytes, or leaves whatever was there untouched. A symbolic link
// is followed, so the link stays and its target gets the new bytes (a missing target is created, as a
// plain write through the link would). Permission bits of an existing file are kept; a new file gets
// 0666 minus the umask. Throws TPlatformError
// "Impossible de créer le fichier "<path>". <cause>" when the existing file cannot be opened for
// writing, the folder takes no new file, or any step of the write fails.
void ReplaceIniFile(const std::string& path, std::string_view bytes);

// strerror's text for an errno value, without the trailing spaces, line breaks and full stops, since
// our messages put their own full stop after it.
std::string SystemErrorText(int error);
