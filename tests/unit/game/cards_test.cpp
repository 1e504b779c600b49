// The player's cards: the result card with the result screen, the goal's new score through the
// puck's fade, the home line at home; and O, which opens the options and confirms them.
#include "game_harness.h"

#include <gtest/gtest.h>

namespace {

struct CardsTest : ::testing::Test {
  TGame G;
  TfPrincipale& F() { return G.F(); }
  bool Shown(const TWindowItem* c) { return c && c->Visible(); }
  // The match's last point: the CPU's, or the player's, scored from 6.
  void LastPoint(bool joueur) {
    G.StartMatch();
    (joueur ? F().scoreJoueur : F().scoreCPU) = 6;
    F().Service();
    ASSERT_TRUE(G.Until([&] { return F().jeu != TfPrincipale::JeuMatch; }));
  }
};

TEST_F(CardsTest, TheResultCardComesAndGoesWithTheResultScreen) {
  for (const bool joueur : {false, true}) {
    TGame g;
    TfPrincipale& f = g.F();
    g.StartMatch();
    // The player's paddle stays where it rests: the CPU wins; the player wins once given 7.
    if (joueur) f.scoreJoueur = 6;
    ASSERT_TRUE(g.Until([&] { return f.jeu != TfPrincipale::JeuMatch; }, 1000000));
    if (joueur) {
      ASSERT_EQ(f.jeu, TfPrincipale::JeuGagne);
    }
    // Through the last goal's sequence, no card yet: the result text is not shown either.
    EXPECT_FALSE(Shown(f.CarteResultat));
    ASSERT_TRUE(g.Until([&] { return f.txtGagne->Visible(); }));
    ASSERT_TRUE(Shown(f.CarteResultat)) << joueur;
    EXPECT_EQ(f.lResultat->Text(), joueur ? "Gagné" : "Perdu");
    EXPECT_EQ(f.lScoreFinal->Text(),
              std::to_string(f.scoreJoueur) + " – " + std::to_string(f.scoreCPU)); // player first
    EXPECT_FALSE(Shown(f.LigneAccueil));
    EXPECT_EQ(f.txtGagne->Text(), joueur ? "Gagné :)" : "Perdu :("); // the tumbling text as it was

    // A click through the card on the table goes home; the card goes with the result text.
    float x = 0, y = 0;
    g.PixelOf({0, 15, 1.5f}, x, y);
    ASSERT_TRUE(f.CarteResultat->AbsoluteRect().Contains(x, y)); // the click lands on the card
    g.Click(x, y);
    EXPECT_EQ(f.jeu, TfPrincipale::JeuAccueil);
    g.RunTicks(1);
    EXPECT_FALSE(f.txtGagne->Visible());
    EXPECT_FALSE(Shown(f.CarteResultat));
    EXPECT_TRUE(Shown(f.LigneAccueil));
  }
}

TEST_F(CardsTest, PlayFromTheResultTakesTheCardAway) {
  LastPoint(false);
  ASSERT_TRUE(G.Until([&] { return F().txtGagne->Visible(); }));
  ASSERT_TRUE(Shown(F().CarteResultat));
  F().Commande(TfPrincipale::TCommande::Valider);
  EXPECT_FALSE(Shown(F().CarteResultat));
  EXPECT_FALSE(Shown(F().LigneAccueil));
}

TEST_F(CardsTest, AGoalShowsTheNewScoreThroughTheFadeWhileTheLabelsKeepTheirText) {
  for (const bool joueur : {false, true}) {
    TGame g;
    TfPrincipale& f = g.F();
    g.StartMatch();
    if (joueur) { // the puck on its way to the CPU's end, the CPU's paddle out of its path
      f.dmyPalet->Position.SetPoint({5, -10, 0});
      f.dmyPalet->Position.SetDefaultValue({0, -1, 0});
      f.CPUAI->Duration = 100;
      f.CPUAI->StartValue = 0;
      f.CPUAI->StopValue = -6;
      f.CPUAI->Start();
    }
    ASSERT_TRUE(g.Until([&] { return f.disparition->Running(); }));
    TLabel* scorer = joueur ? f.lblScoreJoueur : f.lblScoreCPU;
    TLabel* other = joueur ? f.lblScoreCPU : f.lblScoreJoueur;
    ASSERT_EQ(joueur ? f.scoreJoueur : f.scoreCPU, 1);
    ASSERT_TRUE(Shown(f.lBut));
    EXPECT_EQ(f.lBut->Text(), "1");
    EXPECT_EQ(f.lBut->TextStyle.Color, scorer->TextStyle.Color);
    EXPECT_EQ(f.lBut->AbsoluteRect().Left, scorer->AbsoluteRect().Left);
    EXPECT_EQ(scorer->Text(), "0"); // the label's text changes at the serve, as always
    EXPECT_FALSE(scorer->Visible());
    EXPECT_TRUE(other->Visible());
    float largest = 0;
    while (f.disparition->Running()) {
      largest = std::max(largest, f.lBut->TextStyle.Size);
      g.Event();
    }
    EXPECT_GT(largest, scorer->TextStyle.Size + 8); // it swelled
    // The serve: the label has the score, and the header is itself again.
    EXPECT_EQ(scorer->Text(), "1");
    EXPECT_TRUE(scorer->Visible());
    EXPECT_FALSE(f.lBut->Visible());
  }
}

TEST_F(CardsTest, ThePlayActionDuringAGoalsFadeEndsTheMark) {
  G.StartMatch();
  ASSERT_TRUE(G.Until([&] { return F().disparition->Running(); }));
  ASSERT_TRUE(Shown(F().lBut));
  G.Play();
  EXPECT_FALSE(Shown(F().lBut));
  EXPECT_TRUE(F().lblScoreCPU->Visible());
  EXPECT_EQ(F().lblScoreCPU->Text(), "0");
}

TEST_F(CardsTest, TheHomeLineShowsAtHomeOnlyAndCoversNothingOfTheTable) {
  G.RunTicks(1);
  ASSERT_TRUE(Shown(F().LigneAccueil));
  const TRect line = F().LigneAccueil->AbsoluteRect();
  EXPECT_GE(line.Top, 470); // below every corner of the turning table
  EXPECT_LE(line.Bottom, F().lSiteWeb->AbsoluteRect().Top);
  F().Resize(345, 700, 345, 700);
  EXPECT_LE(F().LigneAccueil->AbsoluteRect().Bottom, F().lSiteWeb->AbsoluteRect().Top);
  EXPECT_GT(F().LigneAccueil->AbsoluteRect().Top, line.Top); // it keeps to the bottom
  G.Play();
  EXPECT_FALSE(Shown(F().LigneAccueil));
}

TEST_F(CardsTest, OOpensTheOptionsAndConfirmsThemAsOkDoes) {
  G.RunTicks(1);
  F().FormKeyDown(&F(), U'o');
  EXPECT_EQ(F().Pauses(), unsigned(TfPrincipale::PauseOptions));
  EXPECT_TRUE(F().layOptions->Visible());
  F().tbVitesse->SetValue(2);
  F().FormKeyDown(&F(), U'o');
  EXPECT_EQ(F().Pauses(), 0u); // OK: applied, the loop resumes
  G.Wait(1000);
  EXPECT_FALSE(F().layOptions->Visible() && F().layOptions->Y() >= 0);
}

} // namespace
