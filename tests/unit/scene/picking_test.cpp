// The fixed camera's projection and which object a press reaches, as a player sees the table.
#include "game_harness.h"

#include <gtest/gtest.h>

TEST(Projection, WorldAxesOnScreen) {
  double x = 0, y = 0;
  TViewCamera::Project({0, 0, 0}, 345, 540, x, y);
  EXPECT_NEAR(x, 172.5, 1e-6);
  EXPECT_NEAR(y, 270, 1e-6);
  TViewCamera::Project({1, 0, 0}, 345, 540, x, y);
  EXPECT_GT(x, 172.5); // +X to the right
  TViewCamera::Project({0, -1, 0}, 345, 540, x, y);
  EXPECT_LT(y, 270); // -Y up the screen
}

TEST(Projection, TheSlabAndThePaddleWhereThePlayerSeesThem) {
  TGame game;
  const struct {
    TPoint3 table;
    double x, y;
  } points[] = {
      {{-9, 20, 1.5f}, 14, 445},  {{9, 20, 1.5f}, 331, 445},   {{-9, -20, 1.5f}, 86, 117},
      {{9, -20, 1.5f}, 259, 117}, {{0, 19, 0.5f}, 172.5, 419},
  };
  for (const auto& p : points) {
    float x = 0, y = 0;
    game.PixelOf(p.table, x, y);
    EXPECT_NEAR(x, p.x, 1.5) << p.table.X << "," << p.table.Y;
    EXPECT_NEAR(y, p.y, 1.5) << p.table.X << "," << p.table.Y;
  }
}

// A window narrower than the design sees the slab's player's edge across the same share of its width
// as the design (columns 14 to 331 of 345), and a press on what it shows reaches it: the ray and the
// picture follow the same projection.
TEST(Projection, ANarrowWindowKeepsTheSlabsWidthAndPicksWhatItShows) {
  const struct { int width, height; } sizes[] = {{345, 1040}, {400, 1000}, {600, 1040}};
  for (const auto& size : sizes) {
    TGame game;
    TfPrincipale& f = game.F();
    game.StartMatch();
    f.Resize(float(size.width), float(size.height), size.width, size.height);
    ASSERT_EQ(f.affichage3D->Width(), float(size.width));
    const double share = size.width / 345.0;
    float x = 0, y = 0;
    game.PixelOf({-9, 20, 1.5f}, x, y);
    EXPECT_NEAR(x, 14 * share, 1.5 * share) << size.width << "x" << size.height;
    game.PixelOf({9, 20, 1.5f}, x, y);
    EXPECT_NEAR(x, 331 * share, 1.5 * share) << size.width << "x" << size.height;
    game.PixelOf({0, 19, 0.5f}, x, y);
    EXPECT_EQ(f.affichage3D->ObjectAt(x, y).Object, f.raquetteJoueur) << size.width << "x" << size.height;
    game.PixelOf({0, 0, 0}, x, y);
    EXPECT_EQ(f.affichage3D->ObjectAt(x, y).Object, f.base) << size.width << "x" << size.height;
  }
}

TEST(Picking, APressReachesTheNearestObjectTheHeaderOrTheView) {
  TGame game;
  TfPrincipale& f = game.F();
  game.StartMatch();
  const struct {
    float x, y;
    TNode* control;    // what the window routes the press to
    TObject3D* object; // for the view: the 3D object under the pointer, or none
  } cases[] = {
      {172.5f, 419, f.affichage3D, f.raquetteJoueur},
      {172.5f, 300, f.affichage3D, f.base},
      {4, 536, f.affichage3D, nullptr},    // empty view
      {320, 531, f.affichage3D, nullptr},  // the footer lets the press through
      {172.5f, 25, f.RoundRect1, nullptr}, // the header bar swallows it, over the table or not
      {100, 25, f.RoundRect1, nullptr},    // even on a score label
      {35, 25, f.btnPlay, nullptr},
      {290, 25, f.btnOptions, nullptr},
      {5, 25, f.affichage3D, nullptr}, // the header's side margin lets it through
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f.ControlAt(c.x, c.y), c.control) << c.x << "," << c.y;
    if (c.control == f.affichage3D) {
      EXPECT_EQ(f.affichage3D->ObjectAt(c.x, c.y).Object, c.object) << c.x << "," << c.y;
    }
  }
  // On the walls' tops and on the puck.
  const struct {
    TPoint3 table;
    TObject3D* object;
  } objects[] = {
      {{8.5f, 0, -2}, f.bordDroit}, {{-8.5f, 0, -2}, f.bordGauche}, {f.dmyPalet->Position.Point(), f.palet}};
  for (const auto& o : objects) {
    float x = 0, y = 0;
    game.PixelOf(o.table, x, y);
    EXPECT_EQ(f.affichage3D->ObjectAt(x, y).Object, o.object) << x << "," << y;
  }
}

TEST(Picking, PointerEventsCarryTheRayInTheSendersFrame) {
  TGame game;
  TfPrincipale& f = game.F();
  game.StartMatch();
  TVector4 pos, dir;
  f.raquetteJoueur->OnMouseDown = [&](TNode*, TPointerButton, THeldInputs, float, float, TVector4 p,
                                      TVector4 d) {
    pos = p;
    dir = d;
  };
  float x = 0, y = 0;
  game.PixelOf({0, 19, 0.5f}, x, y);
  game.Press(x, y);
  // The eye in the table's frame is about (0, 41.918, -29.816); in the paddle's, minus its position.
  EXPECT_NEAR(pos.X, 0, 1e-3);
  EXPECT_NEAR(pos.Y, 41.918 - 19, 2e-3);
  EXPECT_NEAR(pos.Z, -29.816 - 0.5, 2e-3);
  EXPECT_EQ(pos.W, 1);
  EXPECT_NEAR(TPoint3({dir.X, dir.Y, dir.Z}).Length(), 1, 1e-6);
  EXPECT_EQ(dir.W, 0);
  // Pointing at the paddle's centre: the ray runs from the eye toward it.
  const TPoint3 toCentre = TPoint3{-pos.X, -pos.Y, -pos.Z}.Normalize();
  EXPECT_NEAR(dir.X, toCentre.X, 1e-3);
  EXPECT_NEAR(dir.Y, toCentre.Y, 1e-3);
  EXPECT_NEAR(dir.Z, toCentre.Z, 1e-3);
}
