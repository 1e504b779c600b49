// The puck's step: speed from the slider, side walls, goals, and the odd inputs (infinite step,
// zero direction).
#include "game_harness.h"

#include <gtest/gtest.h>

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

TEST_F(PuckFixture, StepLengthFollowsTheSlider) {
  const struct {
    float slider;
    double step;
  } cases[] = {{1, 0.44}, {1.3f, 0.52}, {1.5f, 0.58}, {2, 0.88}, {2.5f, 1.75}, {2.9f, 8.77}};
  for (const auto& c : cases) {
    f.tbVitesse->SetValue(c.slider);
    Place({0, 0, 0}, {0, 1, 0});
    f.DeplacementPalet();
    EXPECT_NEAR(f.vitesse, c.step, 0.006) << c.slider;
    EXPECT_FLOAT_EQ(Pos().Y, f.vitesse);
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

TEST_F(PuckFixture, AtTheSliderMaximumEveryServeScoresAtOnce) {
  f.tbVitesse->SetValue(3);
  f.Service();
  const TPoint3 served = Pos();
  f.DeplacementPalet();
  EXPECT_TRUE(std::isinf(f.vitesse));
  EXPECT_EQ(f.scoreCPU, 1); // the serve heads for the player's end
  EXPECT_EQ(Pos(), served);
  EXPECT_TRUE(std::isfinite(Dir().X) && std::isfinite(Dir().Y));
}

// At the slider's maximum every puck scores at once or stays put: a shallow one running to either
// wall (the side-wall rule turns its along part after the goal test has looked at the old one), one
// running straight across after a rebound exactly level with a paddle, one with no direction at all.
// None may be carried off to infinity, where no rule reaches it again and the match freezes.
TEST_F(PuckFixture, AtTheSliderMaximumNoPuckIsCarriedOffToInfinity) {
  const struct {
    TPoint3 direction;
    int points;
  } cases[] = {
      {{0.97f, -0.25f, 0}, 1}, {{-0.97f, 0.25f, 0}, 1}, {{0.97f, 0.25f, 0}, 1}, {{-0.97f, -0.25f, 0}, 1},
      {{1, 0, 0}, 1},          {{-1, 0, 0}, 1},         {{0, 0, 0}, 0}};
  for (const auto& c : cases) {
    f.tbVitesse->SetValue(3);
    f.scoreJoueur = f.scoreCPU = 0;
    Place({0, 5, 0}, c.direction);
    for (int step = 0; step < 2 && f.scoreJoueur + f.scoreCPU == 0; ++step)
      f.DeplacementPalet();
    const TPoint3 p = Pos();
    EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z))
        << "direction (" << c.direction.X << ", " << c.direction.Y << "): puck at " << p.X << ", " << p.Y
        << ", " << p.Z;
    EXPECT_EQ(f.scoreJoueur + f.scoreCPU, c.points)
        << "direction (" << c.direction.X << ", " << c.direction.Y << ")";
  }
}
