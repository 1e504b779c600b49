// Making the folder an options file goes into, for a program that keeps its options in the user's
// own configuration folder, which may not exist yet on a fresh account.
#pragma once

#include <string>

// Makes every missing folder on the way to filePath's folder, each with mode 0700 (the user's own
// folders, as the XDG rules ask); a folder already there keeps its mode. Throws TPlatformError
// "Impossible de créer le fichier "<filePath>". <cause>" when one cannot be made (a file in the way,
// no permission), the message the write itself would give.
void CreateIniFolder(const std::string& filePath);

// A folder stands at path (a link to one counts).
bool IsFolder(const std::string& path);
