// The paddle by keys and stick, the commands by screen, and the options panel's keyboard focus.
#include "game_harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using C = TfPrincipale::TCommande;

struct KeyboardTest : ::testing::Test {
  TGame G;
  TfPrincipale& F() { return G.F(); }
  TPoint3 Paddle() { return F().raquetteJoueur->Position.Point(); }
  void Hold(unsigned d) { F().DirectionJoueur(d, true); }
  void Let(unsigned d) { F().DirectionJoueur(d, false); }
};

TEST_F(KeyboardTest, AHeldKeySpeedsUpAcrossTheZoneInUnder35StepsAndStopsWithTheKey) {
  G.StartMatch();
  F().raquetteJoueur->Position.SetX(-6.25f);
  Hold(TfPrincipale::DirectionDroite); // the first step at once
  int steps = 1;
  float last = Paddle().X + 6.25f;
  while (Paddle().X < 6.25f && steps < 100) {
    const float before = Paddle().X;
    G.Event();
    ++steps;
    if (Paddle().X < 6.25f) {
      EXPECT_GE(Paddle().X - before, last - 0.0001f) << steps; // never slower
    }
    last = Paddle().X - before;
  }
  EXPECT_EQ(steps, 30); // 0.29 s
  G.Wait(100);
  EXPECT_EQ(Paddle().X, 6.25f); // held in the zone
  Let(TfPrincipale::DirectionDroite);
  EXPECT_FALSE(F().aniClavier->Running()); // nothing left on the clock
  const TPoint3 at = Paddle();
  G.Wait(100);
  EXPECT_EQ(Paddle(), at);
}

TEST_F(KeyboardTest, ATapMovesALittleAndANewPressOrATurnBackStartsFromRest) {
  using D = TfPrincipale::TDirection;
  G.StartMatch();
  auto from = [&](float x) { F().raquetteJoueur->Position.SetPoint({x, 16, 0.5f}); };
  auto run = [&](D d) { // held long enough for the top pace, still held
    Hold(d);
    G.Wait(250);
  };

  from(0); // a tap from rest
  Hold(D::DirectionDroite);
  Let(D::DirectionDroite);
  EXPECT_NEAR(Paddle().X, 0.05, 1e-6);

  from(-6.25f); // pressed again after a run
  run(D::DirectionDroite);
  Let(D::DirectionDroite);
  float at = Paddle().X;
  Hold(D::DirectionDroite);
  Let(D::DirectionDroite);
  EXPECT_NEAR(Paddle().X - at, 0.05, 1e-6);

  from(-6.25f); // turned back: the other key pressed before this one is let go
  run(D::DirectionDroite);
  Hold(D::DirectionGauche);
  G.Event(); // both: the paddle stands
  Let(D::DirectionDroite);
  at = Paddle().X;
  G.Event();
  Let(D::DirectionGauche);
  EXPECT_NEAR(Paddle().X - at, -0.05, 1e-6);

  from(6.25f); // a second way added keeps the pace, along the diagonal
  run(D::DirectionGauche);
  const TPoint3 before = Paddle();
  Hold(D::DirectionHaut);
  G.Event();
  Let(D::DirectionGauche | D::DirectionHaut);
  EXPECT_NEAR(std::hypot(Paddle().X - before.X, Paddle().Y - before.Y), 0.6, 1e-5);
}

TEST_F(KeyboardTest, ADiagonalIsAsFastAsAStraightMoveAndTheStickScales) {
  G.StartMatch();
  const double step = 12.5 / 60;
  F().raquetteJoueur->Position.SetPoint({0, 18, 0.5f});
  Hold(TfPrincipale::DirectionGauche | TfPrincipale::DirectionHaut);
  G.Event();
  Let(TfPrincipale::DirectionGauche | TfPrincipale::DirectionHaut);
  EXPECT_NEAR(Paddle().X, -(0.05 + 0.08) / std::sqrt(2.0), 1e-5);
  EXPECT_NEAR(Paddle().Y, 18 - (0.05 + 0.08) / std::sqrt(2.0), 1e-5);

  F().raquetteJoueur->Position.SetPoint({0, 18, 0.5f});
  F().ManetteJoueur(0.5f, 0); // half way: half the pace, and no run-up
  G.Event();
  F().ManetteJoueur(0, 0);
  EXPECT_NEAR(Paddle().X, 2 * 0.5 * step, 1e-5);
  EXPECT_EQ(Paddle().Y, 18);
}

TEST_F(KeyboardTest, KeysGiveWayToADragAndTakeOverFromTheGlideHome) {
  G.StartMatch();
  float px = 0, py = 0;
  G.PixelOf({0, 19, 0.5f}, px, py);
  G.Press(px, py);
  Hold(TfPrincipale::DirectionDroite);
  G.Wait(100);
  EXPECT_EQ(Paddle().X, 0); // the drag has it
  G.Move(px - 40, py);
  const float dragged = Paddle().X;
  G.Release(px - 40, py); // the glide home starts, and the key stops it
  G.Event();
  EXPECT_GT(Paddle().X, dragged);
  G.Wait(300);
  EXPECT_GT(Paddle().X, 0); // not sent home: the key went on
  Let(TfPrincipale::DirectionDroite);
}

TEST_F(KeyboardTest, APauseHoldsTheKeysToo) {
  G.StartMatch();
  Hold(TfPrincipale::DirectionDroite);
  F().Commande(C::Pause);
  const TPoint3 at = Paddle();
  G.Wait(200);
  EXPECT_EQ(Paddle(), at);
  F().Commande(C::Pause);
  G.Event();
  EXPECT_GT(Paddle().X, at.X);
  Let(TfPrincipale::DirectionDroite);
}

TEST_F(KeyboardTest, SpaceAndReturnStartAMatchOnlyFromHomeOrTheResult) {
  G.RunTicks(1);
  F().Commande(C::Espace);
  EXPECT_EQ(F().jeu, TfPrincipale::JeuMatch);
  G.RunTicks(10);
  const int before = int(F().dmyPalet->Position.Point().Y * 1000);
  F().Commande(C::Valider); // in a match: no restart
  F().Commande(C::Espace);  // nor here (Space pauses nothing, it only resumes)
  EXPECT_EQ(int(F().dmyPalet->Position.Point().Y * 1000), before);
  EXPECT_EQ(F().Pauses(), 0u);
  F().scoreJoueur = 7;
  G.RunTicks(1);
  ASSERT_EQ(F().jeu, TfPrincipale::JeuGagne);
  F().Commande(C::Valider);
  EXPECT_EQ(F().jeu, TfPrincipale::JeuMatch);
  EXPECT_EQ(F().scoreJoueur, 0);
}

TEST_F(KeyboardTest, ThePanelsFocusMovesChangesAndConfirms) {
  G.RunTicks(1);
  F().Commande(C::Options);
  G.Wait(600);
  EXPECT_EQ(F().CadreFocus, nullptr);  // no focus shown to a mouse user
  Hold(TfPrincipale::DirectionGauche); // the panel has the keys, not the paddle
  G.Wait(50);
  EXPECT_EQ(Paddle().X, 0);
  Let(TfPrincipale::DirectionGauche);

  F().Commande(C::Suivant);
  ASSERT_EQ(F().ControleFocus(), F().tbForceIA);
  ASSERT_NE(F().CadreFocus, nullptr);
  EXPECT_TRUE(F().CadreFocus->Visible());
  const TRect frame = F().CadreFocus->AbsoluteRect(), bar = F().tbForceIA->AbsoluteRect();
  EXPECT_TRUE(frame.Left < bar.Left && frame.Right > bar.Right && frame.Top < bar.Top &&
              frame.Bottom > bar.Bottom);
  const float force = F().tbForceIA->Value();
  F().Commande(C::Plus);
  EXPECT_FLOAT_EQ(F().tbForceIA->Value(), force + 0.025f);

  F().Commande(C::Suivant);
  F().Commande(C::Suivant);
  ASSERT_EQ(F().ControleFocus(), F().cbMultisample);
  F().Commande(C::Plus);
  EXPECT_EQ(F().cbMultisample->ItemIndex(), 1);
  F().Commande(C::Suivant);
  ASSERT_EQ(F().ControleFocus(), F().cbGyroActive);
  F().Commande(C::Suivant); // the sensitivity is off while the box is clear: skipped
  EXPECT_EQ(F().ControleFocus(), F().btnOk);
  F().Commande(C::Precedent);
  F().Commande(C::Espace);
  EXPECT_TRUE(F().cbGyroActive->IsChecked());
  F().Commande(C::Suivant);
  EXPECT_EQ(F().ControleFocus(), F().tbGyroSensibilite);
  F().Commande(C::Suivant);
  F().Commande(C::Suivant); // round to the first
  EXPECT_EQ(F().ControleFocus(), F().tbForceIA);

  F().Commande(C::Valider); // OK
  EXPECT_EQ(F().Pauses(), 0u);
  EXPECT_EQ(F().affichage3D->Multisample(), TMultisample::TwoSamples);
  EXPECT_FALSE(F().CadreFocus->Visible());
  EXPECT_EQ(F().ControleFocus(), nullptr);
}

} // namespace

namespace {

TEST(Quit, AsksTheHostToEndAtOnceAndWritesNothing) {
  TTempFolder folder;
  TGame game(folder.Path.string());
  game.StartMatch();
  EXPECT_FALSE(game.F().CloseRequested());
  game.F().Commande(TfPrincipale::TCommande::Quitter);
  EXPECT_TRUE(game.F().CloseRequested());
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path));
}

} // namespace
