// A match kept: recorded as it is played, written at its end, played to the same end by the replay
// tool and again in the window, where it saves nothing and live input holds or stops it.
#include "game_harness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The end the live game wrote into the kept file: "jeu 3, joueur 2, CPU 7" and the sounds.
std::string Line(const std::string& script, const std::string& start) {
  const std::size_t at = script.find("\n" + start);
  if (at == std::string::npos) return "";
  const std::size_t from = at + 1 + start.size();
  return script.substr(from, script.find('\n', from) - from);
}

std::string EndOf(TfPrincipale& f) {
  return "jeu " + std::to_string(f.jeu) + ", joueur " + std::to_string(f.scoreJoueur) + ", CPU " +
         std::to_string(f.scoreCPU);
}

// The playback's events to the headless game, as the window's host gives them.
class THeadlessPlayback final : public TPlaybackSink {
public:
  explicit THeadlessPlayback(TGame& game) : g_(game) {}
  void Timer() override { g_.Host.TimerEventOnly(*g_.Form); }
  void Frame() override { g_.Host.Frame(*g_.Form); }
  void Key(const std::string& name, int position, bool down) override {
    const SDL_Keycode sym = SDL_GetKeyFromName(name.c_str());
    const bool types = sym > 0 && !(sym & SDLK_SCANCODE_MASK);
    const TKeyEvent key{name, position, types ? char32_t(sym) : U'\0'};
    if (!down) return g_.Form->KeyUp(key);
    g_.Form->KeyDown(key);
    if (types) g_.Form->KeyDown(char32_t(sym));
  }
  void MouseDown(TMouseButton b, TShiftState s, float x, float y) override { g_.Form->MouseDown(b, s, x, y); }
  void MouseUp(TMouseButton b, TShiftState s, float x, float y) override { g_.Form->MouseUp(b, s, x, y); }
  void MouseMove(TShiftState s, float x, float y) override { g_.Form->MouseMove(s, x, y); }
  void CancelPress(float x, float y) override { g_.Form->CancelPress(x, y); }
  void PadAxis(TGamepadAxis axis, float reading) override { sticks_.Read(*g_.Form, axis, reading); }
  void PadButton(TGamepadButton b, bool down) override {
    down ? g_.Form->GamepadButtonDown(b) : g_.Form->GamepadButtonUp(b);
  }
  void Window(TWindowEvent e) override { g_.Host.TellWindowState(*g_.Form, e); }
  void Resize(float w, float h, int ow, int oh) override { g_.Form->Resize(w, h, ow, oh); }

private:
  TGame& g_;
  TGamepadSticks sticks_; // the playback's own, as the window's host has them
};

// A short match (the puck at its fastest, the CPU at its weakest) recorded on a host that keeps
// runs: the player's stick swings the paddle across its zone, and the player pauses once.
struct TKeptMatch : ::testing::Test {
  TTempFolder folder;
  std::unique_ptr<TGame> game;
  std::string optionsBefore;

  // A key pressed and let go, told to the recorder as the window's host tells it.
  void Key(const TKeyEvent& key) {
    TInputRecorder& recorder = game->Host.Application().Recorder;
    recorder.KeyDown(key);
    game->F().KeyDown(key);
    game->F().KeyDown(key.Character);
    recorder.KeyUp(key);
    game->F().KeyUp(key);
  }

  void SetUp() override {
    std::ofstream(folder.Path / "options.ini", std::ios::binary)
        << "[OPTIONS]\r\nIA=0.5\r\nVitesse=2.8\r\nMultisample=Aucun\r\nGyroscope=0\r\nGyroSensibilite=2."
           "5\r\n";
    game = std::make_unique<TGame>(folder.Path.string() + "/", 99);
    game->Host.Application().Recorder.Enabled = true;
    optionsBefore = FileText(folder.Path / "options.ini");
    TfPrincipale& f = game->F();
    game->StartMatch();
    for (int event = 0; event < 60000 && f.jeu == TfPrincipale::JeuMatch; ++event) {
      if (event % 150 == 0) game->Host.GamepadAxis(f, TGamepadAxis::LeftX, (event / 150) % 2 ? 0.9f : -0.9f);
      if (event == 400) game->Host.WindowEvent(f, TWindowEvent::FocusLost, 0, 0); // pauses the match
      if (event == 450) game->Host.WindowEvent(f, TWindowEvent::FocusGained, 0, 0);
      if (event == 460) Key({"Space", 44, U' '}); // resumes it
      game->Event();
    }
  }
};

// The tool plays the kept file, in another folder (it starts from the options it reads there, and
// the file sets its own), to the end the game wrote into it: the same score, the same sounds.
void ExpectTheToolEndsAsTheGameDid(TfPrincipale& f, const std::string& kept) {
  TTempFolder other;
  std::ofstream(other.Path / "script.replay") << kept;
  const std::string cmd = std::string(RONDELO_REPLAY) + " --seed 1 --dir " + other.Path.string() + " < " +
                          (other.Path / "script.replay").string();
  FILE* out = ::popen(cmd.c_str(), "r");
  std::string last;
  char line[1 << 16];
  while (out && std::fgets(line, sizeof line, out))
    last = line;
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(::pclose(out), 0);
  const std::string end = "\"jeu\":" + std::to_string(f.jeu) +
                          ",\"scoreJoueur\":" + std::to_string(f.scoreJoueur) +
                          ",\"scoreCPU\":" + std::to_string(f.scoreCPU) + ",";
  EXPECT_NE(last.find(end), std::string::npos) << last;
  std::string sounds = "\"sounds\":[";
  std::istringstream names(Line(kept, "# sons :"));
  bool first = true;
  for (std::string name; names >> name; first = false)
    sounds += (first ? "\"" : ",\"") + name + "\"";
  EXPECT_NE(last.find(sounds + "]"), std::string::npos) << last;
  EXPECT_NE(last.find("\"errors\":[]"), std::string::npos) << last;
}

TEST_F(TKeptMatch, IsWrittenAtItsEndAndTheToolPlaysItToTheSameEnd) {
  TfPrincipale& f = game->F();
  ASSERT_TRUE(f.jeu == TfPrincipale::JeuPerdu || f.jeu == TfPrincipale::JeuGagne);
  const std::string kept = FileText(folder.Path / TfPrincipale::FichierPartie);
  EXPECT_EQ(kept, f.PartieGardee);
  EXPECT_EQ(Line(kept, "# fin : "), EndOf(f));
  EXPECT_NE(kept.find("\npad axis leftx 0.899999976\n"), std::string::npos);
  EXPECT_NE(kept.find("\nwindow focus-lost\n"), std::string::npos);
  ExpectTheToolEndsAsTheGameDid(f, kept);
}

// A later match starts from the last one's state (the puck fades in at its serve, the paddles
// where they were): the file holds it.
TEST_F(TKeptMatch, ALaterMatchIsKeptAsExactly) {
  TfPrincipale& f = game->F();
  const std::string firstKept = f.PartieGardee;
  game->Wait(1500);
  Key({"Space", 44, U' '});
  ASSERT_EQ(f.jeu, TfPrincipale::JeuMatch);
  for (int event = 0; event < 60000 && f.jeu == TfPrincipale::JeuMatch; ++event) {
    if (event % 170 == 0) game->Host.GamepadAxis(f, TGamepadAxis::LeftX, (event / 170) % 2 ? -0.7f : 0.8f);
    game->Event();
  }
  ASSERT_NE(f.PartieGardee, firstKept);
  EXPECT_EQ(FileText(folder.Path / TfPrincipale::FichierPartie), f.PartieGardee);
  ExpectTheToolEndsAsTheGameDid(f, f.PartieGardee);
}

// Started at once on the result, a match begins while the last one's fades still run (its serve
// comes twice): the file holds where they stood, and the match played again at once ends the same.
TEST_F(TKeptMatch, AMatchStartedWhileTheLastOnesFadesRunIsKeptAsExactly) {
  TfPrincipale& f = game->F();
  game->Wait(200);
  ASSERT_TRUE(f.disparition->Running());
  Key({"Return", 40, U'\r'});
  ASSERT_EQ(f.jeu, TfPrincipale::JeuMatch);
  for (int event = 0; event < 60000 && f.jeu == TfPrincipale::JeuMatch; ++event) {
    if (event % 130 == 0) game->Host.GamepadAxis(f, TGamepadAxis::LeftX, (event / 130) % 2 ? -0.6f : 0.9f);
    game->Event();
  }
  const std::string kept = f.PartieGardee, end = EndOf(f);
  EXPECT_NE(kept.find("\nrunning disparition "), std::string::npos);
  ExpectTheToolEndsAsTheGameDid(f, kept);

  game->Wait(300); // R at once: this match's fades run too
  ASSERT_TRUE(f.RevoirPartie());
  THeadlessPlayback sink(*game);
  f.Application().Playback.Finish(sink);
  EXPECT_EQ(EndOf(f), end);
}

TEST_F(TKeptMatch, PlayedAgainOnTimeItEndsAsTheMatchDidAndSavesNothing) {
  TfPrincipale& f = game->F();
  const std::string end = EndOf(f), kept = f.PartieGardee;
  game->Wait(2000);                   // the result tumbles
  f.Application().Sound.SetOn(false); // muted by the player meanwhile
  TInputPlayback& playback = f.Application().Playback;
  f.FormKeyDown(nullptr, U'r');
  ASSERT_TRUE(f.EnRevoir() && playback.Active());
  ASSERT_NE(f.CarteRevoir, nullptr);
  EXPECT_TRUE(f.CarteRevoir->Visible());
  THeadlessPlayback sink(*game);
  double now = 5000;
  bool matchSeen = false;
  for (int turn = 0; turn < 100000 && playback.Active(); ++turn, now += 0.01) {
    if (turn == 300) playback.Hold(true, now);
    if (turn >= 300 && turn < 400) {
      ASSERT_TRUE(playback.Held());
    }
    if (turn == 400) playback.Hold(false, now);
    playback.Run(now, sink);
    matchSeen = matchSeen || f.jeu == TfPrincipale::JeuMatch;
    EXPECT_FALSE(f.Application().Sound.On());
  }
  EXPECT_TRUE(matchSeen);
  EXPECT_FALSE(playback.Active());
  EXPECT_FALSE(f.EnRevoir());
  EXPECT_FALSE(f.CarteRevoir->Visible());
  EXPECT_EQ(EndOf(f), end);
  EXPECT_EQ(f.PartieGardee, kept);
  EXPECT_EQ(FileText(folder.Path / TfPrincipale::FichierPartie), kept);
  EXPECT_EQ(FileText(folder.Path / "options.ini"), optionsBefore);
  EXPECT_FLOAT_EQ(f.tbVitesse->Value(), 2.8f);
}

TEST_F(TKeptMatch, StoppedByAKeyItGoesStraightToTheResult) {
  TfPrincipale& f = game->F();
  const std::string end = EndOf(f);
  game->Wait(2000);
  TInputPlayback& playback = f.Application().Playback;
  ASSERT_TRUE(f.RevoirPartie());
  THeadlessPlayback sink(*game);
  for (double now = 0; now < 3; now += 0.01)
    playback.Run(now, sink);
  ASSERT_EQ(f.jeu, TfPrincipale::JeuMatch);
  playback.LiveKey(TKeyEvent{"X", 27, U'x'}, 3, sink);
  EXPECT_FALSE(playback.Active());
  EXPECT_FALSE(f.EnRevoir());
  EXPECT_EQ(EndOf(f), end);
}

TEST_F(TKeptMatch, ThePauseKeyHoldsItAndAnotherKeyOnlyResumesWhenHeld) {
  TfPrincipale& f = game->F();
  game->Wait(2000);
  TInputPlayback& playback = f.Application().Playback;
  ASSERT_TRUE(f.RevoirPartie());
  THeadlessPlayback sink(*game);
  playback.Run(0, sink);
  playback.LiveKey(TKeyEvent{"P", 19, U'p'}, 1, sink);
  EXPECT_TRUE(playback.Held());
  playback.LiveKey(TKeyEvent{"Space", 44, U' '}, 2, sink);
  EXPECT_FALSE(playback.Held());
  EXPECT_TRUE(playback.Active());
  playback.LiveWindow(TWindowEvent::FocusLost, 3);
  EXPECT_TRUE(playback.Held());
  playback.LivePress(4, sink);
  EXPECT_FALSE(playback.Held());
  EXPECT_TRUE(playback.Active());
  playback.LivePadButton(TGamepadButton::B, 5, sink);
  EXPECT_FALSE(playback.Active());
}

TEST_F(TKeptMatch, ThePadsYPlaysItAgainOnTheResultOnly) {
  TfPrincipale& f = game->F();
  f.Commande(TfPrincipale::TCommande::Pause); // a result is not paused: nothing
  game->Wait(1500);
  f.GamepadButtonDown(TGamepadButton::Y);
  EXPECT_TRUE(f.EnRevoir());
  THeadlessPlayback sink(*game);
  f.Application().Playback.Finish(sink);
  EXPECT_FALSE(f.EnRevoir());
  f.actJouerExecute(f.btnPlay); // in a match, Y is no command
  f.GamepadButtonDown(TGamepadButton::Y);
  EXPECT_FALSE(f.EnRevoir());
}

// Installed, the match is kept in the user's data folder, made for it (mode 0700).
TEST(KeptMatchRecorder, AnInstalledGameKeepsItInTheDataFolder) {
  TTempFolder tree;
  std::filesystem::create_directories(tree.Path / "usr/games");
  std::filesystem::create_directories(tree.Path / "usr/share" / RondeloName);
  const std::string data = (tree.Path / "data").string();
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::string saved = before ? before : "";
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  {
    TGame game((tree.Path / "usr/games").string() + "/");
    game.Host.Application().Recorder.Enabled = true;
    game.F().tbVitesse->SetValue(2.9f);
    game.StartMatch();
    game.Until([&] { return game.F().jeu != TfPrincipale::JeuMatch; });
    const std::filesystem::path kept =
        std::filesystem::path(data) / RondeloName / TfPrincipale::FichierPartie;
    EXPECT_EQ(FileText(kept), game.F().PartieGardee);
    EXPECT_FALSE(game.F().PartieGardee.empty());
    EXPECT_EQ(std::filesystem::status(kept.parent_path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::exists(tree.Path / "usr/games" / TfPrincipale::FichierPartie));
  }
  if (before)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

TEST(KeptMatchRecorder, NothingIsKeptWhereTheHostKeepsNoRuns) {
  TTempFolder folder;
  TGame game(folder.Path.string() + "/");
  game.F().tbVitesse->SetValue(2.9f);
  game.StartMatch();
  game.Until([&] { return game.F().jeu != TfPrincipale::JeuMatch; });
  EXPECT_NE(game.F().jeu, TfPrincipale::JeuMatch);
  EXPECT_TRUE(game.F().PartieGardee.empty());
  EXPECT_FALSE(std::filesystem::exists(folder.Path / TfPrincipale::FichierPartie));
  EXPECT_FALSE(game.F().RevoirPartie());
}

} // namespace
