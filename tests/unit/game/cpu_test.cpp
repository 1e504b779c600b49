// The CPU opponent: end of match, the predicted crossing, the clamp, the reaction time and its glide.
#include "game_harness.h"

#include <gtest/gtest.h>

namespace {

struct CPUFixture : ::testing::Test {
  TGame game;
  TfPrincipale& f = game.F();

  void SetUp() override {
    game.RunTicks(1);
    game.Play();
    f.aniBouclePrincipale->Pause = true; // no ticks: only the calls the test makes
  }
  void Puck(TPoint3 p, TPoint3 d) {
    f.dmyPalet->Position.SetPoint(p);
    f.dmyPalet->Position.SetDefaultValue(d);
  }
  // Lets the glide run to its end; returns how long it took.
  long long GlideToEnd() {
    const long long t0 = game.Host.Milliseconds();
    game.Until([&] { return !f.CPUAI->Running(); });
    return game.Host.Milliseconds() - t0;
  }
};

} // namespace

TEST_F(CPUFixture, SevenPointsEndTheMatchTheCPUsTestedFirst) {
  const struct { int joueur, cpu, state; } cases[] = {{0, 7, 3}, {7, 0, 4}, {7, 7, 3}, {6, 6, 2}};
  for (const auto& c : cases) {
    f.jeu = 2;
    f.scoreJoueur = c.joueur;
    f.scoreCPU = c.cpu;
    Puck({0, 0, 0}, {0, -1, 0});
    f.CPU();
    EXPECT_EQ(f.jeu, c.state) << c.joueur << "-" << c.cpu;
    EXPECT_EQ(f.CPUAI->Running(), c.state == 2);
    f.CPUAI->StopAtCurrent();
  }
}

TEST_F(CPUFixture, APuckNotHeadingForTheCPUsEndStartsNothing) {
  for (TPoint3 d : {TPoint3{1, 1, 0}, TPoint3{1, 0, 0}, TPoint3{0, 0, 0}}) {
    Puck({0, 0, 0}, d);
    f.CPU();
    EXPECT_FALSE(f.CPUAI->Running());
  }
}

TEST_F(CPUFixture, TheTargetIsTheCrossingOfTheMirroredPaddleLineClampedToTheField) {
  const struct {
    float playerY, crossingX, target;
  } cases[] = {{19, 3, 3}, {19, 10, 6.25f}, {19, -10, -6.25f}, {12, 4, 4}};
  for (const auto& c : cases) {
    f.raquetteJoueur->Position.SetY(c.playerY);
    // From (0, 0) toward (crossingX, -playerY): it crosses Y = -playerY at X = crossingX.
    Puck({0, 0, 0}, {c.crossingX, -c.playerY, 0});
    f.CPU();
    ASSERT_TRUE(f.CPUAI->Running());
    EXPECT_NEAR(f.CPUAI->StopValue, c.target, 1e-5);
    GlideToEnd();
    EXPECT_NEAR(game.CPUPaddle().Position.X(), c.target, 1e-5);
  }
}

TEST_F(CPUFixture, ReactionTimeFollowsTheStrengthBar) {
  const struct {
    float strength;
    double lo, hi;
  } cases[] = {{1, 0, 0.25}, {0.7f, 0.3, 0.55}, {0.5f, 0.5, 0.75}};
  for (const auto& c : cases) {
    f.tbForceIA->SetValue(c.strength);
    for (int i = 0; i < 20; ++i) {
      Puck({0, 0, 0}, {1, -3, 0});
      f.CPU();
      EXPECT_GE(f.CPUAI->Duration, c.lo - 1e-6);
      EXPECT_LT(f.CPUAI->Duration, c.hi + 1e-6);
      f.CPUAI->StopAtCurrent();
    }
  }
}

TEST_F(CPUFixture, AGlideStartsFromThePaddleEasesInAndIsNeverRetargeted) {
  f.tbForceIA->SetValue(0.5f);
  Puck({0, 0, 0}, {4, -19, 0});
  const long long start = game.Host.Milliseconds();
  f.CPU();
  const float target = f.CPUAI->StopValue;
  EXPECT_EQ(f.CPUAI->StartValue, 0);
  game.Event();
  game.Event();
  const float early = game.CPUPaddle().Position.X();
  EXPECT_GT(early, 0);
  EXPECT_LT(early, target * 0.02f); // sinusoidal ease in: a slow start
  Puck({0, 0, 0}, {-4, -19, 0});
  f.CPU();
  EXPECT_EQ(f.CPUAI->StopValue, target);
  GlideToEnd();
  EXPECT_NEAR(double(game.Host.Milliseconds() - start) / 1000, f.CPUAI->Duration, 0.011);
  EXPECT_EQ(game.CPUPaddle().Position.X(), target);
}

TEST_F(CPUFixture, AGlideShorterThanAMillisecondJumpsToTheTarget) {
  // Find a generator state whose next draw makes the reaction time 0 + r * 0.25 < 0.001.
  std::uint32_t seed = 0;
  while (TRandom(seed).Next() * 0.25 >= 0.001)
    ++seed;
  game.Host.Application().Random.Reseed(seed);
  f.tbForceIA->SetValue(1);
  Puck({0, 0, 0}, {4, -19, 0});
  f.CPU();
  EXPECT_FALSE(f.CPUAI->Running());
  EXPECT_FLOAT_EQ(game.CPUPaddle().Position.X(), 4);
}
