// What the window system does to the game: a resize lays the window out again and keeps the open
// options panel centred; a press the window loses (focus or pointer taken away) ends as a release
// would, without a click.
#include "game_harness.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

void Open(TGame& g) {
  g.Host.Application().RunHandler([&] { g.F().actOptionsExecute(g.F().btnOptions); });
}
void Ok(TGame& g) {
  g.Host.Application().RunHandler([&] { g.F().btnOkClick(g.F().btnOk); });
}

void ExpectRect(const TWindowItem& c, float left, float top, float right, float bottom) {
  const TRect r = c.AbsoluteRect();
  EXPECT_EQ(r.Left, left) << c.Name;
  EXPECT_EQ(r.Top, top) << c.Name;
  EXPECT_EQ(r.Right, right) << c.Name;
  EXPECT_EQ(r.Bottom, bottom) << c.Name;
}

} // namespace

TEST(WindowResize, TheLayoutFollowsTheClientArea) {
  const struct { float w, h; } sizes[] = {{345, 540}, {700, 900}, {3840, 2160}, {345, 400}, {300, 400}};
  for (const auto& s : sizes) {
    TGame game;
    TfPrincipale& f = game.F();
    f.Resize(s.w, s.h, int(s.w), int(s.h));
    ExpectRect(*f.affichage3D, 0, 0, s.w, s.h);
    ExpectRect(*f.RoundRect1, 10, 5, s.w - 10, 45);
    ExpectRect(*f.btnPlay, 20, 13, 70, 37);
    ExpectRect(*f.btnOptions, s.w - 70, 13, s.w - 20, 37);
    ExpectRect(*f.lSiteWeb, 0, s.h - 17, s.w - 5, s.h);
  }
}

TEST(WindowResize, TheCameraSeesTheTableAtEveryAspect) {
  // At the design's proportion and wider the vertical field of view is fixed: the slab's near edge
  // sits at the same height fraction of the view, and its half-width in pixels grows with the view's
  // height, whatever its width. Narrower, the horizontal field is the design's: the half-width is a
  // fixed share of the width, and the edge comes nearer the middle as the view grows taller.
  const struct {
    float w, h;
    double y, halfWidth; // the near edge's right end: its row, its distance from the middle
  } cases[] = {
      {700, 1080, 445 * 2, (331 - 172.5) * 2},
      {2000, 1080, 445 * 2, (331 - 172.5) * 2},
      {690, 1080, 445 * 2, (331 - 172.5) * 2}, // the design's proportion
      {345, 1080, 540 + (445 - 270), 331 - 172.5},
      {345, 1055, 527.5 + (445 - 270), 331 - 172.5},
      {600, 1040, 520 + (445 - 270) * 600 / 345.0, (331 - 172.5) * 600 / 345.0},
  };
  for (const auto& c : cases) {
    TGame game;
    game.StartMatch();
    game.F().Resize(c.w, c.h, int(c.w), int(c.h));
    float x = 0, y = 0;
    game.PixelOf({9, 20, 1.5f}, x, y);
    EXPECT_NEAR(y, c.y, 2) << c.w << "x" << c.h;
    EXPECT_NEAR(x - c.w / 2, c.halfWidth, 2) << c.w << "x" << c.h;
  }
}

// Opened at 345 x 540, the panel rests at (7, 110); after a resize to 700 x 900 its centred place is
// (185, 290). Only a panel that shows is moved, and only an open one down to the new centre.
TEST(WindowResize, TheOpenOptionsPanelIsCentredAgain) {
  const struct {
    const char* when;
    std::function<void(TGame&)> before; // at 345 x 540
    float x, yAfterResize, ySettled;
  } cases[] = {
      {"open and resting", [](TGame& g) { Open(g), g.Wait(600); }, 185, 290, 290},
      {"sliding down", [](TGame& g) { Open(g), g.Wait(200); }, 185, -1, 290},
      {"sliding up", [](TGame& g) { Open(g), g.Wait(600), Ok(g), g.Wait(100); }, 185, -1, -321},
      {"parked above", [](TGame& g) { Open(g), g.Wait(600), Ok(g), g.Wait(600); }, 7, -321, -321},
      {"never opened", [](TGame&) {}, 0, -321, -321},
  };
  for (const auto& c : cases) {
    TGame game;
    TfPrincipale& f = game.F();
    c.before(game);
    f.Resize(700, 900, 700, 900);
    EXPECT_EQ(f.layOptions->X(), c.x) << c.when;
    if (c.yAfterResize != -1) {
      EXPECT_EQ(f.layOptions->Y(), c.yAfterResize) << c.when;
    }
    game.Wait(600);
    EXPECT_EQ(f.layOptions->Y(), c.ySettled) << c.when;
    EXPECT_EQ(f.layOptions->X(), c.x) << c.when;
  }
}

TEST(WindowResize, AResizeChangesNoRuleOfTheGame) {
  TGame a, b;
  a.StartMatch();
  b.StartMatch();
  b.F().Resize(1200, 700, 1210, 730);
  a.RunTicks(500);
  b.RunTicks(500);
  EXPECT_EQ(a.F().dmyPalet->Position.Point(), b.F().dmyPalet->Position.Point());
  EXPECT_EQ(a.F().scoreJoueur, b.F().scoreJoueur);
  EXPECT_EQ(a.F().scoreCPU, b.F().scoreCPU);
  EXPECT_EQ(a.CPUPaddle().Position.Point(), b.CPUPaddle().Position.Point());
}

TEST(WindowPressCancelled, ADraggedPaddleGlidesHomeAndNoLongerFollows) {
  TGame game;
  TfPrincipale& f = game.F();
  game.StartMatch();
  game.Press(172, 419);
  game.Move(250, 419);
  game.Move(300, 419);
  EXPECT_GT(f.raquetteJoueur->Position.X(), 3);
  f.CancelPress(300, 419);
  EXPECT_FALSE(f.Pressing());
  game.Wait(250);
  EXPECT_EQ(f.raquetteJoueur->Position.X(), 0);
  EXPECT_EQ(f.raquetteJoueur->Position.Y(), 19);
  // The pointer passing over the table with no button held moves nothing.
  f.MouseMove(0, 172, 419);
  f.MouseMove(0, 250, 419);
  game.RunTicks(1);
  EXPECT_EQ(f.raquetteJoueur->Position.X(), 0);
}

TEST(WindowPressCancelled, APressOnTheTableAfterAMatchIsNoClick) {
  for (const bool cancelled : {true, false}) {
    TGame game;
    TfPrincipale& f = game.F();
    f.jeu = 3;
    game.Press(172, 300);
    if (cancelled)
      f.CancelPress(172, 300);
    else
      game.Release(172, 300);
    EXPECT_EQ(f.jeu, cancelled ? 3 : 1) << (cancelled ? "cancelled" : "released");
  }
}
