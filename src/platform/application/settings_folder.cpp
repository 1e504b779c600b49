// The installed layout seen from the executable's path, and the XDG base folder for configuration.
#include "platform/application/settings_folder.h"

#include "platform/application/application.h"
#include "platform/ini/ini_folder.h"

#include <pwd.h>    // getpwuid, for an account without HOME
#include <unistd.h> // getuid

#include <cstdlib> // getenv

namespace {

// Keeps the slash, so a file name can be appended directly: "/usr/games/foo" gives "/usr/games/",
// a bare "foo" gives "./". The result is never empty.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// A path ending in '/' gives an empty name, which the callers below test for.
std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// getpwuid returns storage that a later call may overwrite, so the folder is copied into the
// returned string.
std::string AccountHome() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

} // namespace

std::string RunningExecutable() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink writes no terminating zero, so the length comes from n; a failure (-1) becomes the
  // empty string.
  return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

bool IsInstalledProgram(const std::string& exePath) {
  const std::string name = NameOf(exePath);
  std::string folder = FolderOf(exePath);
  // Without its last slash the folder can be split once more: "/usr/games" gives own "games" and
  // prefix "/usr/", so "/usr/share/foo" is looked for. A bare name leaves ".", which has no slash
  // and counts as not installed.
  folder.pop_back();
  const std::size_t slash = folder.rfind('/');
  if (name.empty() || slash == std::string::npos) return false;
  const std::string own = folder.substr(slash + 1);
  if (own != "games" && own != "bin") return false;
  return IsFolder(folder.substr(0, slash + 1) + "share/" + name);
}

namespace {

// An installed program's folder of one XDG kind: the variable's, or the fallback under home.
std::string UserFolderFor(const std::string& exePath, const char* xdgFolder, const char* home,
                          const char* fallback) {
  if (!IsInstalledProgram(exePath)) return FolderOf(exePath);
  const std::string name = NameOf(exePath);
  // A relative value is passed over as if the variable were unset.
  if (xdgFolder != nullptr && xdgFolder[0] == '/') return WithSlash(xdgFolder) + name + "/";
  std::string base = home != nullptr && home[0] != '\0' ? home : AccountHome();
  // No home at all: beside the executable, as an uninstalled program would.
  if (base.empty()) return FolderOf(exePath);
  // fallback has a trailing slash but no leading one: "/home/u" with ".config/" and "foo" gives
  // "/home/u/.config/foo/".
  return WithSlash(base) + fallback + name + "/";
}

} // namespace

std::string SettingsFolderFor(const std::string& exePath, const char* xdgConfigHome, const char* home) {
  return UserFolderFor(exePath, xdgConfigHome, home, ".config/");
}

std::string DataFolderFor(const std::string& exePath, const char* xdgDataHome, const char* home) {
  return UserFolderFor(exePath, xdgDataHome, home, ".local/share/");
}

// Unlike the settings and data folders, this does not depend on the program being installed, and
// it never falls back to the executable's folder: callers must handle an empty result.
std::string CacheFolderFor(const std::string& exePath, const char* xdgCacheHome, const char* home) {
  const std::string name = NameOf(exePath);
  if (name.empty()) return {};
  if (xdgCacheHome != nullptr && xdgCacheHome[0] == '/') return WithSlash(xdgCacheHome) + name + "/";
  const std::string base = home != nullptr && home[0] != '\0' ? home : AccountHome();
  if (base.empty()) return {};
  return WithSlash(base) + ".cache/" + name + "/";
}

std::string TProgramServices::SettingsFolder() const {
  return SettingsFolderFor(ProgramPath, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::string TProgramServices::DataFolder() const {
  return DataFolderFor(ProgramPath, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string TProgramServices::CacheFolder() const {
  return CacheFolderFor(ProgramPath, std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

void TProgramServices::PrepareSettingsFile(const std::string& filePath) const {
  // Otherwise the settings lie beside the executable, in a folder that already exists.
  if (IsInstalledProgram(ProgramPath)) CreateIniFolder(filePath);
}
