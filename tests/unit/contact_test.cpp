// Paddle and puck: the widened box test in the paddle's frame and the direction it gives.
#include "game_harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const TPoint3 Untouched{9, 9, 9};

TPoint3 AfterContact(TfPrincipale& f, TObject3D& paddle, TPoint3 puck) {
  f.dmyPalet->Position.SetPoint(puck);
  f.dmyPalet->Position.SetDefaultValue(Untouched);
  f.raquetteJoueurRender(&paddle, nullptr);
  return f.dmyPalet->Position.DefaultValue();
}

TPoint3 Expected(TPoint3 puck, TPoint3 paddle) {
  const TPoint3 n = (puck - paddle).Normalize();
  return {float(45.0 * n.X), float(90.0 * n.Y), 0};
}

} // namespace

TEST(PaddleContact, PlayerPaddleCases) {
  TGame game;
  TfPrincipale& f = game.F();
  const TPoint3 paddle{0, 19, 0.5f};
  const struct {
    TPoint3 puck;
    bool contact;
  } cases[] = {
      {{0, 17.8f, 0}, true},   // inside: straight back toward the CPU
      {{2.2f, 18, 0}, true},   // near the corner
      {{2.25f, 19, 0}, false}, // exactly on the widened edge: strict
      {{0, 17.75f, 0}, false}, {{-2.25f, 19, 0}, false},
      {{1, 20, 0}, true}, // behind the paddle: pushed on toward the player's end
      {{1, 19, 0}, true}, // level with the centre: straight across
      {{0, 19, 0}, true}, // on the centre: stands still
      {{0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    const TPoint3 d = AfterContact(f, *f.raquetteJoueur, c.puck);
    if (c.contact) {
      EXPECT_EQ(d, Expected(c.puck, paddle)) << c.puck.X << "," << c.puck.Y;
    } else {
      EXPECT_EQ(d, Untouched) << c.puck.X << "," << c.puck.Y;
    }
  }
  EXPECT_FLOAT_EQ(AfterContact(f, *f.raquetteJoueur, {0, 17.8f, 0}).Y, float(90.0 * -1.2f / 1.3f));
  EXPECT_GT(AfterContact(f, *f.raquetteJoueur, {1, 20, 0}).Y, 0);
  EXPECT_EQ(AfterContact(f, *f.raquetteJoueur, {1, 19, 0}).Y, 0);
  EXPECT_EQ(AfterContact(f, *f.raquetteJoueur, {0, 19, 0}), (TPoint3{0, 0, 0}));
}

TEST(PaddleContact, TheCPUPaddleSendsThePuckTowardThePlayer) {
  TGame game;
  TfPrincipale& f = game.F();
  const TPoint3 d = AfterContact(f, game.CPUPaddle(), {0.5f, -17, 0});
  EXPECT_EQ(d, Expected({0.5f, -17, 0}, {0, -18, 0.5f}));
  EXPECT_GT(d.Y, 0);
}

TEST(PaddleContact, EveryFrameTestsBothPaddles) {
  TGame game;
  TfPrincipale& f = game.F();
  f.dmyPalet->SetVisible(true); // only the render events matter here, not the puck's own visibility
  f.dmyPalet->Position.SetPoint({0, -17, 0});
  f.dmyPalet->Position.SetDefaultValue(Untouched);
  game.Frame();
  EXPECT_GT(f.dmyPalet->Position.DefaultValue().Y, 0);
  f.dmyPalet->Position.SetPoint({0, 18, 0});
  game.Frame();
  EXPECT_LT(f.dmyPalet->Position.DefaultValue().Y, 0);
}
