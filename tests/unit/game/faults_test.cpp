// Faults of the options file, through the game: odd things standing at its path, junk inside it, a
// disk that fills up, a folder that goes away while the game runs. Each must give the error box a
// clear message or leave sound values, lose nothing that was on disk, and let the game go on.
// A full disk is made in a forked child: a file-size limit always, and a tiny tmpfs as well where the
// machine lets a private mount namespace mount one.
#include "game_harness.h"

#include "platform/ini/ini_file_io.h" // SystemErrorText: the system's words for a cause
#include "support/other_user.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h> // unshare
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const FirstSave = "[OPTIONS]\r\nIA=0.699999988079071\r\nVitesse=1.29999995231628\r\n"
                              "Multisample=Aucun\r\nGyroscope=0\r\nGyroSensibilite=1.29999995231628\r\n\r\n";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct TFolder : TTempFolder {
  fs::path File() const { return Path / "options.ini"; }
  // What the folder holds, sorted: a temporary left behind by a failed write shows up here.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Path, ec))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The error box's text: the platform's message and the full stop the box adds.
std::string CannotOpen(const fs::path& path, int error) {
  return "Impossible d'ouvrir le fichier \"" + path.string() + "\". " + SystemErrorText(error) + ".";
}
std::string CannotCreate(const fs::path& path, int error) {
  return "Impossible de créer le fichier \"" + path.string() + "\". " + SystemErrorText(error) + ".";
}
// The box that says a file not read whole was kept aside before its rewrite.
std::string KeptAside(const fs::path& path) {
  return "Le fichier \"" + path.string() +
         "\" n'a pu être lu qu'en partie. Il a été conservé tel quel sous \"" + path.string() + ".bak\".";
}

// ASCII text in UTF-32, without a mark.
std::string Utf32(const std::string& ascii, bool bigEndian) {
  std::string out;
  for (char c : ascii)
    out += bigEndian ? std::string(3, '\0') + c : c + std::string(3, '\0');
  return out;
}

// ASCII text as a UTF-16 little-endian file with its mark.
std::string Utf16LE(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

void Open(TGame& g) {
  g.Host.Application().RunHandler([&] { g.F().actOptionsExecute(g.F().btnOptions); });
}
void Ok(TGame& g) {
  g.Host.Application().RunHandler([&] { g.F().btnOkClick(g.F().btnOk); });
}

// The options panel's controls, as the load leaves them.
struct TControls {
  float IA, Vitesse, GyroSensibilite;
  int Multisample;
  bool Gyroscope;
};
constexpr TControls DesignValues{0.7f, 1.3f, 1.3f, 0, false}; // no file was read
constexpr TControls ReadDefaults{0.7f, 1.3f, 2.5f, 2, false}; // a file without the values

std::string Differences(TfPrincipale& f, const TControls& want) {
  std::string out;
  if (f.tbForceIA->Value() != want.IA) out += " tbForceIA " + std::to_string(f.tbForceIA->Value());
  if (f.tbVitesse->Value() != want.Vitesse) out += " tbVitesse " + std::to_string(f.tbVitesse->Value());
  if (f.tbGyroSensibilite->Value() != want.GyroSensibilite)
    out += " tbGyroSensibilite " + std::to_string(f.tbGyroSensibilite->Value());
  if (f.cbMultisample->ItemIndex() != want.Multisample)
    out += " cbMultisample " + std::to_string(f.cbMultisample->ItemIndex());
  if (f.cbGyroActive->IsChecked() != want.Gyroscope) out += " cbGyroActive";
  return out;
}

// The game goes on: the loop is not left paused, it ticks, and a match starts and moves the puck.
std::string GoesOn(TGame& g) {
  TfPrincipale& f = g.F();
  if (f.aniBouclePrincipale->Pause) return "the main loop stays paused";
  const long long before = g.Ticks;
  g.RunTicks(20);
  if (g.Ticks != before + 20) return "the main loop no longer ticks";
  g.Play();
  if (!g.Until([&] { return f.aniBouclePrincipale->Running(); }, 200))
    return "the serve never restarts the loop";
  const TPoint3 puck = f.dmyPalet->Position.Point();
  g.RunTicks(5);
  if (f.dmyPalet->Position.Point() == puck) return "the served puck does not move";
  return "";
}

// Runs body in a forked child and hands back the text it returned; whatever the child does to itself
// (limits, mounts, signals) stays in the child.
std::string InChild(const std::function<std::string()>& body) {
  int channel[2];
  if (::pipe(channel) != 0) return "pipe: " + SystemErrorText(errno);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const std::string result = body();
    for (std::size_t done = 0; done < result.size();) {
      const ssize_t n = ::write(channel[1], result.data() + done, result.size() - done);
      if (n <= 0) break;
      done += std::size_t(n);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    result.append(buffer, std::size_t(n));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child died, status " + std::to_string(status);
  return result;
}

} // namespace

// What stands at the path, or what happens to the folder between the start and OK. The start must
// report or ignore it, OK must report it, and nothing on disk may change beyond the save itself.
TEST(FaultsOfTheOptionsFile, EachIsReportedOrHarmlessAndTheGameGoesOn) {
  struct TCase {
    const char* Name;
    std::function<void(const TFolder&)> Prepare;
    std::function<void(const TFolder&)> BeforeOk; // while the game runs
    std::function<std::optional<std::string>(const TFolder&)> StartError, OkError;
    TControls Controls;
    std::function<std::string(const TFolder&)> OnDisk; // after OK: "" or what went wrong
  };
  const auto none = [](const TFolder&) { return std::optional<std::string>(); };
  const auto nothing = [](const TFolder&) {};
  const auto onlyTheFile = [](const TFolder& d) {
    return d.Listing() == std::vector<std::string>{"options.ini"} ? ""
                                                                  : "the folder holds more than options.ini";
  };
  const std::string utf16Text = "[OPTIONS]\r\nIA=0.9\r\nMultisample=2X\r\n";
  // A file whose text stops short: the start keeps it whole in options.ini.bak and says so, OK then
  // saves over what the start rewrote.
  const auto keptAside = [](std::string original, std::string afterOk) {
    return [original, afterOk](const TFolder& d) -> std::string {
      if (ReadAll(d.Path / "options.ini.bak") != original) return "the copy is not the file as it was";
      if (ReadAll(d.File()) != afterOk) return "the save is not the one expected";
      return d.Listing() == std::vector<std::string>{"options.ini", "options.ini.bak"}
                 ? ""
                 : "a temporary was left";
    };
  };
  const auto startsKeptAside = [](const TFolder& d) {
    return std::optional<std::string>(KeptAside(d.File()));
  };
  const std::string defaultsSaved = "[OPTIONS]\r\nIA=0.699999988079071\r\nVitesse=1.29999995231628\r\n"
                                    "Multisample=4X\r\nGyroscope=0\r\nGyroSensibilite=2.5\r\n\r\n";
  const std::string nulFirst = std::string(1, '\0') + "[OPTIONS]\r\nIA=0.9\r\n";
  const std::string utf32LE = std::string("\xFF\xFE\0\0", 4) + Utf32("[OPTIONS]\r\nIA=0.9\r\n", false);
  const std::string utf32BE = std::string("\0\0\xFE\xFF", 4) + Utf32("[OPTIONS]\r\nIA=0.9\r\n", true);
  const std::string nulInUtf16 =
      Utf16LE(utf16Text) + std::string(2, '\0') + Utf16LE("Vitesse=2.2\r\n").substr(2);
  const std::string utf16Saved =
      Utf16LE("[OPTIONS]\r\nIA=0.899999976158142\r\nMultisample=2X\r\n"
              "Vitesse=1.29999995231628\r\nGyroscope=0\r\nGyroSensibilite=2.5\r\n\r\n");

  const TCase cases[] = {
      {"options.ini is a folder",
       [](const TFolder& d) {
         fs::create_directory(d.File());
         WriteAll(d.File() / "keep.txt", "mine");
       },
       nothing, none, [](const TFolder& d) { return CannotCreate(d.File(), EISDIR); }, DesignValues,
       [&](const TFolder& d) -> std::string {
         if (!fs::is_directory(d.File()) || ReadAll(d.File() / "keep.txt") != "mine")
           return "the folder changed";
         return onlyTheFile(d);
       }},
      {"a symbolic link to a missing file",
       [](const TFolder& d) { fs::create_symlink("elsewhere.ini", d.File()); }, nothing, none, none,
       DesignValues,
       [](const TFolder& d) -> std::string {
         // Written through the link, as any program writing to that path would: the link stays.
         if (!fs::is_symlink(d.File())) return "the link was replaced by a plain file";
         return ReadAll(d.Path / "elsewhere.ini") == FirstSave ? ""
                                                               : "the link's target does not hold the save";
       }},
      {"a symbolic link into a missing folder",
       [](const TFolder& d) { fs::create_symlink("absent/options.ini", d.File()); }, nothing, none,
       [](const TFolder& d) { return CannotCreate(d.File(), ENOENT); }, DesignValues,
       [&](const TFolder& d) -> std::string {
         if (!fs::is_symlink(d.File()) || fs::read_symlink(d.File()) != "absent/options.ini")
           return "the link was replaced or changed";
         return onlyTheFile(d);
       }},
      {"a loop of symbolic links",
       [](const TFolder& d) {
         fs::create_symlink("loop.ini", d.File());
         fs::create_symlink("options.ini", d.Path / "loop.ini");
       },
       nothing, none, [](const TFolder& d) { return CannotOpen(d.File(), ELOOP); }, DesignValues,
       [](const TFolder& d) -> std::string {
         if (fs::read_symlink(d.File()) != "loop.ini" ||
             fs::read_symlink(d.Path / "loop.ini") != "options.ini")
           return "the links changed";
         return d.Listing() == std::vector<std::string>{"loop.ini", "options.ini"} ? ""
                                                                                   : "a temporary was left";
       }},
      {"options.ini links to /dev/full", [](const TFolder& d) { fs::create_symlink("/dev/full", d.File()); },
       nothing, [](const TFolder& d) { return CannotOpen(d.File(), EINVAL); },
       [](const TFolder& d) { return CannotOpen(d.File(), EINVAL); }, DesignValues,
       [&](const TFolder& d) -> std::string {
         if (!fs::is_symlink(d.File()) || fs::read_symlink(d.File()) != "/dev/full")
           return "the link changed";
         if (!fs::is_character_file("/dev/full")) return "/dev/full is no longer a device";
         return onlyTheFile(d);
       }},
      {"options.ini is a FIFO (nobody writing to it)",
       [](const TFolder& d) { ASSERT_EQ(::mkfifo(d.File().c_str(), 0644), 0); }, nothing,
       [](const TFolder& d) { return CannotOpen(d.File(), EINVAL); },
       [](const TFolder& d) { return CannotOpen(d.File(), EINVAL); }, DesignValues,
       [&](const TFolder& d) -> std::string {
         return fs::is_fifo(d.File()) ? onlyTheFile(d) : "the FIFO was replaced";
       }},
      {"a UTF-16 file of odd length",
       [&](const TFolder& d) { WriteAll(d.File(), Utf16LE(utf16Text) + "\x41"); }, nothing,
       [](const TFolder& d) { return KeptAside(d.File()); }, none, TControls{0.9f, 1.3f, 2.5f, 1, false},
       [&](const TFolder& d) -> std::string {
         // The dangling byte is gone from the file but kept with the rest in the copy; the encoding
         // and the mark stay, the save fills in the rest.
         const std::string expected =
             Utf16LE("[OPTIONS]\r\nIA=0.899999976158142\r\nMultisample=2X\r\n"
                     "Vitesse=1.29999995231628\r\nGyroscope=0\r\nGyroSensibilite=2.5\r\n\r\n");
         if (ReadAll(d.File()) != expected) return "the file is not the UTF-16 save expected";
         if (ReadAll(d.Path / "options.ini.bak") != Utf16LE(utf16Text) + "\x41")
           return "the copy is not the file";
         return d.Listing() == std::vector<std::string>{"options.ini", "options.ini.bak"}
                    ? ""
                    : "a temporary was left";
       }},
      {"a NUL before the text", [&](const TFolder& d) { WriteAll(d.File(), nulFirst); }, nothing,
       startsKeptAside, none, ReadDefaults, keptAside(nulFirst, defaultsSaved)},
      {"UTF-32 LE, whose mark starts like UTF-16 LE's",
       [&](const TFolder& d) { WriteAll(d.File(), utf32LE); }, nothing, startsKeptAside, none, ReadDefaults,
       keptAside(utf32LE, Utf16LE(defaultsSaved))},
      {"UTF-32 BE, read as 8-bit text", [&](const TFolder& d) { WriteAll(d.File(), utf32BE); }, nothing,
       startsKeptAside, none, ReadDefaults, keptAside(utf32BE, defaultsSaved)},
      {"a NUL inside UTF-16", [&](const TFolder& d) { WriteAll(d.File(), nulInUtf16); }, nothing,
       startsKeptAside, none, TControls{0.9f, 1.3f, 2.5f, 1, false}, keptAside(nulInUtf16, utf16Saved)},
      {"the folder is removed while the game runs", [](const TFolder& d) { WriteAll(d.File(), FirstSave); },
       [](const TFolder& d) { fs::remove_all(d.Path); }, none,
       [](const TFolder& d) { return CannotCreate(d.File(), ENOENT); }, DesignValues,
       [](const TFolder& d) -> std::string { return fs::exists(d.Path) ? "the folder came back" : ""; }},
      {"the folder is replaced by a file while the game runs",
       [](const TFolder& d) { WriteAll(d.File(), FirstSave); },
       [](const TFolder& d) {
         fs::remove_all(d.Path);
         WriteAll(d.Path, "not a folder");
       },
       none, [](const TFolder& d) { return CannotCreate(d.File(), ENOTDIR); }, DesignValues,
       [](const TFolder& d) -> std::string {
         return ReadAll(d.Path) == "not a folder" ? "" : "the file changed";
       }},
  };

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFolder folder;
    c.Prepare(folder);
    TGame game(folder.Path.string());
    std::vector<std::string> expected;
    if (auto e = c.StartError(folder)) expected.push_back(*e);
    EXPECT_EQ(game.Host.Errors(), expected) << "at the start";
    EXPECT_EQ(Differences(game.F(), c.Controls), "");
    game.RunTicks(10);

    c.BeforeOk(folder);
    Open(game);
    game.Wait(600); // the panel slides in
    Ok(game);
    if (auto e = c.OkError(folder)) expected.push_back(*e);
    EXPECT_EQ(game.Host.Errors(), expected) << "after OK";
    EXPECT_EQ(c.OnDisk(folder), "");
    EXPECT_EQ(GoesOn(game), "");
  }
}

// Junk is no options file: the start must come up with the defaults, and the rewrite it makes of the
// file (the document keeps only what stands in sections) must be stable from then on. A megabyte, the
// most a file may hold and still be read.
TEST(FaultsOfTheOptionsFile, AMegabyteOfRandomBytesGivesTheDefaultsAndAStableRewrite) {
  std::mt19937 random(0x0A11CE);
  std::string junk(MaxIniFileSize, '\0');
  for (char& c : junk)
    c = char(random());
  TFolder folder;
  WriteAll(folder.File(), junk);

  std::string rewritten;
  {
    // Random bytes hold NULs: the text ends at the first, and the file is kept aside before the rewrite.
    TGame game(folder.Path.string());
    EXPECT_EQ(game.Host.Errors(), std::vector<std::string>{KeptAside(folder.File())});
    EXPECT_EQ(ReadAll(folder.Path / "options.ini.bak"), junk);
    EXPECT_EQ(Differences(game.F(), ReadDefaults), "");
    rewritten = ReadAll(folder.File());
    EXPECT_EQ(GoesOn(game), "");
  }
  {
    TGame game(folder.Path.string());
    EXPECT_EQ(ReadAll(folder.File()), rewritten) << "the second start changed the file";
    game.F().tbVitesse->SetValue(2.5f);
    game.F().cbMultisample->SetItemIndex(1);
    Ok(game);
    EXPECT_EQ(game.Host.Errors(), std::vector<std::string>{});
  }
  // The save appends its section after whatever the junk's document kept, and the next start reads it.
  EXPECT_TRUE(ReadAll(folder.File()).starts_with(rewritten));
  TGame game(folder.Path.string());
  EXPECT_EQ(Differences(game.F(), TControls{0.7f, 2.5f, 2.5f, 1, false}), "") << "the save did not read back";
  EXPECT_EQ(folder.Listing(), (std::vector<std::string>{"options.ini", "options.ini.bak"}));
}

// A folder that takes no new file, its file rewritten in place, on a disk with no room for the longer
// text (a file of LF lines the start would rewrite with CR LF; M then adds a line): the start leaves
// it as it is without a word (only its layout would change), M says why it could not save, and the
// file keeps every byte it had, its copy in the cache folder gone.
TEST(FaultsOfTheOptionsFile, ARewriteInPlaceWithoutRoomKeepsEveryOldByte) {
  enum class TFill { SizeLimit, SmallTmpfs };
  struct TCase {
    const char* Name;
    TFill Fill;
    std::size_t Size; // about; the lines are whole
    int Error;
  };
  const TCase cases[] = {
      {"file-size limit", TFill::SizeLimit, 35700, EFBIG},
      {"64 KiB tmpfs, full", TFill::SmallTmpfs, 35700, ENOSPC},
      {"64 KiB tmpfs, full, a file just short of a page", TFill::SmallTmpfs, 4080, ENOSPC}};
  const std::string unavailable = "unavailable: ";

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string before = "[OPTIONS]\nIA=0.5\nVitesse=2\nMultisample=2X\nGyroscope=0\nGyroSensibilite=3\n";
    for (int i = 0; before.size() < c.Size - 24; ++i)
      before += "Cle" + std::to_string(i) + "=valeur " + std::to_string(i * 7919) + "\n";
    before.resize(c.Size - 1, 'x');
    before += "\n";
    TFolder folder, cache;
    const std::string result = InChild([&]() -> std::string {
      if (c.Fill == TFill::SmallTmpfs) {
        if (::unshare(CLONE_NEWNS) != 0) return unavailable + "unshare: " + SystemErrorText(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
          return unavailable + "private mounts: " + SystemErrorText(errno);
        if (::mount("tmpfs", folder.Path.c_str(), "tmpfs", 0, "size=64k") != 0)
          return unavailable + "mount: " + SystemErrorText(errno);
      }
      WriteAll(folder.File(), before);
      if (c.Fill == TFill::SmallTmpfs) {
        const int fd = ::open((folder.Path / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(512, 'x');
        std::size_t filled = 0; // bounded, should the mount be larger than asked for
        while (filled < (1u << 20) && ::write(fd, block.data(), block.size()) > 0)
          filled += block.size();
        ::close(fd);
      }
      test_user::HandOver(folder.File());
      test_user::HandOver(cache.Path);
      ::chmod(folder.Path.c_str(), 0555);
      if (!test_user::BecomeUnprivileged()) return "cannot become the unprivileged user";
      ::setenv("XDG_CACHE_HOME", cache.Path.c_str(), 1);
      if (c.Fill == TFill::SizeLimit) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlim_t most = rlim_t(before.size() + 16);
        const struct rlimit limit = {most, most};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit: " + SystemErrorText(errno);
      }
      TGame game(folder.Path.string());
      if (!game.Host.Errors().empty()) return "at the start: " + game.Host.Errors().front();
      if (ReadAll(folder.File()) != before) return "the start changed the file";
      if (game.F().tbVitesse->Value() != 2.0f) return "the start did not read the file";
      game.F().KeyDown(U'm');
      if (game.Host.Errors() != std::vector<std::string>{CannotCreate(folder.File(), c.Error)})
        return "error box: " +
               (game.Host.Errors().empty() ? std::string("nothing") : game.Host.Errors().front());
      if (ReadAll(folder.File()) != before) return "M changed the file";
      if (!fs::is_empty(cache.Path / "rondelo")) return "the copy of the old bytes stayed";
      return GoesOn(game);
    });
    ::chmod(folder.Path.c_str(), 0755);
    if (result.starts_with(unavailable)) {
      std::printf("[   NOTE   ] %s %s; the file-size limit covers a full disk\n", c.Name, result.c_str());
      RecordProperty("tmpfs", result);
      continue;
    }
    EXPECT_EQ(result, "");
    if (c.Fill == TFill::SizeLimit) {
      EXPECT_EQ(ReadAll(folder.File()), before);
    }
  }
}

// A disk that fills up during the save: the error box says so, the options already on disk stay as
// they were, no temporary is left, and the game goes on.
TEST(FaultsOfTheOptionsFile, AFullDiskIsReportedAndKeepsTheOldFile) {
  enum class TFill { SizeLimit, SmallTmpfs };
  struct TCase {
    const char* Name;
    TFill Fill;
    int Error;
  };
  const TCase cases[] = {{"file-size limit", TFill::SizeLimit, EFBIG},
                         {"16 KiB tmpfs", TFill::SmallTmpfs, ENOSPC}};
  const std::string before = "[OPTIONS]\r\nIA=0.5\r\nVitesse=2\r\n\r\n"; // as the start rewrites it
  const std::string unavailable = "unavailable: ";

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFolder folder;
    WriteAll(folder.File(), before);
    const std::string result = InChild([&]() -> std::string {
      if (c.Fill == TFill::SmallTmpfs) {
        // A private mount namespace, so the tmpfs over the folder is seen by this child alone.
        if (::unshare(CLONE_NEWNS) != 0) return unavailable + "unshare: " + SystemErrorText(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
          return unavailable + "private mounts: " + SystemErrorText(errno);
        if (::mount("tmpfs", folder.Path.c_str(), "tmpfs", 0, "size=16k") != 0)
          return unavailable + "mount: " + SystemErrorText(errno);
        WriteAll(folder.File(), before);
      }
      TGame game(folder.Path.string());
      if (!game.Host.Errors().empty()) return "at the start: " + game.Host.Errors().front();
      if (c.Fill == TFill::SmallTmpfs) {
        const int fd = ::open((folder.Path / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'x');
        std::size_t filled = 0; // bounded, should the mount be larger than asked for
        while (filled < (1u << 20) && ::write(fd, block.data(), block.size()) > 0)
          filled += block.size();
        ::close(fd);
      } else {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {16, 16};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit: " + SystemErrorText(errno);
      }
      Ok(game);
      if (game.Host.Errors() != std::vector<std::string>{CannotCreate(folder.File(), c.Error)})
        return "error box: " +
               (game.Host.Errors().empty() ? std::string("nothing") : game.Host.Errors().front());
      if (ReadAll(folder.File()) != before) return "the old file changed";
      std::vector<std::string> left = folder.Listing();
      std::erase(left, "filler");
      if (left != std::vector<std::string>{"options.ini"}) return "a temporary was left";
      return GoesOn(game);
    });
    if (result.starts_with(unavailable)) {
      // Not skipped in silence: the size limit above already filled the disk's part; say why this
      // way of doing it could not run here.
      std::printf("[   NOTE   ] %s %s; the file-size limit covers a full disk\n", c.Name, result.c_str());
      RecordProperty("tmpfs", result);
      continue;
    }
    EXPECT_EQ(result, "");
    EXPECT_EQ(ReadAll(folder.File()), before);
  }
}
