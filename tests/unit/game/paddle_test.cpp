// The player's paddle by pointer: the grab, the drag within the zone, the glide home.
#include "game_harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct PaddleFixture : ::testing::Test {
  TGame game;
  TfPrincipale& f = game.F();
  float px = 0, py = 0; // the paddle's centre on screen

  void SetUp() override {
    game.StartMatch();
    game.PixelOf({0, 19, 0.5f}, px, py);
  }
  TPoint3 Paddle() { return f.raquetteJoueur->Position.Point(); }
  // Several moves at one pixel: each is computed in the paddle's moved frame, so they converge.
  void DragTo(float x, float y, int moves = 30) {
    for (int i = 0; i < moves; ++i)
      game.Move(x, y);
  }
};

} // namespace

TEST_F(PaddleFixture, ThePaddleProjectsWhereThePlayerSeesIt) {
  EXPECT_NEAR(px, 172.5, 1.5);
  EXPECT_NEAR(py, 419, 1.5);
}

TEST_F(PaddleFixture, APressWithoutMovingLeavesThePaddleWhereItIs) {
  game.Press(px, py);
  EXPECT_EQ(Paddle(), (TPoint3{0, 19, 0.5f}));
  EXPECT_EQ(f.raquetteJoueur->Position.DefaultValue().Z, 0.5f); // the grab offset keeps the paddle's Z
  EXPECT_EQ(f.affichage3D->Captured(), f.raquetteJoueur);
}

TEST_F(PaddleFixture, DraggingStopsAtEveryBoundOfTheZoneEvenOutsideTheWindow) {
  const struct {
    float dx, dy;
    float x, y; // expected bound, NaN when that axis is not pushed
  } cases[] = {
      {400, 0, 6.25f, NAN}, {-400, 0, -6.25f, NAN}, {0, -600, NAN, 12},
      {0, 300, NAN, 19},    {600, -900, 6.25f, 12},
  };
  for (const auto& c : cases) {
    game.Press(px, py);
    DragTo(px + c.dx, py + c.dy);
    if (!std::isnan(c.x)) {
      EXPECT_EQ(Paddle().X, c.x) << c.dx << "," << c.dy;
    }
    if (!std::isnan(c.y)) {
      EXPECT_EQ(Paddle().Y, c.y) << c.dx << "," << c.dy;
    }
    EXPECT_EQ(Paddle().Z, 0.5f);
    game.Release(px + c.dx, py + c.dy);
    game.Wait(300);
    EXPECT_EQ(Paddle(), (TPoint3{0, 19, 0.5f}));
  }
}

TEST_F(PaddleFixture, SidewaysTheFollowsThePointerAboutOneToOne) {
  game.Press(px, py);
  game.Move(px + 10, py);
  EXPECT_NEAR(Paddle().X, 0.57, 0.05); // table units per 10 pixels at rest
  EXPECT_NEAR(Paddle().Y, 19, 0.02);
}

TEST_F(PaddleFixture, TheMoveAsksForNoFrameTheNextTickShowsIt) {
  game.Press(px, py);
  game.Frame();
  f.raquetteJoueur->Position.SetDefaultValue(f.raquetteJoueur->Position.DefaultValue());
  f.MouseMove(HeldLeftButton, px + 20, py);
  EXPECT_FALSE(f.affichage3D->NeedsRedraw());
  EXPECT_GT(Paddle().X, 0);
}

TEST_F(PaddleFixture, RightAndMiddlePressesTakeNoGrabAndTheirMovesAreIgnoredButTheReleaseSendsHome) {
  for (TPointerButton b : {TPointerButton::Right, TPointerButton::Middle}) {
    f.raquetteJoueur->Position.SetPoint({3, 15, 0.5f});
    f.raquetteJoueur->Position.SetDefaultValue({7, 7, 7});
    float x = 0, y = 0;
    game.PixelOf({3, 15, 0}, x, y);
    game.Press(x, y, b);
    EXPECT_EQ(f.raquetteJoueur->Position.DefaultValue(), (TPoint3{7, 7, 7}));
    game.Move(x + 50, y);
    EXPECT_EQ(Paddle(), (TPoint3{3, 15, 0.5f}));
    game.Release(x + 50, y, b);
    game.Wait(300);
    EXPECT_EQ(Paddle(), (TPoint3{0, 19, 0.5f}));
  }
}

TEST_F(PaddleFixture, TheGlideHomeRunsInAStraightLineIn02Seconds) {
  game.Press(px, py);
  DragTo(px + 600, py - 900);
  ASSERT_EQ(Paddle().X, 6.25f);
  ASSERT_EQ(Paddle().Y, 12);
  game.Release(px + 600, py - 900);
  EXPECT_EQ(f.affichage3D->Captured(), nullptr);
  game.Wait(100);
  // Half way, on the line from (6.25, 12) to (0, 19).
  const double s = (6.25 - Paddle().X) / 6.25;
  EXPECT_NEAR(s, 0.5, 0.06);
  EXPECT_NEAR(Paddle().Y, 12 + 7 * s, 1e-4);
  game.Wait(100);
  EXPECT_EQ(Paddle(), (TPoint3{0, 19, 0.5f}));
}

TEST_F(PaddleFixture, APressDuringTheGlideDoesNotStopIt) {
  game.Press(px, py);
  DragTo(px + 400, py);
  game.Release(px + 400, py);
  game.Wait(50);
  float x = 0, y = 0;
  game.PixelOf(Paddle(), x, y);
  game.Press(x, y);
  DragTo(x + 300, y, 3);
  game.Wait(200);
  EXPECT_EQ(Paddle().X, 0);
  EXPECT_EQ(Paddle().Y, 19);
}

TEST_F(PaddleFixture, ADragFromTheSlabCrossingThePaddleUsesTheLastGrab) {
  // Before any press on the paddle the grab offset is (0, 0, 0): the paddle jumps to Q, clamped,
  // and takes Z = 0.
  float sx = 0, sy = 0;
  game.PixelOf({0, 15, 1.5f}, sx, sy);
  game.Press(sx, sy);
  game.Move(px, py);
  EXPECT_EQ(Paddle().Z, 0);
  EXPECT_LE(Paddle().Y, 19);
  EXPECT_GE(Paddle().Y, 12);
}
