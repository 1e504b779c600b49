// The options panel and the options file through the game: opening and closing, the values applied,
// the file written and read back, and errors that lose nothing.
#include "game_harness.h"
#include "platform/ini/ini_file_io.h"
#include "support/other_user.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  game.Host.Application().NumberFormat.DecimalSeparator = ',';
  Ok(game);
  const std::string text = folder.Read();
  for (const char* line :
       {"IA=0,699999988079071\r\n", "Vitesse=1,29999995231628\r\n", "GyroSensibilite=1,29999995231628\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(OptionsFile, AStartReadsTheFileBackIntoTheControlsAndRewritesItNormalised) {
  TempFolder folder;
  folder.Write("; réglages\r\nstray\r\n[options]\r\nia = 0.9\r\nVitesse=2.2\r\nMultisample=2X\r\n"
               "Gyroscope=$1\r\nGyroSensibilite=9\r\n");
  TGame game(folder.Path.string());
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
  const struct {
    const char* name;
    bool readOnlyFile, readOnlyFolder;
  } cases[] = {{"read-only file", true, false}, {"read-only file in a read-only folder", true, true}};
  for (const auto& c : cases) {
    TempFolder folder;
    const std::string before = "[OPTIONS]\r\nIA=0.5\r\n\r\n";
    folder.Write(before);
    ASSERT_NO_FATAL_FAILURE(test_user::HandOver(folder.Path));
    ASSERT_NO_FATAL_FAILURE(test_user::HandOver(folder.File()));
    if (c.readOnlyFile) ::chmod(folder.File().c_str(), 0444);
    if (c.readOnlyFolder) ::chmod(folder.Path.c_str(), 0555);
    const std::string expected =
        "Impossible de créer le fichier \"" + folder.File() + "\". " + SystemErrorText(EACCES) + ".";
    const std::string result = test_user::RunUnprivileged([&]() -> std::string {
      TGame game(folder.Path.string()); // the start would write the same bytes: it writes nothing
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
// write and OK rewrites the file where it stands.
TEST(OptionsFile, AReadOnlyFolderWithAWritableFileStillSaves) {
  TempFolder folder;
  const std::string before = "[OPTIONS]\r\nIA=0.5\r\n\r\n";
  folder.Write(before);
  ASSERT_NO_FATAL_FAILURE(test_user::HandOver(folder.Path));
  ASSERT_NO_FATAL_FAILURE(test_user::HandOver(folder.File()));
  ::chmod(folder.Path.c_str(), 0555);
  const std::string result = test_user::RunUnprivileged([&]() -> std::string {
    TGame game(folder.Path.string());
    Ok(game);
    return game.Host.Errors().empty() ? "" : game.Host.Errors()[0];
  });
  EXPECT_EQ(result, "");
  EXPECT_EQ(folder.Read(),
            "[OPTIONS]\r\nIA=0.5\r\nVitesse=1.29999995231628\r\nMultisample=4X\r\nGyroscope=0\r\n"
            "GyroSensibilite=2.5\r\n\r\n");
}
