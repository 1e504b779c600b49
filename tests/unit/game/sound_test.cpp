// The game's sounds: which controls click, the M key and the options file, and, through the replay
// tool, a whole match heard where its state changes, in the dumps and in the WAV file.
#include "game_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

struct TRecorder final : TSoundOutput {
  std::vector<std::string> Names;
  int Silences = 0;
  void Start(const TSound& sound, float) override { Names.emplace_back(sound.Name); }
  void Silence() override { ++Silences; }
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The section of the first OK with untouched controls, without its closing empty line: what M writes
// before Son in a folder without options.
const std::string StartOptions = "[OPTIONS]\r\nIA=0.699999988079071\r\nVitesse=1.29999995231628\r\n"
                                 "Multisample=Aucun\r\nGyroscope=0\r\nGyroSensibilite=1.29999995231628\r\n";

// --- Through the replay tool -------------------------------------------------------------------

// What a test reads of one dump.
struct TDump {
  double Time = 0;
  int Jeu = 0, ScoreJoueur = 0, ScoreCPU = 0;
  double X = 0, Y = 0, Dx = 0, Dy = 0; // the puck
  std::vector<std::string> Sounds;
  bool Son = false;
  bool Has(const std::string& name) const { return std::count(Sounds.begin(), Sounds.end(), name) > 0; }
};

// The number after "key": at or after from.
double NumberAfter(const std::string& json, const std::string& key, std::size_t from = 0) {
  const std::size_t at = json.find("\"" + key + "\":", from);
  return at == std::string::npos ? NAN : std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

TDump Parse(const std::string& json) {
  TDump d;
  d.Time = NumberAfter(json, "time");
  d.Jeu = int(NumberAfter(json, "jeu"));
  d.ScoreJoueur = int(NumberAfter(json, "scoreJoueur"));
  d.ScoreCPU = int(NumberAfter(json, "scoreCPU"));
  const std::size_t puck = json.find("\"palet\":");
  d.X = NumberAfter(json, "x", puck);
  d.Y = NumberAfter(json, "y", puck);
  d.Dx = NumberAfter(json, "dx", puck);
  d.Dy = NumberAfter(json, "dy", puck);
  const std::size_t list = json.find("\"sounds\":[");
  const std::size_t end = json.find(']', list);
  for (std::size_t q = json.find('"', list + 10); q < end; q = json.find('"', json.find('"', q + 1) + 1))
    d.Sounds.push_back(json.substr(q + 1, json.find('"', q + 1) - q - 1));
  d.Son = json.find("\"son\":true", end) != std::string::npos;
  return d;
}

struct TReplayRun {
  int Status = -1;
  std::vector<TDump> Dumps;
};

TReplayRun Replay(const std::string& script, const std::filesystem::path& folder,
                  const std::string& options) {
  WriteFile(folder / "script.replay", script);
  const std::string cmd = std::string(RONDELO_REPLAY) + " --seed 5 --dir " + folder.string() + " " + options +
                          " < " + (folder / "script.replay").string();
  TReplayRun run;
  FILE* out = ::popen(cmd.c_str(), "r");
  static char line[1 << 16];
  while (out && std::fgets(line, sizeof line, out))
    run.Dumps.push_back(Parse(line));
  const int status = out ? ::pclose(out) : -1;
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<std::int16_t> WavSamples(const std::filesystem::path& path) {
  const std::string bytes = ReadFile(path);
  std::vector<std::int16_t> samples;
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0)
    return samples;
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
    samples.push_back(std::int16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8));
  return samples;
}

// A timer event and a dump, n times.
std::string EventsAndDumps(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += "wait 10\ndump\n";
  return s;
}

// Two matches from seed 5: the player's paddle left at rest (the CPU wins), and the panel opened
// and closed, then a match played by its buttons with the paddle held in the left corner (the
// player wins). A dump after every event.
const std::string AtRest = "call actJouerExecute\ndump\n" + EventsAndDumps(2500);
const std::string Returning = "wait 100\nclick 290 25\ndump\nwait 600\nclick 172 394\ndump\nwait 600\n"
                              "click 35 25\ndump\nticks 1\npress 172 419\nmove 60 419\nmove 0 419\n"
                              "move 0 419\ndump\n" +
                              EventsAndDumps(3000);

// Every sound where the puck's state says one happened, and only there.
void ExpectHeardWhereTheStateChanges(const std::vector<TDump>& dumps) {
  for (std::size_t i = 1; i < dumps.size(); ++i) {
    const TDump &a = dumps[i - 1], &b = dumps[i];
    SCOPED_TRACE("at " + std::to_string(b.Time) + " s");
    EXPECT_EQ(b.Has("butJoueur"), b.ScoreJoueur > a.ScoreJoueur);
    EXPECT_EQ(b.Has("butCPU"), b.ScoreCPU > a.ScoreCPU);
    EXPECT_EQ(b.Has("victoire"), b.Jeu == 4 && a.Jeu != 4);
    EXPECT_EQ(b.Has("defaite"), b.Jeu == 3 && a.Jeu != 3);
    const bool served = std::fabs(b.X) == 6.5 && std::fabs(b.Y) == 10 && (a.X != b.X || a.Y != b.Y);
    EXPECT_EQ(b.Has("service"), served && b.Jeu == 2);
    const bool paddle = b.Has("raquetteJoueur") || b.Has("raquetteCPU");
    EXPECT_TRUE(!b.Has("bande") || std::fabs(b.X) > 6.4); // by a side wall
    EXPECT_TRUE(!b.Has("raquetteJoueur") || b.Y > 10);    // in the player's half
    EXPECT_TRUE(!b.Has("raquetteCPU") || b.Y < -10);
    if (!served && a.Jeu == 2 && b.Jeu == 2) {
      const bool dxTurned = a.Dx != 0 && (a.Dx > 0) != (b.Dx > 0), dyTurned = (a.Dy > 0) != (b.Dy > 0);
      EXPECT_TRUE(!dxTurned || paddle || b.Has("bande"));
      EXPECT_TRUE(!dyTurned || paddle || b.Has("bande"));
    }
  }
}

std::vector<std::string> At(const std::vector<TDump>& dumps, double time) {
  for (const TDump& d : dumps)
    if (std::fabs(d.Time - time) < 1e-6) return d.Sounds;
  return {"(no dump at that time)"};
}

} // namespace

TEST(Sound, AMatchIsHeardAtTheTicksItsRulesDecideAndTheWavHasItThereOnly) {
  TTempFolder folder;
  const TReplayRun rest = Replay(AtRest, folder.Path, "");
  ASSERT_EQ(rest.Status, 0);
  ASSERT_EQ(rest.Dumps.size(), 2501u);
  ExpectHeardWhereTheStateChanges(rest.Dumps);
  using V = std::vector<std::string>;
  EXPECT_EQ(At(rest.Dumps, 0), V({"service"}));
  EXPECT_EQ(At(rest.Dumps, 0.49), V({"bande"}));
  EXPECT_EQ(At(rest.Dumps, 6.67), V({"bande", "raquetteCPU"}));
  EXPECT_EQ(At(rest.Dumps, 24.05), V({"butCPU", "defaite"}));

  const TReplayRun back = Replay(Returning, folder.Path, "--audio " + (folder.Path / "match.wav").string());
  ASSERT_EQ(back.Status, 0);
  ASSERT_EQ(back.Dumps.size(), 3004u);
  ExpectHeardWhereTheStateChanges(back.Dumps);
  EXPECT_EQ(At(back.Dumps, 0.1), V({"clic", "options"})); // the gear
  EXPECT_EQ(At(back.Dumps, 0.7), V({"clic", "options"})); // OK
  EXPECT_EQ(At(back.Dumps, 1.3), V({"clic", "service"})); // the play image
  EXPECT_EQ(At(back.Dumps, 2.07), V({"raquetteJoueur"}));
  EXPECT_EQ(At(back.Dumps, 24.32), V({"butJoueur", "victoire"}));

  // Sound within 5 ms of every event; nothing but zeros where no sound started for 1.25 s.
  const std::vector<std::int16_t> wav = WavSamples(folder.Path / "match.wav");
  ASSERT_GE(wav.size(), std::size_t(back.Dumps.back().Time * SoundSampleRate));
  std::vector<bool> heard(wav.size());
  for (const TDump& d : back.Dumps) {
    if (d.Sounds.empty()) continue;
    const std::size_t at = std::size_t(std::lround(d.Time * SoundSampleRate));
    int peak = 0;
    for (std::size_t i = at; i < at + SoundSampleRate / 200; ++i)
      peak = std::max(peak, std::abs(int(wav[i])));
    EXPECT_GT(peak, 300) << "at " << d.Time << " s";
    std::fill(heard.begin() + long(at),
              heard.begin() + long(std::min(wav.size(), at + SoundSampleRate * 5 / 4)), true);
  }
  std::size_t silent = 0;
  for (std::size_t i = 0; i < wav.size(); ++i)
    if (!heard[i]) {
      ASSERT_EQ(wav[i], 0) << "at sample " << i;
      ++silent;
    }
  EXPECT_GT(silent, std::size_t(5 * SoundSampleRate)); // the result's hold, at least
}

TEST(Sound, TheMKeySilencesWhatFollowsSavesSonAndARestartReadsItBack) {
  TTempFolder folder;
  const std::string wav = "--audio " + (folder.Path / "muted.wav").string();
  const TReplayRun muted =
      Replay("call actJouerExecute\nwait 50\nkey m\ndump\nticks 300\ndump\n", folder.Path, wav);
  ASSERT_EQ(muted.Status, 0);
  ASSERT_EQ(muted.Dumps.size(), 2u);
  EXPECT_EQ(muted.Dumps[0].Sounds, std::vector<std::string>{"service"});
  EXPECT_FALSE(muted.Dumps[0].Son);
  EXPECT_TRUE(muted.Dumps[1].Sounds.empty()); // walls and goals, unheard
  EXPECT_EQ(ReadFile(folder.Path / "options.ini"), StartOptions + "Son=0\r\n\r\n");
  const std::vector<std::int16_t> samples = WavSamples(folder.Path / "muted.wav");
  ASSERT_GT(samples.size(), std::size_t(3 * SoundSampleRate));
  const auto fadedOut = samples.begin() + SoundSampleRate * 55 / 1000; // the key at 50 ms, 5 ms of fade
  EXPECT_TRUE(std::any_of(samples.begin(), fadedOut, [](std::int16_t s) { return s != 0; }));
  EXPECT_TRUE(std::all_of(fadedOut, samples.end(), [](std::int16_t s) { return s == 0; }));

  const TReplayRun again =
      Replay("dump\ncall actJouerExecute\nticks 50\ndump\nkey m\nticks 100\ndump\n", folder.Path, "");
  ASSERT_EQ(again.Status, 0);
  ASSERT_EQ(again.Dumps.size(), 3u);
  EXPECT_FALSE(again.Dumps[0].Son);
  EXPECT_TRUE(again.Dumps[1].Sounds.empty());
  EXPECT_TRUE(again.Dumps[2].Son);
  EXPECT_FALSE(again.Dumps[2].Sounds.empty());
  EXPECT_EQ(ReadFile(folder.Path / "options.ini"), StartOptions + "Son=1\r\n\r\n");
}

// --- In the game's own process -----------------------------------------------------------------------

TEST(Sound, APressOnAButtonOrAnOptionControlClicksAndNothingElseDoes) {
  TGame game;
  TRecorder heard;
  game.Host.Application().Sound.Output = &heard;
  TfPrincipale& f = game.F();
  auto press = [&](TWindowItem* c, TPointerButton b = TPointerButton::Left) {
    heard.Names.clear();
    const TRect r = c->AbsoluteRect();
    const float x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    game.Press(x, y, b);
    game.Release(x, y, b);
    return heard.Names;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(press(f.affichage3D), V{});
  EXPECT_EQ(press(f.lblScoreJoueur), V{});
  EXPECT_EQ(press(f.btnOptions, TPointerButton::Right), V{});
  EXPECT_EQ(press(f.btnOptions), V({"clic", "options"}));
  game.Wait(1000); // the panel in place
  EXPECT_EQ(press(f.lOptions), V{});
  EXPECT_EQ(press(f.tbGyroSensibilite), V{}); // disabled while the sensor is off
  const struct {
    TWindowItem* control;
    V names;
  } cases[] = {{f.tbForceIA, {"clic"}},         {f.tbVitesse, {"clic"}},     {f.cbGyroActive, {"clic"}},
               {f.tbGyroSensibilite, {"clic"}}, {f.cbMultisample, {"clic"}}, // opens the list
               {f.lOptions, {"clic"}},                                       // on the open list: it closes
               {f.btnOk, {"clic", "options"}}};
  for (const auto& c : cases)
    EXPECT_EQ(press(c.control), c.names) << c.control->Name;
  game.Host.Application().Sound.Output = nullptr;
}

TEST(Sound, SonInTheOptionsFileIsReadByTheFilesBooleanRulesAndABadValueMeansOn) {
  const struct {
    const char* file;
    bool on;
  } cases[] = {{nullptr, true},
               {"[OPTIONS]\r\nIA=0.5\r\n", true},
               {"[OPTIONS]\r\nSon=0\r\n", false},
               {"[options]\r\nSon=0\r\n", false},
               {"[OPTIONS]\r\nSon=1\r\n", true},
               {"[OPTIONS]\r\nSon=2\r\n", true},
               {"[OPTIONS]\r\nSon=non\r\n", true},
               {"[OPTIONS]\r\nSon=\r\n", true},
               {"[AUTRE]\r\nSon=0\r\n", true}};
  for (const auto& c : cases) {
    TTempFolder folder;
    if (c.file) WriteFile(folder.Path / "options.ini", c.file);
    TGame game(folder.Path.string());
    EXPECT_EQ(game.Host.Application().Sound.On(), c.on) << (c.file ? c.file : "no file");
  }
}

TEST(Sound, MutingWritesSonAtOnceAndOkKeepsItWhileANeverMutedGameWritesNone) {
  TTempFolder folder;
  TGame game(folder.Path.string());
  TRecorder heard;
  game.Host.Application().Sound.Output = &heard;
  const auto file = folder.Path / "options.ini";
  game.F().KeyDown(U'n'); // no other key does anything
  EXPECT_FALSE(std::filesystem::exists(file));
  game.F().KeyDown(U'm');
  EXPECT_FALSE(game.Host.Application().Sound.On());
  EXPECT_EQ(heard.Silences, 1);
  EXPECT_EQ(ReadFile(file), StartOptions + "Son=0\r\n\r\n");
  game.Play();
  EXPECT_TRUE(heard.Names.empty()); // the serve, unheard
  game.Host.Application().RunHandler([&] { game.F().btnOkClick(game.F().btnOk); });
  const std::string saved = ReadFile(file);
  EXPECT_NE(saved.find("\r\nSon=0\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nGyroSensibilite="), std::string::npos);
  game.F().KeyDown(U'm');
  EXPECT_TRUE(game.Host.Application().Sound.On());
  EXPECT_EQ(ReadFile(file).find("Son=0"), std::string::npos);
  EXPECT_NE(ReadFile(file).find("\r\nSon=1\r\n"), std::string::npos);
  EXPECT_TRUE(game.Host.Errors().empty());
  game.Host.Application().Sound.Output = nullptr;
}

// The real program saves on the application's writer thread: M returns at once, the saves keep
// their order, and a save's error reaches the error box at the UI thread's next turn.
TEST(Sound, OnTheWritersThreadMSavesInOrderAndItsErrorReachesTheBox) {
  TTempFolder folder;
  {
    TGame game(folder.Path.string());
    game.Host.Application().SettingsWriter.StartThread();
    for (int i = 0; i < 9; ++i)
      game.F().KeyDown(U'm');
    game.Host.Application().SettingsWriter.Flush();
    game.Host.Application().ReportSettingsErrors();
    EXPECT_TRUE(game.Host.Errors().empty());
    EXPECT_EQ(ReadFile(folder.Path / "options.ini"), StartOptions + "Son=0\r\n\r\n");
  }
  TGame game; // in a folder that does not exist
  game.Host.Application().SettingsWriter.StartThread();
  game.F().KeyDown(U'm');
  game.Host.Application().SettingsWriter.Flush();
  EXPECT_TRUE(game.Host.Errors().empty()); // not from the writer's thread
  game.Host.Application().ReportSettingsErrors();
  ASSERT_EQ(game.Host.Errors().size(), 1u);
  EXPECT_EQ(game.Host.Errors()[0].rfind(
                "Impossible de créer le fichier \"/nonexistent-rondelo-folder/options.ini\". ", 0),
            0u)
      << game.Host.Errors()[0];
}

TEST(Sound, AMuteThatCannotBeSavedShowsOksErrorAndStaysMuted) {
  TGame game; // in a folder that does not exist
  game.Host.Application().RunHandler([&] { game.F().btnOkClick(game.F().btnOk); });
  ASSERT_EQ(game.Host.Errors().size(), 1u);
  game.F().KeyDown(U'm');
  ASSERT_EQ(game.Host.Errors().size(), 2u);
  EXPECT_EQ(game.Host.Errors()[1], game.Host.Errors()[0]);
  EXPECT_FALSE(game.Host.Application().Sound.On());
}
