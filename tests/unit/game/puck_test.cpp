// The puck's step: speed from the slider, side walls, goals, and the odd inputs (the longest step,
// zero direction).
#include "game_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A match in progress with the puck placed by hand; the main loop is left alone and steps are
// taken by calling the puck's step directly.
struct PuckFixture : ::testing::Test {
  TGame game;
  TfPrincipale& f = game.F();

  void SetUp() override { game.StartMatch(); }
  void Place(TPoint3 p, TPoint3 d) {
    f.dmyPalet->Position.SetPoint(p);
    f.dmyPalet->Position.SetDefaultValue(d);
  }
  TPoint3 Pos() { return f.dmyPalet->Position.Point(); }
  TPoint3 Dir() { return f.dmyPalet->Position.DefaultValue(); }
};

} // namespace

// The quotient of the rules up to the cap, the cap beyond it (about 2.649 on the bar), +inf included.
TEST_F(PuckFixture, StepLengthFollowsTheSliderUpToTheLongestStep) {
  const struct {
    float slider;
    float step;
  } cases[] = {{1, 0.438634247f},   {1.3f, 0.516040266f}, {1.5f, 0.584845662f},
               {2, 0.877268493f},   {2.5f, 1.754537f},    {2.63f, 2.37099671f},
               {2.64f, 2.4368577f}, {2.9f, 2.5f},         {3, 2.5f}};
  for (const auto& c : cases) {
    f.tbVitesse->SetValue(c.slider);
    Place({0, 0, 0}, {0, 1, 0});
    f.DeplacementPalet();
    EXPECT_EQ(f.vitesse, c.step) << c.slider;
    EXPECT_EQ(Pos().Y, f.vitesse) << c.slider;
    EXPECT_EQ(f.scoreJoueur + f.scoreCPU, 0) << c.slider;
  }
}

TEST_F(PuckFixture, MovesOneStepAlongTheNormalisedDirectionAndStoresItWithoutZ) {
  Place({1, 2, 0}, {3, 4, 5});
  f.DeplacementPalet();
  const float len = std::sqrt(50.0f);
  EXPECT_NEAR(Pos().X, 1 + 3 / len * f.vitesse, 1e-6);
  EXPECT_NEAR(Pos().Y, 2 + 4 / len * f.vitesse, 1e-6);
  EXPECT_NEAR(Dir().X, 3 / len, 1e-6);
  EXPECT_EQ(Dir().Z, 0);
}

TEST_F(PuckFixture, ASteepPuckIsMirroredAtTheWallAndMovesBackInTheSameStep) {
  for (float side : {1.f, -1.f}) {
    Place({7.3f * side, 0, 0}, {0.6f * side, 0.8f, 0});
    f.DeplacementPalet();
    EXPECT_FLOAT_EQ(Dir().X, -0.6f * side);
    EXPECT_FLOAT_EQ(Dir().Y, 0.8f);
    EXPECT_LT(std::fabs(Pos().X), 7.3f);
  }
}

TEST_F(PuckFixture, AShallowPuckLeavesTheWallAlongTheTable) {
  // Right wall: D := (r, old D.X, 0): one more step outward, toward the player's end.
  const double r = TRandom(game.Host.Application().Random.Seed()).Next();
  Place({7.3f, 0, 0}, {0.95f, 0.3f, 0});
  const TPoint3 d = TPoint3{0.95f, 0.3f, 0}.Normalize();
  f.DeplacementPalet();
  EXPECT_FLOAT_EQ(Dir().X, float(r));
  EXPECT_FLOAT_EQ(Dir().Y, d.X);
  EXPECT_EQ(Dir().Z, 0);
  EXPECT_GT(Pos().X, 7.3f);
  // Left wall: the new along component is negative: toward the CPU's end, and back inward at once.
  Place({-7.3f, 0, 0}, {-0.95f, 0.3f, 0});
  f.DeplacementPalet();
  EXPECT_GE(Dir().X, 0);
  EXPECT_FLOAT_EQ(Dir().Y, -d.X);
  EXPECT_GE(Pos().X, -7.3f);
  EXPECT_LT(Pos().Y, 0);
}

TEST_F(PuckFixture, APuckAlongXMeetingAWallTakesTheShallowBranch) {
  Place({7.4f, 3, 0}, {1, 0, 0}); // |D.X / D.Y| is infinite
  f.DeplacementPalet();
  EXPECT_FLOAT_EQ(Dir().Y, 1);
  EXPECT_EQ(Dir().Z, 0);
}

TEST_F(PuckFixture, BeyondABoundButMovingInwardItSimplyMoves) {
  Place({7.9f, 0, 0}, {-0.6f, 0.8f, 0});
  f.DeplacementPalet();
  EXPECT_FLOAT_EQ(Dir().X, -0.6f);
  EXPECT_LT(Pos().X, 7.9f);
  Place({0, 20.5f, 0}, {0, -1, 0});
  f.DeplacementPalet();
  EXPECT_EQ(f.scoreCPU, 0);
  EXPECT_LT(Pos().Y, 20.5f);
}

TEST_F(PuckFixture, AZeroDirectionLeavesThePuckWhereItIs) {
  Place({1, 2, 0}, {0, 0, 0});
  for (int i = 0; i < 3; ++i)
    f.DeplacementPalet();
  EXPECT_EQ(Pos(), (TPoint3{1, 2, 0}));
}

TEST_F(PuckFixture, GoalsAtEitherEndScoreForTheOtherSideAndStopTheLoopWithoutMoving) {
  const struct {
    TPoint3 p, d;
    int joueur, cpu;
  } cases[] = {{{2, 19.9f, 0}, {0, 1, 0}, 0, 1}, {{-2, -19.9f, 0}, {0.1f, -1, 0}, 1, 0}};
  for (const auto& c : cases) {
    game.Play();
    game.Until([&] { return f.aniBouclePrincipale->Running() && !f.apparition->Running(); });
    Place(c.p, c.d);
    f.DeplacementPalet();
    EXPECT_EQ(f.scoreJoueur, c.joueur);
    EXPECT_EQ(f.scoreCPU, c.cpu);
    EXPECT_FALSE(f.aniBouclePrincipale->Running());
    EXPECT_TRUE(f.disparition->Running());
    EXPECT_EQ(Pos(), c.p);
    EXPECT_EQ(Dir(), c.d);
  }
}

TEST_F(PuckFixture, AtTheSliderMaximumTheServeTravelsBeforeAnyGoal) {
  f.tbVitesse->SetValue(3);
  f.Service();
  const TPoint3 served = Pos(), d = Dir().Normalize();
  f.DeplacementPalet();
  EXPECT_EQ(f.scoreJoueur + f.scoreCPU, 0);
  EXPECT_EQ(Pos(), served + d * 2.5f);
}

// At the longest step the puck still cannot pass a paddle between two frames: a paddle kept in its
// path on the player's line turns it back before it reaches the end.
TEST(PuckAtTheLongestStep, APaddleInThePucksPathMeetsIt) {
  TGame game;
  TfPrincipale& f = game.F();
  f.tbVitesse->SetValue(3);
  game.StartMatch();
  game.Until([&] { return f.aniBouclePrincipale->Running() && !f.apparition->Running(); });
  bool met = false;
  for (int tick = 0; tick < 100 && !met && f.scoreCPU == 0; ++tick) {
    const float x = std::clamp(f.dmyPalet->Position.X(), -6.25f, 6.25f);
    f.raquetteJoueur->Position.SetPoint({x, 19, 0.5f});
    game.RunTicks(1);
    met = f.dmyPalet->Position.DefaultValue().Y < 0 && f.dmyPalet->Position.Y() > 10;
  }
  EXPECT_TRUE(met);
  EXPECT_EQ(f.scoreCPU, 0);
}
