// A match kept: recorded as it is played, written at its end, played to the same end by the replay
// tool and again in the window, where it saves nothing and live input holds or stops it.
#include "game_harness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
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
  void MouseDown(TPointerButton b, THeldInputs s, float x, float y) override {
    g_.Form->MouseDown(b, s, x, y);
  }
  void MouseUp(TPointerButton b, THeldInputs s, float x, float y) override { g_.Form->MouseUp(b, s, x, y); }
  void MouseMove(THeldInputs s, float x, float y) override { g_.Form->MouseMove(s, x, y); }
  void CancelPress(float x, float y) override { g_.Form->CancelPress(x, y); }
  void PadAxis(TGamepadAxis axis, float reading) override { sticks_.Read(*g_.Form, axis, reading); }
  void PadHeard(TGamepadAxis axis, float value) override { sticks_.Heard(axis, value); }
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

// --- The course, timer by timer -------------------------------------------------------------------

// What a timer event starts from: the paddles, the puck, the options panel, the score.
std::string Course(TfPrincipale& f) {
  const TPoint3 p = f.raquetteJoueur->Position.Point(), puck = f.dmyPalet->Position.Point();
  char text[256];
  std::snprintf(text, sizeof text,
                "player %.9g %.9g puck %.9g %.9g cpu %.9g panel %d %.9g %.9g score %d %d %d", double(p.X),
                double(p.Y), double(puck.X), double(puck.Y), double(f.CPUPaddle()->Position.X()),
                int(f.layOptions->Visible()), double(f.layOptions->X()), double(f.layOptions->Y()),
                int(f.scoreJoueur), int(f.scoreCPU), int(f.jeu));
  return text;
}

// The same from one of the tool's dumps.
std::string CourseOfDump(const std::string& dump) {
  std::size_t at = 0;
  const auto number = [&](const std::string& key) {
    at = dump.find("\"" + key + "\":", at);
    if (at == std::string::npos) return 0.0f;
    at += key.size() + 3;
    return float(std::strtod(dump.c_str() + at, nullptr));
  };
  const auto whole = [&](const std::string& key) { return int(number(key)); };
  const int jeu = whole("jeu"), joueur = whole("scoreJoueur"), cpu = whole("scoreCPU");
  const float puckX = number("x"), puckY = number("y");
  at = dump.find("\"raquetteJoueur\"");
  const float px = number("x"), py = number("y");
  at = dump.find("\"raquetteCPU\"");
  const float cx = number("x");
  at = dump.find("\"layOptions\"");
  const bool shown = dump.compare(dump.find("\"visible\":", at) + 10, 4, "true") == 0;
  const float lx = number("x"), ly = number("y");
  char text[256];
  std::snprintf(text, sizeof text,
                "player %.9g %.9g puck %.9g %.9g cpu %.9g panel %d %.9g %.9g score %d %d %d", double(px),
                double(py), double(puckX), double(puckY), double(cx), int(shown), double(lx), double(ly),
                joueur, cpu, jeu);
  return text;
}

// The tool's course through a kept file: a dump before every timer event of the match (before the
// sensor and clock lines that belong to it), and the file's own at the end.
std::vector<std::string> ToolCourse(const std::string& kept) {
  std::istringstream in(kept);
  std::string script, block;
  bool match = false;
  for (std::string line; std::getline(in, line);) {
    if (match && (line.rfind("clock ", 0) == 0 || line.rfind("sensor ", 0) == 0)) {
      block += line + "\n";
      continue;
    }
    if (match && line == "timer") script += "dump\n";
    script += block + line + "\n";
    block.clear();
    match = match || line.rfind("match ", 0) == 0;
  }
  TTempFolder other;
  std::ofstream(other.Path / "script.replay") << script;
  const std::string cmd = std::string(RONDELO_REPLAY) + " --seed 1 --dir " + other.Path.string() + " < " +
                          (other.Path / "script.replay").string();
  FILE* out = ::popen(cmd.c_str(), "r");
  std::vector<std::string> course;
  std::string line;
  char piece[1 << 12];
  while (out && std::fgets(piece, sizeof piece, out)) {
    line += piece;
    if (line.back() != '\n') continue;
    course.push_back(CourseOfDump(line));
    line.clear();
  }
  EXPECT_EQ(out ? ::pclose(out) : -1, 0);
  return course;
}

// The playback's events to the game, the course noted before each timer event of the match.
class TCoursePlayback final : public TPlaybackSink {
public:
  explicit TCoursePlayback(TGame& game) : g_(game), inner_(game) {}
  std::vector<std::string> Course;
  void Timer() override {
    if (timers_++ > 0) Course.push_back(::Course(*g_.Form)); // not the one before the match line
    inner_.Timer();
  }
  void Frame() override { inner_.Frame(); }
  void Key(const std::string& name, int position, bool down) override { inner_.Key(name, position, down); }
  void MouseDown(TPointerButton b, THeldInputs s, float x, float y) override { inner_.MouseDown(b, s, x, y); }
  void MouseUp(TPointerButton b, THeldInputs s, float x, float y) override { inner_.MouseUp(b, s, x, y); }
  void MouseMove(THeldInputs s, float x, float y) override { inner_.MouseMove(s, x, y); }
  void CancelPress(float x, float y) override { inner_.CancelPress(x, y); }
  void PadAxis(TGamepadAxis axis, float reading) override { inner_.PadAxis(axis, reading); }
  void PadHeard(TGamepadAxis axis, float value) override { inner_.PadHeard(axis, value); }
  void PadButton(TGamepadButton b, bool down) override { inner_.PadButton(b, down); }
  void Window(TWindowEvent e) override { inner_.Window(e); }
  void Resize(float w, float h, int ow, int oh) override { inner_.Resize(w, h, ow, oh); }

private:
  TGame& g_;
  THeadlessPlayback inner_;
  int timers_ = 0;
};

void ExpectSameCourse(const std::vector<std::string>& live, const std::vector<std::string>& again,
                      const std::string& what) {
  ASSERT_EQ(again.size(), live.size()) << what;
  for (std::size_t i = 0; i < live.size(); ++i)
    ASSERT_EQ(again[i], live[i]) << what << ", before timer event " << i << " of " << live.size();
}

// A match on a host that keeps runs, set up by a case just before play, then played with the case's
// input at each timer event: the course noted before each, and after the last.
struct TKeptCourse : ::testing::Test {
  TTempFolder folder;
  std::unique_ptr<TGame> game;
  std::vector<std::string> live;

  void SetUp() override {
    std::ofstream(folder.Path / "options.ini", std::ios::binary)
        << "[OPTIONS]\r\nIA=0.5\r\nVitesse=2.8\r\nMultisample=Aucun\r\nGyroscope=0\r\nGyroSensibilite=2."
           "5\r\n";
    game = std::make_unique<TGame>(folder.Path.string() + "/", 77);
    game->Host.Application().Recorder.Enabled = true;
    game->RunTicks(1);
  }
  TInputRecorder& Recorder() { return game->Host.Application().Recorder; }
  void Key(const TKeyEvent& key, bool down) {
    TfPrincipale& f = game->F();
    if (down) {
      Recorder().KeyDown(key);
      f.KeyDown(key);
      if (key.Character) f.KeyDown(key.Character);
    } else {
      Recorder().KeyUp(key);
      f.KeyUp(key);
    }
  }
  void Button(TGamepadButton b, bool down) {
    Recorder().PadButton(b, down);
    down ? game->F().GamepadButtonDown(b) : game->F().GamepadButtonUp(b);
  }
  template <class Input> void PlayMatch(Input input) {
    TfPrincipale& f = game->F();
    game->Play();
    ASSERT_EQ(f.jeu, TfPrincipale::JeuMatch);
    for (int event = 0; event < 60000 && f.jeu == TfPrincipale::JeuMatch; ++event) {
      input(event);
      live.push_back(Course(f));
      game->Host.TimerEventOnly(f);
      if (f.jeu != TfPrincipale::JeuMatch) break;
      game->Host.FrameIfAsked(f);
    }
    live.push_back(Course(f));
    ASSERT_NE(f.jeu, TfPrincipale::JeuMatch);
    ASSERT_FALSE(f.PartieGardee.empty());
  }
  // The tool plays the kept file along the same course, and so does the game played again.
  void ExpectItPlaysAgainAlongTheSameCourse() {
    TfPrincipale& f = game->F();
    ExpectSameCourse(live, ToolCourse(f.PartieGardee), "the tool");
    game->Wait(2000);
    ASSERT_TRUE(f.RevoirPartie());
    TCoursePlayback sink(*game);
    f.Application().Playback.Finish(sink);
    sink.Course.push_back(Course(f));
    ExpectSameCourse(live, sink.Course, "played again");
  }
};

// Steered by tilt, the match is kept with what the game read of the sensor: readings that change,
// go missing, a state that stops steering a while, the sensor unplugged and another plugged.
TEST_F(TKeptCourse, ATiltSteeredMatchPlaysAgainAlongTheSameCourse) {
  TfPrincipale& f = game->F();
  TFakeSensorBackend& sensor = game->Host.Sensor();
  sensor.Plug(0.05, -0.02);
  f.cbGyroActive->SetIsChecked(true);
  game->Host.Application().RunHandler([&] { f.btnOkClick(f.btnOk); });
  game->Wait(1000); // the panel's slide over
  const long long start = game->Ticks;
  long long last = -1; // each change at the tick of the match it names, once
  PlayMatch([&](int) {
    const long long tick = game->Ticks - start;
    if (tick == last) return;
    last = tick;
    if (tick % 3 == 0 && tick < 80)
      sensor.SetReadings(0.3 * std::sin(double(tick) * 0.7), 0.2 * std::cos(double(tick) * 0.3));
    if (tick == 31) sensor.SetReadings(NAN, 0.1), sensor.SetState(TSensorState::NoData);
    if (tick == 40) sensor.SetState(TSensorState::Ready);
    if (tick == 50) sensor.SetState(TSensorState::Error);
    if (tick == 60) sensor.SetState(TSensorState::Ready);
    if (tick == 80) sensor.Unplug();
    if (tick == 85) sensor.Plug(-0.4, 0.4); // listed, not attached: it steers nothing
  });
  EXPECT_NE(f.PartieGardee.find("\nsensor nan 0.1 NoData\n"), std::string::npos);
  EXPECT_NE(f.PartieGardee.find(" Error\n"), std::string::npos);
  EXPECT_NE(f.PartieGardee.find("\nsensor 0 0 Removed\n"), std::string::npos);
  sensor.Plug(0.9, -0.9); // the window's sensor, tilted otherwise while the match plays again
  f.cbGyroActive->SetIsChecked(true);
  game->Host.Application().RunHandler([&] { f.btnOkClick(f.btnOk); });
  game->Wait(1000);
  ExpectItPlaysAgainAlongTheSameCourse();
}

// A key, the d-pad or the stick held from before the match into it: its moves go on as they went,
// with the keys' run-up, and the stick let go into its dead zone is heard let go.
TEST_F(TKeptCourse, InputsHeldIntoTheMatchPlayAgainAlongTheSameCourse) {
  const TKeyEvent left{"Left", 80, U'\0'};
  const struct {
    const char* name;
    std::function<void(TKeptCourse&, bool)> hold;
  } cases[] = {
      {"key", [&](TKeptCourse& t, bool down) { t.Key(left, down); }},
      {"d-pad", [](TKeptCourse& t, bool down) { t.Button(TGamepadButton::DpadRight, down); }},
      {"stick",
       [](TKeptCourse& t, bool down) {
         t.game->Host.GamepadAxis(t.game->F(), TGamepadAxis::LeftX, down ? -0.9f : 0.1f);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    live.clear();
    c.hold(*this, true);
    game->Wait(150); // under way before the match
    PlayMatch([&](int event) {
      if (event == 25) c.hold(*this, false);
    });
    ExpectItPlaysAgainAlongTheSameCourse();
  }
}

// The paddle gliding home from a drag, the options panel sliding away after OK: the match starts
// while they run, and they run on as they did.
TEST_F(TKeptCourse, AnimationsRunningAtTheStartPlayAgainAlongTheSameCourse) {
  const struct {
    const char* name;
    std::function<void(TfPrincipale&, TGame&)> before;
  } cases[] = {
      {"glide home",
       [](TfPrincipale& f, TGame& g) {
         f.raquetteJoueur->Position.SetPoint({4, 14, f.raquetteJoueur->Position.Z()});
         f.raquetteJoueurMouseUp(f.raquetteJoueur, TPointerButton::Left, 0, 0, 0, {}, {});
         g.Wait(60);
       }},
      {"panel slide",
       [](TfPrincipale& f, TGame& g) {
         g.Host.Application().RunHandler([&] { f.actOptionsExecute(f.btnOptions); });
         g.Wait(700);
         g.Host.Application().RunHandler([&] { f.btnOkClick(f.btnOk); });
         g.Wait(150);
       }},
      {"panel slide, the window resized on its way",
       [](TfPrincipale& f, TGame& g) {
         g.Host.Application().RunHandler([&] { f.actOptionsExecute(f.btnOptions); });
         g.Wait(700);
         g.Host.Application().RunHandler([&] { f.btnOkClick(f.btnOk); });
         g.Wait(100);
         f.Resize(420, 600, 420, 600);
         g.Wait(50);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    live.clear();
    c.before(game->F(), *game);
    PlayMatch([](int) {});
    ExpectItPlaysAgainAlongTheSameCourse();
  }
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
