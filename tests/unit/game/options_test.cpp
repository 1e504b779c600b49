// The options panel and the options file through the game: opening and closing, the values applied,
// the file written and read back, and errors that lose nothing.
#include "game_harness.h"
#include "platform/ini/ini_file_io.h"
#include "support/lock_holder.h"
#include "support/other_user.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TempFolder : TTempFolder {
  std::string File() const { return (Path / "options.ini").string(); }
  std::string Read() const {
    std::ifstream in(File(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }
};

void Ok(TGame& g) {
  g.Host.Application().RunHandler([&] { g.F().btnOkClick(g.F().btnOk); });
}
void Open(TGame& g) {
  g.Host.Application().RunHandler([&] { g.F().actOptionsExecute(g.F().btnOptions); });
}

const char* const FirstSave = "[OPTIONS]\r\nIA=0.699999988079071\r\nVitesse=1.29999995231628\r\n"
                              "Multisample=Aucun\r\nGyroscope=0\r\nGyroSensibilite=1.29999995231628\r\n\r\n";

} // namespace

TEST(OptionsPanel, CentredOnTheOuterWindowAndSlidingFromAboveTheTop) {
  const struct {
    int w, h;
    float x, y;
  } cases[] = {{345, 540, 7, 110}, {361, 579, 15, 130}};
  for (const auto& c : cases) {
    TGame game;
    TfPrincipale& f = game.F();
    f.OuterWidth = c.w;
    f.OuterHeight = c.h;
    Open(game);
    EXPECT_TRUE(f.aniBouclePrincipale->Pause);
    EXPECT_TRUE(f.layOptions->Visible());
    EXPECT_EQ(f.layOptions->X(), c.x);
    EXPECT_EQ(f.layOptions->Y(), -321);
    game.Wait(250);
    EXPECT_GT(f.layOptions->Y(), -321);
    EXPECT_LT(f.layOptions->Y(), c.y);
    game.Wait(260);
    EXPECT_EQ(f.layOptions->Y(), c.y);
  }
}

TEST(OptionsPanel, WhileOpenNoTickRunsButOtherAnimationsGoOn) {
  TGame game;
  TfPrincipale& f = game.F();
  game.StartMatch();
  Open(game);
  const long long ticks = game.Ticks;
  const TPoint3 puck = f.dmyPalet->Position.Point();
  f.raquetteJoueur->Position.SetX(5);
  AnimateFloat(f.raquetteJoueur, "Position.X", 0, 0.2);
  game.Wait(1000);
  EXPECT_EQ(game.Ticks, ticks);
  EXPECT_EQ(f.dmyPalet->Position.Point(), puck);
  EXPECT_EQ(f.raquetteJoueur->Position.X(), 0); // the glide home went on
  Ok(game);
  EXPECT_FALSE(f.aniBouclePrincipale->Pause);
  game.RunTicks(1);
  EXPECT_NE(f.dmyPalet->Position.Point(), puck);
}

TEST(OptionsPanel, OkWhileSlidingJumpsToTheCentreAndSlidesUpAppliesAndSaves) {
  TempFolder folder;
  TGame game(folder.Path.string());
  TfPrincipale& f = game.F();
  Open(game);
  game.Wait(100);
  f.cbMultisample->SetItemIndex(1);
  Ok(game);
  EXPECT_EQ(f.layOptions->Y(), 110);
  EXPECT_EQ(f.affichage3D->Multisample(), TMultisample::TwoSamples);
  EXPECT_NE(folder.Read().find("Multisample=2X\r\n"), std::string::npos);
  game.Wait(510);
  EXPECT_EQ(f.layOptions->Y(), -321);
  EXPECT_TRUE(f.layOptions->Visible()); // parked, not hidden
}

TEST(OptionsPanel, TheAntiAliasingReachesTheViewOnlyOnOk) {
  TGame game;
  TfPrincipale& f = game.F();
  const TMultisample expected[] = {TMultisample::None, TMultisample::TwoSamples, TMultisample::FourSamples};
  for (int item : {0, 2, 1}) {
    const TMultisample before = f.affichage3D->Multisample();
    f.cbMultisample->SetItemIndex(item);
    EXPECT_EQ(f.affichage3D->Multisample(), before);
    Ok(game);
    EXPECT_EQ(f.affichage3D->Multisample(), expected[item]);
  }
}

TEST(OptionsPanel, TheCheckBoxOnlyEnablesTheSensitivityBar) {
  TGame game;
  TfPrincipale& f = game.F();
  EXPECT_FALSE(f.tbGyroSensibilite->Enabled());
  f.cbGyroActive->SetIsChecked(true);
  EXPECT_TRUE(f.tbGyroSensibilite->Enabled());
  EXPECT_FALSE(game.Host.Application().Sensors->Started()); // the sensor waits for OK
  f.cbGyroActive->SetIsChecked(false);
  EXPECT_FALSE(f.tbGyroSensibilite->Enabled());
}

TEST(OptionsFile, TheFirstOkWithUntouchedControlsWritesExactlyThe127Bytes) {
  TempFolder folder;
  TGame game(folder.Path.string());
  EXPECT_FALSE(fs::exists(folder.File())); // start-up made nothing
  Ok(game);
  EXPECT_EQ(folder.Read(), FirstSave);
  EXPECT_EQ(folder.Read().size(), 127u);
  EXPECT_TRUE(game.Host.Errors().empty());
}

TEST(OptionsFile, WithACommaSeparatorTheNumbersUseIt) {
  TempFolder folder;
  TGame game(folder.Path.string());
  game.Host.Application().NumberFormat.DecimalMark = ',';
  Ok(game);
  const std::string text = folder.Read();
  for (const char* line :
       {"IA=0,699999988079071\r\n", "Vitesse=1,29999995231628\r\n", "GyroSensibilite=1,29999995231628\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(OptionsFile, AStartReadsTheFileBackIntoTheControlsAndRewritesItNormalised) {
  TempFolder folder;
  const std::string written =
      "; réglages\r\nstray\r\n[options]\r\nia = 0.9\r\nVitesse=2.2\r\nMultisample=2X\r\n"
      "Gyroscope=$1\r\nGyroSensibilite=9\r\n";
  folder.Write(written);
  TGame game(folder.Path.string());
  // The comment and the stray line are dropped: the file is kept first, and the start says where.
  ASSERT_EQ(game.Host.Errors().size(), 1u);
  EXPECT_EQ(game.Host.Errors()[0],
            "Le fichier \"" + folder.File() +
                "\" contient des lignes que le jeu ne garde pas. Il a été conservé tel quel "
                "sous \"" +
                folder.File() + ".bak\".");
  std::ifstream kept(folder.File() + ".bak", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), written);
  TfPrincipale& f = game.F();
  EXPECT_FLOAT_EQ(f.tbForceIA->Value(), 0.9f);
  EXPECT_FLOAT_EQ(f.tbVitesse->Value(), 2.2f);
  EXPECT_EQ(f.cbMultisample->ItemIndex(), 1);
  EXPECT_TRUE(f.cbGyroActive->IsChecked());
  EXPECT_TRUE(f.tbGyroSensibilite->Enabled());
  EXPECT_EQ(f.tbGyroSensibilite->Value(), 5);                        // kept within its range
  EXPECT_EQ(f.affichage3D->Multisample(), TMultisample::TwoSamples); // in force from the start
  EXPECT_EQ(folder.Read(), "[options]\r\nia=0.9\r\nVitesse=2.2\r\nMultisample=2X\r\nGyroscope=$1\r\n"
                           "GyroSensibilite=9\r\n\r\n");
  Ok(game);
  EXPECT_EQ(folder.Read(),
            "[options]\r\nIA=0.899999976158142\r\nVitesse=2.20000004768372\r\nMultisample=2X\r\n"
            "Gyroscope=1\r\nGyroSensibilite=5\r\n\r\n");
}

TEST(OptionsFile, AnExistingFileWithoutValuesGivesTheReadingDefaults) {
  TempFolder folder;
  folder.Write("");
  TGame game(folder.Path.string());
  TfPrincipale& f = game.F();
  EXPECT_EQ(f.cbMultisample->ItemIndex(), 2);               // "4X"
  EXPECT_FLOAT_EQ(f.tbGyroSensibilite->Value(), 2.5f);      // not the bar's own 1.3
  EXPECT_FALSE(game.Host.Application().Sensors->Started()); // unchecked: the service is never started
  EXPECT_EQ(folder.Read(), "");
}

TEST(OptionsFile, WithoutAFileTheControlsKeepTheirDesignValues) {
  TempFolder folder;
  fs::create_directory(folder.File()); // a folder of that name does not count
  TGame game(folder.Path.string());
  TfPrincipale& f = game.F();
  EXPECT_EQ(f.cbMultisample->ItemIndex(), 0);
  EXPECT_FLOAT_EQ(f.tbGyroSensibilite->Value(), 1.3f);
  EXPECT_TRUE(game.Host.Errors().empty());
}

TEST(OptionsFile, AFailedSaveIsReportedLosesNothingAndTheGameResumes) {
  // A start whose rewrite would change only the layout leaves the file it cannot write without a word.
  const struct {
    const char* name;
    bool readOnlyFile, readOnlyFolder;
    const char* before;
  } cases[] = {{"read-only file", true, false, "[OPTIONS]\r\nIA=0.5\r\n\r\n"},
               {"read-only file in a read-only folder", true, true, "[OPTIONS]\r\nIA=0.5\r\n\r\n"},
               {"read-only file in another layout", true, false, "; mes options\n[OPTIONS]\nIA = 0.5\n"}};
  for (const auto& c : cases) {
    TempFolder folder;
    const std::string before = c.before;
    folder.Write(before);
    ASSERT_NO_FATAL_FAILURE(test_user::HandOver(folder.Path));
    ASSERT_NO_FATAL_FAILURE(test_user::HandOver(folder.File()));
    if (c.readOnlyFile) ::chmod(folder.File().c_str(), 0444);
    if (c.readOnlyFolder) ::chmod(folder.Path.c_str(), 0555);
    const std::string expected =
        "Impossible de créer le fichier \"" + folder.File() + "\". " + SystemErrorText(EACCES) + ".";
    const std::string result = test_user::RunUnprivileged([&]() -> std::string {
      TGame game(folder.Path.string()); // nothing it must write: no word
      if (!game.Host.Errors().empty()) return "at the start: " + game.Host.Errors()[0];
      game.F().tbVitesse->SetValue(2);
      Ok(game);
      const auto& errors = game.Host.Errors();
      if (errors.size() != 1) return std::to_string(errors.size()) + " errors at OK";
      if (game.F().aniBouclePrincipale->Pause) return "frozen behind the panel";
      return errors[0];
    });
    EXPECT_EQ(result, expected) << c.name;
    EXPECT_EQ(folder.Read(), before) << c.name;
  }
}

// An installed game (its executable in games/ beside share/rondelo/) saves into the user's XDG
// folder, making it, with the same bytes the build-tree game writes beside itself; start-up makes
// nothing, and a folder that cannot be made is reported as the save's failure.
TEST(OptionsFile, AnInstalledGameSavesInTheUsersConfigurationFolder) {
  TempFolder root;
  fs::create_directories(root.Path / "usr/share/rondelo");
  fs::create_directories(root.Path / "usr/games");
  const fs::path xdg = root.Path / "config", file = xdg / "rondelo/options.ini";
  ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  {
    TGame game((root.Path / "usr/games").string());
    EXPECT_FALSE(fs::exists(xdg)); // start-up made nothing
    Ok(game);
    EXPECT_TRUE(game.Host.Errors().empty());
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), FirstSave);
    EXPECT_TRUE(fs::is_empty(root.Path / "usr/games"));
  }
  {
    fs::remove_all(xdg);
    std::ofstream(xdg) << "not a folder";
    TGame game((root.Path / "usr/games").string());
    Ok(game);
    ASSERT_EQ(game.Host.Errors().size(), 1u);
    EXPECT_EQ(game.Host.Errors()[0],
              "Impossible de créer le fichier \"" + file.string() + "\". " + SystemErrorText(ENOTDIR) + ".");
  }
  ::unsetenv("XDG_CONFIG_HOME");
}

// A folder the player cannot write, holding an options file the player can: the start has nothing to
// write and OK rewrites the file where it stands, its old bytes kept in the user's cache folder
// meanwhile and gone after.
TEST(OptionsFile, AReadOnlyFolderWithAWritableFileStillSaves) {
  TempFolder folder, cache;
  const std::string before = "[OPTIONS]\r\nIA=0.5\r\n\r\n";
  folder.Write(before);
  ASSERT_NO_FATAL_FAILURE(test_user::HandOver(folder.Path));
  ASSERT_NO_FATAL_FAILURE(test_user::HandOver(folder.File()));
  ASSERT_NO_FATAL_FAILURE(test_user::HandOver(cache.Path));
  ::chmod(folder.Path.c_str(), 0555);
  const std::string result = test_user::RunUnprivileged([&]() -> std::string {
    ::setenv("XDG_CACHE_HOME", cache.Path.c_str(), 1);
    TGame game(folder.Path.string());
    Ok(game);
    return game.Host.Errors().empty() ? "" : game.Host.Errors()[0];
  });
  EXPECT_EQ(result, "");
  EXPECT_EQ(folder.Read(),
            "[OPTIONS]\r\nIA=0.5\r\nVitesse=1.29999995231628\r\nMultisample=4X\r\nGyroscope=0\r\n"
            "GyroSensibilite=2.5\r\n\r\n");
  EXPECT_TRUE(fs::is_empty(cache.Path / "rondelo")) << "the copy of the old bytes stayed";
}

namespace {

// What a start shows of the five options.
struct TShown {
  float IA, Vitesse, GyroSensibilite;
  int Multisample;
  bool Gyroscope;
  bool operator==(const TShown&) const = default;
};

TShown Shown(TGame& g) {
  TfPrincipale& f = g.F();
  return {f.tbForceIA->Value(), f.tbVitesse->Value(), f.tbGyroSensibilite->Value(),
          f.cbMultisample->ItemIndex(), f.cbGyroActive->IsChecked()};
}

std::ostream& operator<<(std::ostream& out, const TShown& s) {
  return out << s.IA << " " << s.Vitesse << " " << s.GyroSensibilite << " " << s.Multisample << " "
             << s.Gyroscope;
}

} // namespace

// M saves the sound's state at once. A file without the options gets them too, as they were last
// applied, so a start after any number of M presses shows what the start before it showed.
TEST(OptionsFile, AStartAfterMShowsTheOptionsOfTheStartBefore) {
  const struct {
    const char* name;
    const char* file; // nullptr: no file
    int presses;
    const char* saved; // the file after the presses, nullptr: not checked
  } cases[] = {
      {"no file, M once", nullptr, 1,
       "[OPTIONS]\r\nIA=0.699999988079071\r\nVitesse=1.29999995231628\r\nMultisample=Aucun\r\nGyroscope=0\r\n"
       "GyroSensibilite=1.29999995231628\r\nSon=0\r\n\r\n"},
      {"no file, M twice", nullptr, 2,
       "[OPTIONS]\r\nIA=0.699999988079071\r\nVitesse=1.29999995231628\r\nMultisample=Aucun\r\nGyroscope=0\r\n"
       "GyroSensibilite=1.29999995231628\r\nSon=1\r\n\r\n"},
      {"a file with one option", "[OPTIONS]\r\nIA=0.9\r\n", 1,
       "[OPTIONS]\r\nIA=0.9\r\nVitesse=1.29999995231628\r\nMultisample=4X\r\nGyroscope=0\r\nGyroSensibilite="
       "2.5\r\n"
       "Son=0\r\n\r\n"},
      {"a file of Son only", "[OPTIONS]\r\nSon=0\r\n", 2, nullptr},
      {"a whole file: only Son is written",
       "[OPTIONS]\r\nIA=1\r\nVitesse=3\r\nMultisample=2X\r\nGyroscope=1\r\n"
       "GyroSensibilite=5\r\n",
       1,
       "[OPTIONS]\r\nIA=1\r\nVitesse=3\r\nMultisample=2X\r\nGyroscope=1\r\nGyroSensibilite=5\r\nSon="
       "0\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    if (c.file) folder.Write(c.file);
    TShown before{};
    {
      TGame game(folder.Path.string());
      before = Shown(game);
      for (int i = 0; i < c.presses; ++i)
        game.F().KeyDown(U'm');
      EXPECT_TRUE(game.Host.Errors().empty());
    }
    if (c.saved) {
      EXPECT_EQ(folder.Read(), c.saved);
    }
    TGame next(folder.Path.string());
    EXPECT_EQ(Shown(next), before);
  }
}

// What the open panel shows is the player's until OK: M saves the options as last applied.
TEST(OptionsFile, MNeverSavesWhatTheOpenPanelShowsButOkDidNotConfirm) {
  TempFolder folder;
  TGame game(folder.Path.string());
  TfPrincipale& f = game.F();
  Open(game);
  f.tbVitesse->SetValue(2.5f);
  f.cbMultisample->SetItemIndex(2);
  f.KeyDown(U'm');
  EXPECT_EQ(folder.Read(), std::string(FirstSave, 125) + "Son=0\r\n\r\n");
  Ok(game);
  const std::string confirmed = folder.Read();
  EXPECT_NE(confirmed.find("\r\nVitesse=2.5\r\nMultisample=4X\r\n"), std::string::npos) << confirmed;
  Open(game);
  f.tbVitesse->SetValue(3);
  f.KeyDown(U'm');
  std::string expected = confirmed;
  expected.replace(expected.find("Son=0"), 5, "Son=1");
  EXPECT_EQ(folder.Read(), expected);
  EXPECT_TRUE(game.Host.Errors().empty());
}

// A file far larger than any options file: set aside by a rename before anything reads it, the game
// starting with the values it has without a file and saying once where the file went.
TEST(OptionsFile, AFileFarTooLargeIsSetAsideAtStartAndSaidOnce) {
  TempFolder folder;
  const std::string bytes = "[OPTIONS]\r\nIA=0.9\r\nVitesse=2\r\n" + std::string(3 << 20, ';') + "\r\n";
  folder.Write(bytes);
  struct stat before {};
  ASSERT_EQ(::stat(folder.File().c_str(), &before), 0);
  const std::string kept = folder.File() + ".bak";
  TShown design{};
  {
    TGame game(folder.Path.string());
    EXPECT_EQ(game.Host.Errors(),
              std::vector<std::string>{"Le fichier \"" + folder.File() +
                                       "\" est trop grand pour être lu. Il a été mis de côté sous \"" + kept +
                                       "\"."});
    design = Shown(game);
  }
  EXPECT_EQ(design, Shown(*std::make_unique<TGame>()));
  EXPECT_FALSE(fs::exists(folder.File())) << "the start wrote a file";
  struct stat moved {};
  ASSERT_EQ(::stat(kept.c_str(), &moved), 0);
  EXPECT_EQ(moved.st_ino, before.st_ino);
  TGame next(folder.Path.string());
  EXPECT_TRUE(next.Host.Errors().empty()) << "said twice";
  EXPECT_EQ(fs::file_size(kept), bytes.size());
}

// Another program holding the file's lock all along (`flock options.ini sleep 60`): the start waits
// a bounded time and reads the file without rewriting it; a save that cannot take the lock says so
// and writes nothing; once the lock is free the save goes through.
TEST(OptionsFile, AnotherProgramsLockHoldsNeitherTheStartNorASaveForLong) {
  TempFolder folder;
  const std::string before = "[OPTIONS]\nIA=0.5\nVitesse=2\n"; // a start would rewrite its layout
  folder.Write(before);
  test_lock::THolder holder(folder.File());
  ASSERT_TRUE(holder.Holding());
  TGame game(folder.Path.string());
  EXPECT_TRUE(game.Host.Errors().empty());
  EXPECT_EQ(game.F().tbVitesse->Value(), 2.0f);
  EXPECT_EQ(folder.Read(), before);
  Ok(game);
  EXPECT_EQ(game.Host.Errors(), std::vector<std::string>{"Impossible de créer le fichier \"" + folder.File() +
                                                         "\". Un autre programme le tient verrouillé."});
  EXPECT_EQ(folder.Read(), before);
  holder.Release();
  Ok(game);
  EXPECT_EQ(game.Host.Errors().size(), 1u);
  EXPECT_NE(folder.Read().find("\r\nVitesse=2\r\n"), std::string::npos) << folder.Read();
}

// A game killed while it rewrote the file in place left the old bytes in the user's cache folder and
// a file half old, half new: the next start puts the old bytes back before it reads them.
TEST(OptionsFile, AStartPutsBackWhatAKilledRewriteInPlaceKept) {
  TempFolder folder, cache;
  const std::string old = "[OPTIONS]\r\nIA=0.5\r\nVitesse=2\r\n\r\n";
  folder.Write("[OPTIONS]\r\nIA=1\r\nVitesse=3\r\n\r\nVit");
  const char* const was = std::getenv("XDG_CACHE_HOME");
  const std::string before = was ? was : "";
  ::setenv("XDG_CACHE_HOME", cache.Path.c_str(), 1);
  SetIniRescueFolder((cache.Path / "rondelo/").string());
  const std::string copy = IniRescuePath(folder.File());
  fs::create_directories(cache.Path / "rondelo");
  std::ofstream(copy, std::ios::binary) << old;
  {
    TGame game(folder.Path.string());
    EXPECT_TRUE(game.Host.Errors().empty());
    EXPECT_EQ(game.F().tbForceIA->Value(), 0.5f);
    EXPECT_EQ(game.F().tbVitesse->Value(), 2.0f);
  }
  EXPECT_EQ(folder.Read(), old);
  EXPECT_FALSE(fs::exists(copy));
  if (was) {
    ::setenv("XDG_CACHE_HOME", before.c_str(), 1);
  } else {
    ::unsetenv("XDG_CACHE_HOME");
  }
  SetIniRescueFolder("");
}
