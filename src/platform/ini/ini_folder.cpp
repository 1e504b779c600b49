// The folders of a path made one by one from the top, mkdir's own refusal reported as the save's.
#include "platform/ini/ini_folder.h"

#include "platform/ini/ini_file_io.h"

#include <sys/stat.h> // mkdir, stat

#include <cerrno>

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void CreateIniFolder(const std::string& filePath) {
  const std::size_t slash = filePath.rfind('/');
  if (slash == std::string::npos || slash == 0) return;
  const std::string folder = filePath.substr(0, slash);
  if (IsFolder(folder)) return;
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string step = folder.substr(0, end);
    if (!step.empty() && step.back() != '/' && ::mkdir(step.c_str(), 0700) != 0) {
      // EEXIST also covers a file or a link to nothing standing there: only a folder lets us on.
      const int error = errno;
      if (error != EEXIST || !IsFolder(step)) ThrowCannotCreate(filePath, error == EEXIST ? ENOTDIR : error);
    }
    if (end == std::string::npos) break;
  }
}
