// The pauses: a held match keeps its whole state and goes on, resumed, exactly as if no time had
// passed; what holds it (the player, the options panel, the window) and what ends each; the card.
#include "game_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// --- Through the replay tool: the same script with and without pauses --------------------------

std::vector<std::string> ReplayDumps(const std::string& script, std::uint32_t seed) {
  const auto dir = std::filesystem::temp_directory_path() / ("rondelo-pause-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "script.replay";
  std::ofstream(file) << script;
  const std::string cmd = std::string(RONDELO_REPLAY) + " --seed " + std::to_string(seed) + " --dir " +
                          dir.string() + " < " + file.string();
  std::vector<std::string> dumps;
  FILE* out = ::popen(cmd.c_str(), "r");
  static char line[1 << 16];
  while (out && std::fgets(line, sizeof line, out))
    dumps.emplace_back(line);
  const int status = out ? ::pclose(out) : -1;
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return dumps;
}

// A small generator of our own, so that the scripts are the same everywhere.
struct TDraw {
  std::uint64_t State;
  explicit TDraw(std::uint64_t seed) : State(seed) {}
  double Next() {
    State = State * 6364136223846793005ull + 1442695040888963407ull;
    return double(State >> 11) / 9007199254740992.0;
  }
  int Between(int lo, int hi) { return lo + int(Next() * (hi - lo + 1)); }
  double Real(double lo, double hi) { return lo + Next() * (hi - lo); }
};

// A match played with the mouse and the options, in blocks; between two blocks no button is held
// and the options panel is parked.
std::vector<std::string> Blocks(std::uint64_t seed, int count) {
  TDraw r(seed);
  std::vector<std::string> blocks{"call actJouerExecute\nticks 1\n"};
  char text[96];
  for (int i = 0; i < count; ++i) {
    std::string b;
    const double k = r.Next();
    if (k < 0.35) {
      b = "ticks " + std::to_string(r.Between(1, 120)) + "\n";
    } else if (k < 0.45) {
      b = "wait " + std::to_string(r.Between(1, 500)) + "\n";
    } else if (k < 0.75) {
      double x = r.Real(20, 325), y = r.Real(380, 530);
      std::snprintf(text, sizeof text, "press %.1f %.1f\n", x, y);
      b = text;
      for (int m = r.Between(1, 8); m > 0; --m) {
        x += r.Real(-40, 40), y += r.Real(-40, 40);
        std::snprintf(text, sizeof text, "move %.1f %.1f left\nticks %d\n", x, y, r.Between(1, 6));
        b += text;
      }
      std::snprintf(text, sizeof text, "release %.1f %.1f\n", x, y);
      b += text;
    } else if (k < 0.80) {
      std::snprintf(text, sizeof text, "call actOptionsExecute\nwait %d\nset tbVitesse %.3f\n",
                    r.Between(1, 600), r.Real(1, 2.2));
      b = text;
      b += "call btnOkClick\nwait 600\n";
    } else if (k < 0.85) {
      b = "call actJouerExecute\n";
    } else if (k < 0.90) {
      b = "call bordDroitClick\n";
    } else {
      b = "ticks " + std::to_string(r.Between(100, 400)) + "\n";
    }
    blocks.push_back(b);
  }
  return blocks;
}

// The dump without its clock and its pauses.
std::string Unclocked(const std::string& dump, double& time) {
  std::string d = dump;
  const auto t = d.find("\"time\":");
  const auto comma = d.find(',', t);
  time = std::strtod(d.c_str() + t + 7, nullptr);
  d.erase(t, comma - t + 1);
  const auto p = d.find(",\"pause\":[");
  if (p != std::string::npos) d.erase(p, d.find(']', p) - p + 1);
  return d;
}

// The clock's deltas are differences of readings in seconds, ms / 1000 on the replay's clock, so a
// pause shifts every later reading and, in general, the rounding of every later delta: a fade can
// then end one 10 ms timer event apart. The shift leaves each delta's bits alone when the pause is a
// multiple of 1/4 s and every reading, with and without the pauses, lies in one binade of doubles:
// the script plays between 32.768 s and 65.536 s, so that the comparison below can be exact.
TEST(PauseReplay, ResumedMatchGoesOnAsIfNoPauseHadBeen) {
  constexpr double FirstSecond = 32.768, LastSecond = 65.536;
  for (const std::uint64_t seed : {3u, 8u, 21u, 34u, 55u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<std::string> blocks = Blocks(seed, 90);
    blocks.insert(blocks.begin(), "wait " + std::to_string(int(FirstSecond * 1000) + 10) + "\n");
    std::string plain;
    for (const std::string& b : blocks)
      plain += b + "dump\n";
    std::vector<std::string> reference = ReplayDumps(plain, std::uint32_t(seed));
    ASSERT_EQ(reference.size(), blocks.size());
    // Room for the pauses: the script without them ends by 50 s.
    std::size_t n = 0;
    double time = 0;
    while (n < reference.size() && (Unclocked(reference[n], time), time < 50))
      ++n;
    blocks.resize(n);
    reference.resize(n);

    // Pauses wherever a match is under way, each ended one of the three ways.
    TDraw r(seed * 7 + 1);
    std::string paused;
    std::vector<long long> shift; // the time held before each dump, in ms
    long long held = 0;
    int pauses = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      paused += blocks[i];
      shift.push_back(held);
      paused += "dump\n";
      const int ms = 250 * r.Between(1, 4);
      if (reference[i].find("\"jeu\":2,") == std::string::npos || r.Next() < 0.4 ||
          50 + double(held + ms) / 1000 > LastSecond - 0.5)
        continue;
      paused += "key p\nwait " + std::to_string(ms) + "\n";
      const int way = r.Between(0, 2);
      paused += way == 0 ? "key p\n" : way == 1 ? "key space\n" : "click 172 300\n";
      held += ms;
      ++pauses;
    }
    ASSERT_GT(pauses, 5);
    const std::vector<std::string> dumps = ReplayDumps(paused, std::uint32_t(seed));
    ASSERT_EQ(dumps.size(), reference.size());
    for (std::size_t i = 0; i < dumps.size(); ++i) {
      double t0 = 0, t1 = 0;
      const std::string a = Unclocked(reference[i], t0), b = Unclocked(dumps[i], t1);
      ASSERT_EQ(a, b) << "after block " << i << ":\n" << blocks[i];
      ASSERT_NEAR(t1 - t0, double(shift[i]) / 1000.0, 1e-6) << "after block " << i;
      ASSERT_NE(dumps[i].find(",\"pause\":[]}"), std::string::npos) << dumps[i];
    }
  }
}

// --- In the game itself --------------------------------------------------------------------------

struct TRecorder final : TSoundOutput {
  std::vector<std::string> Names;
  void Start(const TSound& sound, float) override { Names.emplace_back(sound.Name); }
  void Silence() override {}
};

struct PauseTest : ::testing::Test {
  TGame G;
  TfPrincipale& F() { return G.F(); }
  void Key(char32_t k) {
    F().KeyDown(k);
    G.Host.FrameIfAsked(F());
  }
  bool Joueur() { return (F().Pauses() & TfPrincipale::PauseJoueur) != 0; }
  bool CardShown() { return F().CartePause && F().CartePause->Visible(); }
};

TEST_F(PauseTest, PausesOnlyAMatch) {
  G.RunTicks(1);
  const float angle = F().dmyPrincipal->RotationAngle.Z();
  Key(U'p');
  EXPECT_EQ(F().Pauses(), 0u);
  F().AbsenceFenetre(true);
  EXPECT_EQ(F().Pauses(), 0u);
  G.RunTicks(3);
  EXPECT_FLOAT_EQ(F().dmyPrincipal->RotationAngle.Z(), angle + 6);
  EXPECT_EQ(F().CartePause, nullptr); // nothing is made for a pause never taken

  // The result screen, likewise.
  G.StartMatch();
  F().scoreCPU = 7;
  G.RunTicks(1);
  ASSERT_EQ(F().jeu, TfPrincipale::JeuPerdu);
  Key(U'p');
  EXPECT_EQ(F().Pauses(), 0u);
}

TEST_F(PauseTest, HeldMatchMovesNothingAndSoundsNothing) {
  TRecorder ear;
  G.Host.Application().Sound.Output = &ear;
  G.StartMatch();
  // The puck on the player's paddle, a CPU glide under way, the player's paddle gliding home.
  F().dmyPalet->Position.SetPoint({0, 17.8f, 0});
  F().dmyPalet->Position.SetDefaultValue({0, 1, 0});
  F().CPUAI->Duration = 0.5;
  F().CPUAI->StartValue = 0;
  F().CPUAI->StopValue = 5;
  F().CPUAI->Start();
  F().raquetteJoueur->Position.SetX(4);
  AnimateFloat(F().raquetteJoueur, "Position.X", 0, 0.2);
  G.Event();
  const TPoint3 puck = F().dmyPalet->Position.Point(), dir = F().dmyPalet->Position.DefaultValue();
  const float cpu = G.CPUPaddle().Position.X(), player = F().raquetteJoueur->Position.X();
  ear.Names.clear();

  Key(U'p');
  ASSERT_TRUE(Joueur());
  EXPECT_TRUE(CardShown());
  F().dmyPalet->Position.SetDefaultValue({0, 1, 0}); // into the paddle: a contact if one were tested
  G.Wait(2000);
  G.Frame();
  EXPECT_EQ(F().dmyPalet->Position.Point(), puck);
  EXPECT_EQ(F().dmyPalet->Position.DefaultValue(), (TPoint3{0, 1, 0}));
  EXPECT_EQ(G.CPUPaddle().Position.X(), cpu);
  EXPECT_EQ(F().raquetteJoueur->Position.X(), player);
  EXPECT_TRUE(F().CPUAI->Running());
  EXPECT_TRUE(ear.Names.empty());

  // Resumed, the glides finish as they would have, and the contact is tested again.
  F().dmyPalet->Position.SetDefaultValue(dir);
  Key(U'p');
  EXPECT_FALSE(CardShown());
  int events = 0;
  while (G.CPUPaddle().Position.X() != 5 && events < 100) {
    G.Event();
    ++events;
  }
  EXPECT_EQ(events, 49); // 50 timer events of 10 ms in all, one of them before the pause
  EXPECT_EQ(F().raquetteJoueur->Position.X(), 0);
  G.Host.Application().Sound.Output = nullptr;
}

TEST_F(PauseTest, OptionsPanelsOkLeavesThePlayersPause) {
  G.StartMatch();
  Key(U'p');
  F().actOptionsExecute(F().btnOptions);
  EXPECT_EQ(F().Pauses(), unsigned(TfPrincipale::PauseJoueur | TfPrincipale::PauseOptions));
  G.Wait(600);
  F().btnOkClick(F().btnOk);
  EXPECT_EQ(F().Pauses(), unsigned(TfPrincipale::PauseJoueur));
  EXPECT_TRUE(F().aniBouclePrincipale->Pause);
  EXPECT_TRUE(CardShown());
  const long long ticks = G.Ticks;
  G.Wait(500);
  EXPECT_EQ(G.Ticks, ticks);
  Key(U' ');
  EXPECT_EQ(F().Pauses(), 0u);
  G.Wait(200);
  EXPECT_GT(G.Ticks, ticks);

  // The panel alone holds the loop only, as it always has: the CPU's glide goes on behind it.
  F().actOptionsExecute(F().btnOptions);
  EXPECT_FALSE(CardShown());
  EXPECT_FALSE(F().MatchGele());
  EXPECT_FALSE(F().CPUAI->Pause);
}

TEST_F(PauseTest, AClickResumesAndGoesNoFurther) {
  G.StartMatch();
  Key(U'p');
  const TRect gear = F().btnOptions->AbsoluteRect();
  const float x = gear.Left + 5, y = gear.Top + 5;
  G.Press(x, y);
  EXPECT_FALSE(Joueur());
  G.Move(x + 1, y);
  G.Release(x + 1, y);
  EXPECT_FALSE(F().layOptions->Visible()); // the gear did not take that click
  G.Click(x, y);
  EXPECT_TRUE(F().layOptions->Visible());

  // With the panel out, its controls take the clicks and the pause holds.
  Key(U'p');
  G.Wait(600);
  const TRect ok = F().btnOk->AbsoluteRect();
  G.Click(ok.Left + 100, ok.Top + 20);
  EXPECT_EQ(F().Pauses(), unsigned(TfPrincipale::PauseJoueur));
}

// The window loses the focus while the resuming press is held: that press ends there, and its
// release, which the host then drops, is no longer awaited. The next press is a press of its own.
TEST_F(PauseTest, AResumingPressEndedByTheWindowSwallowsNoLaterClick) {
  G.StartMatch();
  Key(U'p');
  const TRect gear = F().btnOptions->AbsoluteRect();
  const float x = gear.Left + 5, y = gear.Top + 5;
  G.Press(x, y);
  ASSERT_FALSE(Joueur());
  G.Host.WindowEvent(F(), TWindowEvent::FocusLost, x, y);
  G.Host.WindowEvent(F(), TWindowEvent::FocusGained, x, y);
  ASSERT_TRUE(Joueur()); // the focus lost paused the match again
  G.Click(x, y);
  EXPECT_FALSE(Joueur()) << "the click after the window came back did not resume";
  G.Click(x, y);
  EXPECT_TRUE(F().layOptions->Visible());
}

TEST_F(PauseTest, AGoneWindowPausesForThePlayer) {
  G.StartMatch();
  F().AbsenceFenetre(true);
  EXPECT_EQ(F().Pauses(), unsigned(TfPrincipale::PauseJoueur | TfPrincipale::PauseFenetre));
  Key(U' '); // heard while away: the match still waits for the window
  EXPECT_EQ(F().Pauses(), unsigned(TfPrincipale::PauseFenetre));
  EXPECT_TRUE(F().MatchGele());
  F().AbsenceFenetre(false);
  EXPECT_EQ(F().Pauses(), 0u);

  // Back before the player resumes: the match waits for the player.
  F().AbsenceFenetre(true);
  F().AbsenceFenetre(false);
  EXPECT_EQ(F().Pauses(), unsigned(TfPrincipale::PauseJoueur));
  EXPECT_TRUE(CardShown());
}

TEST_F(PauseTest, ADragUnderWayEndsAtThePause) {
  G.StartMatch();
  float px = 0, py = 0;
  G.PixelOf({0, 19, 0.5f}, px, py);
  G.Press(px, py);
  G.Move(px + 60, py - 40);
  G.RunTicks(1);
  const TPoint3 at = F().raquetteJoueur->Position.Point();
  ASSERT_GT(at.X, 1);
  Key(U'p');
  EXPECT_FALSE(F().Pressing());
  G.Move(px - 60, py); // the button still down: nothing follows it now
  G.Wait(1000);
  EXPECT_EQ(F().raquetteJoueur->Position.Point(), at);
  G.Release(px - 60, py);
  Key(U'p');
  G.Wait(300); // the glide home that the pause held
  EXPECT_EQ(F().raquetteJoueur->Position.X(), 0);
  EXPECT_EQ(F().raquetteJoueur->Position.Y(), 19);
}

} // namespace
