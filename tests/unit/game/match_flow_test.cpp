// The match flow: start-up state, the serve, the play action, the goal sequence and the way home.
#include "game_harness.h"

#include <gtest/gtest.h>

namespace {

// A puck on its way out at the player's end: the next step scores for the CPU.
void AboutToConcede(TfPrincipale& f) {
  f.dmyPalet->Position.SetPoint({0, 19.9f, 0});
  f.dmyPalet->Position.SetDefaultValue({0, 1, 0});
}

} // namespace

TEST(StartUp, HomeStateAfterCreation) {
  TGame game;
  TfPrincipale& f = game.F();
  EXPECT_EQ(f.jeu, 1);
  EXPECT_EQ(f.vitesse, 1.0f);
  EXPECT_EQ(f.fichierConfig, "/nonexistent-rondelo-folder/");
  EXPECT_FALSE(f.layOptions->Visible());
  EXPECT_EQ(f.layOptions->Y(), -321);
  EXPECT_FALSE(f.cubeBande->Visible());
  EXPECT_FALSE(f.dmyPalet->Visible());
  EXPECT_FALSE(f.palet->Visible());
  EXPECT_EQ(f.cbMultisample->ItemIndex(), 0);
  EXPECT_EQ(f.affichage3D->Multisample(), TMultisample::FourSamples);
  EXPECT_EQ(f.lblScoreJoueur->Text(), "");
  // Until the first tick the result text stands with its design text; the first tick hides it.
  EXPECT_TRUE(f.txtGagne->Visible());
  EXPECT_EQ(f.txtGagne->Text(), "Gagné");
  EXPECT_TRUE(f.aniBouclePrincipale->Running());
  game.Wait(90);
  EXPECT_EQ(game.Ticks, 0); // the loop's 0.1 s delay
  game.RunTicks(1);
  EXPECT_FALSE(f.txtGagne->Visible());
  EXPECT_FLOAT_EQ(f.dmyPrincipal->RotationAngle.Z(), 2);
}

TEST(Serve, PositionAndDirectionAlternateEveryTwoPoints) {
  struct {
    int joueur, cpu;
    TPoint3 position, direction;
  } cases[] = {
      {0, 0, {-6.5f, -10, 0}, {1, 1, 0}}, {1, 0, {-6.5f, -10, 0}, {1, 1, 0}},
      {1, 1, {6.5f, 10, 0}, {-1, -1, 0}}, {2, 1, {6.5f, 10, 0}, {-1, -1, 0}},
      {7, 6, {-6.5f, -10, 0}, {1, 1, 0}}, {6, 7, {-6.5f, -10, 0}, {1, 1, 0}},
      {3, 3, {6.5f, 10, 0}, {-1, -1, 0}},
  };
  TGame game;
  TfPrincipale& f = game.F();
  for (const auto& c : cases) {
    f.scoreJoueur = c.joueur;
    f.scoreCPU = c.cpu;
    f.Service();
    EXPECT_EQ(f.dmyPalet->Position.Point(), c.position) << c.joueur << "-" << c.cpu;
    EXPECT_EQ(f.dmyPalet->Position.DefaultValue(), c.direction) << c.joueur << "-" << c.cpu;
    EXPECT_EQ(f.lblScoreJoueur->Text(), std::to_string(c.joueur));
    EXPECT_EQ(f.lblScoreCPU->Text(), std::to_string(c.cpu));
  }
}

TEST(PlayAction, StartsAMatchFromEveryState) {
  for (int state = 1; state <= 4; ++state) {
    TGame game;
    TfPrincipale& f = game.F();
    game.RunTicks(3);
    f.jeu = state;
    f.scoreJoueur = 5;
    f.scoreCPU = 6;
    f.txtGagne->RotationAngle.SetX(42);
    f.aniBouclePrincipale->Pause = true; // the action neither pauses nor resumes the loop
    game.Play();
    EXPECT_EQ(f.jeu, 2);
    EXPECT_EQ(f.scoreJoueur, 0);
    EXPECT_EQ(f.scoreCPU, 0);
    EXPECT_EQ(f.vitesseInitiale, 50.0f);
    EXPECT_FALSE(f.txtGagne->Visible());
    EXPECT_EQ(f.txtGagne->RotationAngle.X(), 0);
    EXPECT_EQ(f.lblScoreJoueur->Text(), "0");
    EXPECT_EQ(f.lblScoreCPU->Text(), "0");
    EXPECT_TRUE(f.aniBouclePrincipale->Running());
    EXPECT_TRUE(f.aniBouclePrincipale->Pause);
  }
}

TEST(PlayAction, TheFirstMatchServesWithoutFadeInAndThePuckMovesAtOnce) {
  TGame game;
  TfPrincipale& f = game.F();
  game.RunTicks(1);
  game.Play();
  EXPECT_FALSE(f.apparition->Running()); // the puck group is still hidden
  EXPECT_EQ(f.dmyPalet->Opacity(), 1);
  game.RunTicks(1);
  EXPECT_TRUE(f.dmyPalet->Visible());
  EXPECT_TRUE(f.palet->Visible());
  EXPECT_GT(f.dmyPalet->Position.X(), -6.5f);
}

TEST(PlayAction, ALaterMatchFadesInWhileThePuckMovesThenHolds) {
  TGame game;
  TfPrincipale& f = game.F();
  game.RunTicks(1);
  game.Play();
  game.RunTicks(5);
  game.Play();
  EXPECT_TRUE(f.apparition->Running());
  EXPECT_EQ(f.dmyPalet->Opacity(), 0);
  const long long before = game.Ticks;
  ASSERT_TRUE(game.Until([&] { return !f.apparition->Running(); }));
  EXPECT_GE(game.Ticks - before, 48); // the puck moved during the fade-in
  const long long atEnd = game.Ticks;
  game.Wait(80);
  EXPECT_EQ(game.Ticks, atEnd); // the loop restarted: 0.1 s without a tick
  game.Wait(40);
  EXPECT_GT(game.Ticks, atEnd);
}

TEST(GoalSequence, FadeOutServeFadeInRestartInThatOrder) {
  TGame game;
  TfPrincipale& f = game.F();
  game.StartMatch();
  AboutToConcede(f);
  game.RunTicks(1);
  // Scored inside the tick: the loop stopped, the fade-out started at full opacity, the puck unmoved.
  EXPECT_EQ(f.scoreCPU, 1);
  EXPECT_FALSE(f.aniBouclePrincipale->Running());
  EXPECT_TRUE(f.disparition->Running());
  EXPECT_EQ(f.dmyPalet->Position.Point(), (TPoint3{0, 19.9f, 0}));
  EXPECT_EQ(f.lblScoreCPU->Text(), "0"); // the labels change at the serve

  const long long ticksAtGoal = game.Ticks;
  const long long t0 = game.Host.Milliseconds();
  ASSERT_TRUE(game.Until([&] { return !f.disparition->Running(); }));
  EXPECT_NEAR(double(game.Host.Milliseconds() - t0), 500, 10);
  EXPECT_EQ(f.lblScoreCPU->Text(), "1");
  EXPECT_EQ(f.dmyPalet->Position.Point(), (TPoint3{-6.5f, -10, 0})); // 1 point: s = +1
  EXPECT_TRUE(f.apparition->Running());
  EXPECT_EQ(f.dmyPalet->Opacity(), 0);

  ASSERT_TRUE(game.Until([&] { return !f.apparition->Running(); }));
  EXPECT_EQ(f.dmyPalet->Opacity(), 1);
  EXPECT_TRUE(f.aniBouclePrincipale->Running());
  EXPECT_EQ(game.Ticks, ticksAtGoal); // no tick for the whole sequence
  game.RunTicks(1);
  EXPECT_NEAR(double(game.Host.Milliseconds() - t0), 1100, 30);
}

TEST(GoalSequence, TheSeventhPointEndsTheMatchInItsOwnTickAndTheSequenceStillRuns) {
  TGame game;
  TfPrincipale& f = game.F();
  game.StartMatch();
  f.scoreCPU = 6;
  AboutToConcede(f);
  game.RunTicks(1);
  EXPECT_EQ(f.scoreCPU, 7);
  EXPECT_EQ(f.jeu, 3);
  ASSERT_TRUE(game.Until([&] { return f.aniBouclePrincipale->Running(); }));
  EXPECT_EQ(f.lblScoreCPU->Text(), "7");
  game.RunTicks(1);
  EXPECT_FALSE(f.palet->Visible());
  EXPECT_TRUE(f.txtGagne->Visible());
  EXPECT_EQ(f.txtGagne->Text(), "Perdu :(");
  EXPECT_FLOAT_EQ(f.txtGagne->RotationAngle.X(), 3);
  game.RunTicks(1);
  EXPECT_FLOAT_EQ(f.txtGagne->RotationAngle.X(), 6);
}

TEST(GoalSequence, AWonMatchShowsGagne) {
  TGame game;
  TfPrincipale& f = game.F();
  game.StartMatch();
  f.scoreJoueur = 6;
  f.dmyPalet->Position.SetPoint({0, -19.9f, 0});
  f.dmyPalet->Position.SetDefaultValue({0, -1, 0});
  game.RunTicks(1);
  EXPECT_EQ(f.jeu, 4);
  ASSERT_TRUE(game.Until([&] { return f.txtGagne->Visible(); }));
  EXPECT_EQ(f.txtGagne->Text(), "Gagné :)");
}

namespace {

struct TClickTarget {
  const char* name;
  bool returnsHome;
};

// Game at rest in a match, then put into `state`; where a click lands decides.
void ClickIn(int state, const char* what, bool expectHome) {
  TGame game;
  TfPrincipale& f = game.F();
  game.StartMatch();
  f.jeu = state;
  game.RunTicks(1); // the result text shows in states 3 and 4
  float x = 0, y = 0;
  const std::string w = what;
  if (w == "slab") game.PixelOf({0, -8, 1.5f}, x, y); // clear of the result text's box
  if (w == "wall") game.PixelOf({8.5f, -5, -2}, x, y);
  if (w == "line") game.PixelOf({0, 10.5f, 1.4f}, x, y);
  if (w == "text") game.PixelOf({0, 8, -2.15f}, x, y);
  if (w == "view") x = 4, y = 536;
  if (w == "footer") x = 320, y = 531;
  if (w == "header") x = 172, y = 25;
  game.Click(x, y);
  const int expected = (expectHome && (state == 3 || state == 4)) ? 1 : state;
  EXPECT_EQ(f.jeu, expected) << what << " in state " << state << " at " << x << "," << y;
}

} // namespace

TEST(BackHome, AClickOnTheTableOrTheEmptyViewReturnsHomeOnlyAfterAMatch) {
  const TClickTarget targets[] = {{"slab", true},  {"wall", true},  {"view", true},   {"footer", true},
                                  {"line", false}, {"text", false}, {"header", false}};
  for (int state = 1; state <= 4; ++state)
    for (const auto& t : targets)
      ClickIn(state, t.name, t.returnsHome);
}

TEST(BackHome, AClickDuringTheLastGoalSequenceGoesHomeAtOnce) {
  TGame game;
  TfPrincipale& f = game.F();
  game.StartMatch();
  f.scoreCPU = 6;
  AboutToConcede(f);
  game.RunTicks(1);
  ASSERT_EQ(f.jeu, 3);
  game.Host.Application().RunHandler([&] { f.affichage3DClick(f.affichage3D); });
  EXPECT_EQ(f.jeu, 1);
  ASSERT_TRUE(game.Until([&] { return f.aniBouclePrincipale->Running(); }));
  game.RunTicks(1);
  EXPECT_FALSE(f.txtGagne->Visible());
  EXPECT_FLOAT_EQ(f.dmyPrincipal->RotationAngle.Z(), 2);
}

TEST(BackHome, APressOnTheCPUPaddleReachesTheSlabBeneathIt) {
  TGame game;
  TfPrincipale& f = game.F();
  game.StartMatch();
  float x = 0, y = 0;
  game.PixelOf({0, -17.5f, 0.9f}, x, y); // the near side of the CPU's paddle: the ray goes on to the slab
  EXPECT_EQ(f.affichage3D->ObjectAt(x, y).Object, f.base);
  game.PixelOf({0, 19, 0}, x, y);
  EXPECT_EQ(f.affichage3D->ObjectAt(x, y).Object, f.raquetteJoueur);
}
