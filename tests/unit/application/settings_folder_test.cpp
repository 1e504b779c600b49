// Where the settings live: beside the executable unless the executable sits in an installed tree,
// then in the user's XDG configuration folder, made (0700) when the first save needs it.
#include "platform/application/application.h"
#include "platform/application/settings_folder.h"
#include "platform/ini/ini_file_io.h"
#include "platform/ini/ini_folder.h"
#include "support/other_user.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A temporary root to lay trees in, removed with everything in it.
struct TTree {
  // Every path a test uses hangs off this folder, so nothing is read from or written to the real
  // configuration of the account running the tests.
  fs::path Root;
  TTree() {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal. Each TTree gets a new empty folder, which keeps one case's files out
    // of the next.
    char pattern[] = "/tmp/rondelo-settings-XXXXXX";
    Root = ::mkdtemp(pattern);
  }
  ~TTree() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
  // A copy's destructor would delete the folder while the other object still uses it.
  TTree(const TTree&) = delete;
  TTree& operator=(const TTree&) = delete;
  // A trailing slash survives the join, so tree / "unpacked/" can be compared directly with a
  // folder the program returns. The right side must stay relative: an absolute one would replace
  // Root.
  std::string operator/(const std::string& relative) const { return (Root / relative).string(); }
  void Folder(const std::string& relative) const { fs::create_directories(Root / relative); }
  // The parents are made first, because an ofstream creates no folders.
  void File(const std::string& relative) const {
    fs::create_directories((Root / relative).parent_path());
    std::ofstream(Root / relative) << "x";
  }
};

// The mask drops the file type and keeps the permission, setuid, setgid and sticky bits. A path
// that cannot be read gives 0, which no expected mode equals, so a folder never made fails the
// comparison.
unsigned ModeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// An empty result means nothing was thrown, so a missing error fails against the expected message
// just as a wrong one does.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// The umask the save runs under is the user's; the folders must be 0700 whatever it lets through.
struct TUmask {
  // The umask belongs to the whole process, so the previous one is kept and put back when the test
  // leaves its scope, even through a failed assertion.
  mode_t Old;
  explicit TUmask(mode_t mask) : Old(::umask(mask)) {}
  ~TUmask() { ::umask(Old); }
};

} // namespace

// No case creates the executable, and the first does not even create usr/games, so the answer has
// to come from the path's own text plus a look at share/rondelo. Three things must hold together:
// a parent folder called games or bin, the program's own name, and share/rondelo being a real
// folder.
TEST(SettingsFolder, AnInstalledTreeIsToldFromTheLayoutBesideTheExecutable) {
  const struct {
    const char* what;
    std::function<void(const TTree&)> lay;
    const char* exe;
    bool installed;
  } cases[] = {
      {"games/ with share/rondelo/", [](const TTree& t) { t.Folder("usr/share/rondelo"); },
       "usr/games/rondelo", true},
      {"bin/ with share/rondelo/", [](const TTree& t) { t.Folder("opt/share/rondelo"); }, "opt/bin/rondelo",
       true},
      {"games/ alone", [](const TTree& t) { t.Folder("usr/games"); }, "usr/games/rondelo", false},
      {"a build folder beside share/rondelo/", [](const TTree& t) { t.Folder("build/share/rondelo"); },
       "build/release/rondelo", false},
      {"share/rondelo is a file", [](const TTree& t) { t.File("usr/share/rondelo"); }, "usr/games/rondelo",
       false},
      {"share/ holds another program's folder", [](const TTree& t) { t.Folder("usr/share/other"); },
       "usr/games/rondelo", false},
      {"the executable renamed", [](const TTree& t) { t.Folder("usr/share/rondelo"); }, "usr/games/copy",
       false},
  };
  for (const auto& c : cases) {
    TTree tree;
    c.lay(tree);
    EXPECT_EQ(IsInstalledProgram(tree / c.exe), c.installed) << c.what;
    // "/config" is absolute and so wins over the home folder; an uninstalled program ignores both
    // and gets the executable's folder with a closing slash.
    const std::string expected =
        c.installed ? "/config/rondelo/" : fs::path(tree / c.exe).parent_path().string() + "/";
    EXPECT_EQ(SettingsFolderFor(tree / c.exe, "/config", "/home/player"), expected) << c.what;
  }
}

TEST(SettingsFolder, AnInstalledProgramUsesXdgConfigHomeOnlyWhenItIsAnAbsolutePath) {
  TTree tree;
  tree.Folder("usr/share/rondelo");
  const std::string installed = tree / "usr/games/rondelo", unpacked = tree / "unpacked/rondelo";
  const struct {
    const char *xdg, *home, *installedFolder;
  } cases[] = {
      {nullptr, "/home/player", "/home/player/.config/rondelo/"},
      {"", "/home/player", "/home/player/.config/rondelo/"},
      {"config", "/home/player/", "/home/player/.config/rondelo/"},
      {"./config", "/home/player", "/home/player/.config/rondelo/"},
      {"/var/config", "/home/player", "/var/config/rondelo/"},
      {"/var/config/", nullptr, "/var/config/rondelo/"},
  };
  // "config" and "./config" are relative and count as unset, giving /home/player/.config/rondelo/.
  // A closing slash on either variable is not doubled, and an absolute XDG path needs no home at
  // all.
  for (const auto& c : cases) {
    const std::string what = std::string("XDG_CONFIG_HOME=") + (c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(SettingsFolderFor(installed, c.xdg, c.home), c.installedFolder) << what;
    EXPECT_EQ(SettingsFolderFor(unpacked, c.xdg, c.home), tree / "unpacked/") << what;
  }
  // No HOME: the account's own home folder.
  const std::string fallback = SettingsFolderFor(installed, nullptr, nullptr);
  // The account's home differs between machines, so only the 17 characters of the ending and the
  // leading slash are checked.
  EXPECT_EQ(fallback.substr(fallback.size() - 17), "/.config/rondelo/");
  EXPECT_EQ(fallback.front(), '/');
}

// What the program makes for the player (the last match) follows the same rule, in the data folder.
TEST(SettingsFolder, AnInstalledProgramKeepsItsDataInTheUsersDataFolder) {
  TTree tree;
  tree.Folder("usr/share/rondelo");
  const std::string installed = tree / "usr/games/rondelo", unpacked = tree / "unpacked/rondelo";
  const struct {
    const char *xdg, *home, *installedFolder;
  } cases[] = {
      {nullptr, "/home/player", "/home/player/.local/share/rondelo/"},
      {"", "/home/player", "/home/player/.local/share/rondelo/"},
      {"data", "/home/player/", "/home/player/.local/share/rondelo/"},
      {"/var/data/", "/home/player", "/var/data/rondelo/"},
  };
  // Same table idea as for the settings, but the fallback under the home is .local/share.
  for (const auto& c : cases) {
    const std::string what = std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(DataFolderFor(installed, c.xdg, c.home), c.installedFolder) << what;
    EXPECT_EQ(DataFolderFor(unpacked, c.xdg, c.home), tree / "unpacked/") << what;
  }
}

// The cache folder, where a rewrite in place keeps the old bytes, is the user's whether or not the
// program is installed: beside the executable it would be in the very folder that takes no new file.
TEST(SettingsFolder, TheCacheFolderFollowsXdgCacheHomeOnlyWhenItIsAnAbsolutePath) {
  const struct {
    const char *xdg, *home, *folder;
  } cases[] = {
      {nullptr, "/home/player", "/home/player/.cache/rondelo/"},
      {"", "/home/player/", "/home/player/.cache/rondelo/"},
      {"cache", "/home/player", "/home/player/.cache/rondelo/"},
      {"/var/cache", "/home/player", "/var/cache/rondelo/"},
      {"/var/cache/", nullptr, "/var/cache/rondelo/"},
  };
  // This executable sits in no installed tree and still gets the user's folder, unlike with the
  // settings and data folders.
  for (const auto& c : cases)
    EXPECT_EQ(CacheFolderFor("/opt/unpacked/rondelo", c.xdg, c.home), c.folder)
        << "XDG_CACHE_HOME=" << (c.xdg ? c.xdg : "(unset)");
  const std::string fallback = CacheFolderFor("/usr/games/rondelo", nullptr, nullptr);
  EXPECT_EQ(fallback.substr(fallback.size() - 16), "/.cache/rondelo/");
}

TEST(SettingsFolder, TheApplicationReadsTheEnvironmentAndMakesTheFolderOnlyWhenInstalled) {
  TTree tree;
  tree.Folder("usr/share/rondelo");
  tree.Folder("unpacked");
  ::setenv("XDG_CONFIG_HOME", (tree / "xdg").c_str(), 1);
  TProgramServices app([] { return 0.0; });
  app.ProgramPath = tree / "unpacked/rondelo";
  EXPECT_EQ(app.SettingsFolder(), tree / "unpacked/");
  // The path lies in the missing xdg folder on purpose: the program's own folder already exists,
  // so preparing a file there would prove nothing.
  app.PrepareSettingsFile(tree / "xdg/rondelo/options.ini");
  EXPECT_FALSE(fs::exists(tree / "xdg")) << "an uninstalled program made a folder";

  // Only ProgramPath changes on the same object, so the answer must follow the current path and
  // not one remembered from the calls above.
  app.ProgramPath = tree / "usr/games/rondelo";
  EXPECT_EQ(app.SettingsFolder(), tree / "xdg/rondelo/");
  app.PrepareSettingsFile(app.SettingsFolder() + "options.ini");
  EXPECT_TRUE(fs::is_directory(tree / "xdg/rondelo"));
  ::unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsFolder, TheMissingFoldersAreMade0700AndAnExistingOneKeepsItsMode) {
  // Under 022 a folder asked for with 0777 would come out as 0755, so a 0700 result shows that the
  // mode was really asked for.
  TUmask mask(022);
  TTree tree;
  tree.Folder("home");
  // 0751 is neither the mode for new folders nor what the umask would yield, so any touch on the
  // existing parent shows.
  fs::permissions(tree / "home", fs::perms(0751));
  const std::string file = tree / "home/.config/rondelo/options.ini";
  CreateIniFolder(file);
  EXPECT_EQ(ModeOf(tree / "home/.config"), 0700u);
  EXPECT_EQ(ModeOf(tree / "home/.config/rondelo"), 0700u);
  EXPECT_EQ(ModeOf(tree / "home"), 0751u);
  EXPECT_FALSE(fs::exists(file)) << "only the folder is made";

  fs::permissions(tree / "home/.config/rondelo", fs::perms(0755));
  CreateIniFolder(file); // already there: left as it is
  EXPECT_EQ(ModeOf(tree / "home/.config/rondelo"), 0755u);
  // The doubled separators leave empty names between them, which must be skipped and not taken for
  // folders to make.
  CreateIniFolder(tree / "home//twice//options.ini"); // doubled separators
  EXPECT_TRUE(fs::is_directory(tree / "home/twice"));
}

TEST(SettingsFolder, AFolderThatCannotBeMadeGivesTheSaveMessageNamingTheFile) {
  const struct {
    const char* what;
    std::function<void(const TTree&)> lay;
    const char* file;
    // mkdir itself says EEXIST when a file or a dangling link holds the name, yet the player is to
    // be told ENOTDIR, the same as for a file higher up.
    int error;
  } cases[] = {
      {"a file where the folder goes", [](const TTree& t) { t.File("config/rondelo"); },
       "config/rondelo/options.ini", ENOTDIR},
      {"a file higher up", [](const TTree& t) { t.File("config"); }, "config/rondelo/options.ini", ENOTDIR},
      {"a link to nothing where the folder goes",
       [](const TTree& t) { fs::create_symlink("absent", t.Root / "rondelo"); }, "rondelo/options.ini",
       ENOTDIR},
  };
  for (const auto& c : cases) {
    TTree tree;
    c.lay(tree);
    // The message names the settings file the save was for, not the folder that could not be made.
    const std::string file = tree / c.file;
    EXPECT_EQ(ErrorOf([&] { CreateIniFolder(file); }),
              "Impossible de créer le fichier \"" + file + "\". " + SystemErrorText(c.error))
        << c.what;
  }
}

TEST(SettingsFolder, AReadOnlyParentRefusesTheFolder) {
  TTree tree;
  tree.Folder("locked");
  ASSERT_NO_FATAL_FAILURE(test_user::HandOver(tree.Root.string()));
  ASSERT_NO_FATAL_FAILURE(test_user::HandOver(tree / "locked"));
  // Read and search without write: the folder can be entered, but making rondelo inside it fails
  // with EACCES.
  fs::permissions(tree / "locked", fs::perms(0500));
  const std::string file = tree / "locked/rondelo/options.ini";
  // The superuser is not held back by mode bits, so the attempt has to run unprivileged for the
  // refusal to happen.
  EXPECT_EQ(test_user::RunUnprivileged([&] { return ErrorOf([&] { CreateIniFolder(file); }); }),
            "Impossible de créer le fichier \"" + file + "\". " + SystemErrorText(EACCES));
  EXPECT_FALSE(fs::exists(tree / "locked/rondelo"));
  // Write permission comes back so that the tree's removal can delete whatever a failing run left
  // inside.
  fs::permissions(tree / "locked", fs::perms(0700));
}
