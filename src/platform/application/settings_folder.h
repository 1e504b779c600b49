// Where a program keeps its settings. Started from its build tree or from any folder it was unpacked
// into, beside its executable. Installed (its executable in <prefix>/games/ or <prefix>/bin/ with a
// <prefix>/share/<name>/ folder beside, <name> being the executable's own), in the user's
// configuration folder: $XDG_CONFIG_HOME/<name>/, or ~/.config/<name>/ when that variable is unset,
// empty or not an absolute path. Told from the files on disk at run time, so a tree copied elsewhere
// behaves as what it looks like.
#pragma once

#include <string>

// The full path of the running executable; empty when the system does not tell.
std::string RunningExecutable();

// The executable at exePath sits in an installed tree.
bool IsInstalledProgram(const std::string& exePath);

// The folder, with its trailing '/'. xdgConfigHome and home are the environment's values (null when
// unset); a missing home falls back on the account's home folder.
std::string SettingsFolderFor(const std::string& exePath, const char* xdgConfigHome, const char* home);

// Where the program keeps what it makes for the player, told apart the same way: beside the
// executable, or $XDG_DATA_HOME/<name>/ (~/.local/share/<name>/ when that is unset, empty or not
// absolute) for an installed program.
std::string DataFolderFor(const std::string& exePath, const char* xdgDataHome, const char* home);

// The folder the program keeps passing files in, with its trailing '/': $XDG_CACHE_HOME/<name>/, or
// ~/.cache/<name>/ when that variable is unset, empty or not an absolute path; empty without a home.
std::string CacheFolderFor(const std::string& exePath, const char* xdgCacheHome, const char* home);
