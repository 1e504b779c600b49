// The player's cards: the result told plainly, the goal seen in the header, and the home screen's
// line on how to play. They are 2D, over the view and under the options panel, in the pause card's
// style; they follow the screen the rules are on and change no rule, no timing and nothing of the
// 3D scene. Each change falls in an event that draws a frame anyway, so no frame is added.
#include "game/principale.h"

#include <cmath>
#include <string>

namespace {

constexpr TColour CouleurCarte = 0xE0101010, CouleurBordCarte = 0xFFE88754, CouleurTexte = 0xFFF0F0F0;
constexpr float LargeurResultat = 250, HauteurResultat = 118;
// The result card stands below the tumbling text, over the player's end of the table.
constexpr float PlaceResultat = 0.62f; // its top, as a share of the view's height
// The home line sits just above the footer, below where the turning table reaches.
constexpr float HauteurLigne = 20, MargeLigne = 22;
// A goal's score swells from the header's size to this and back over the puck's fade.
constexpr float TailleScore = 22, TailleBut = 34;

TLabel* Ligne(TWindowItem* parent, const char* name, float y, float height, float size, bool bold) {
  auto* l = parent->Add<TLabel>(name);
  l->SetBounds(0, y, parent->Width(), height);
  l->TextStyle = {size, bold, false, false, CouleurTexte, TTextPlace::Center, TTextPlace::Center};
  return l;
}

} // namespace

// After every tick and every play: the result card with the result text, the home line at home.
void TfPrincipale::MiseAJourCartes() {
  const bool resultat = txtGagne->Visible() && (jeu == JeuPerdu || jeu == JeuGagne);
  if (resultat && !CarteResultat) {
    CarteResultat = affichage3D->Add<TRectangle>("CarteResultat");
    CarteResultat->HitTest = false; // a click goes through to the table, home
    CarteResultat->SetSize(LargeurResultat, HauteurResultat);
    CarteResultat->Fill = TFillStyle::Solid(CouleurCarte);
    CarteResultat->Stroke = {CouleurBordCarte, 2};
    CarteResultat->CornerRadius = 12;
    lResultat = Ligne(CarteResultat, "lResultat", 8, 40, 28, true);
    lScoreFinal = Ligne(CarteResultat, "lScoreFinal", 48, 30, 20, true);
    Ligne(CarteResultat, "lRejouer", 80, 28, 13, false)->SetText("Espace, Entrée ou ▷ pour rejouer");
    PlacementCartes();
  }
  if (CarteResultat) {
    if (resultat) {
      lResultat->SetText(jeu == JeuGagne ? "Gagné" : "Perdu");
      lScoreFinal->SetText(std::to_string(scoreJoueur) + " – " + std::to_string(scoreCPU));
    }
    CarteResultat->SetVisible(resultat);
  }

  const bool accueil = jeu == JeuAccueil;
  if (accueil && !LigneAccueil) {
    LigneAccueil = affichage3D->Add<TLabel>("lAccueil");
    LigneAccueil->SetText("Espace, Entrée ou A : jouer  ·  O ou Back : options");
    LigneAccueil->TextStyle = {12, false, false, false, CouleurTexte, TTextPlace::Center, TTextPlace::Center};
    PlacementCartes();
  }
  if (LigneAccueil) LigneAccueil->SetVisible(accueil);
}

// Whatever the view's size: the result card centred across, the home line above the footer.
void TfPrincipale::PlacementCartes() {
  const float w = affichage3D->Width(), h = affichage3D->Height();
  if (CarteResultat)
    CarteResultat->SetBounds(std::round((w - LargeurResultat) / 2), std::round(h * PlaceResultat),
                             LargeurResultat, HauteurResultat);
  if (LigneAccueil) LigneAccueil->SetBounds(0, h - MargeLigne - HauteurLigne, w, HauteurLigne);
}

// A goal just scored: until the next serve writes it, the scorer's side shows the new score in its
// colour, swelling and shrinking back with the puck's fade. The label keeps its text meanwhile.
void TfPrincipale::DebutBut() {
  const bool joueur = lblScoreJoueur->Text() != std::to_string(scoreJoueur);
  TLabel* score = joueur ? lblScoreJoueur : lblScoreCPU;
  if (score->Text() == std::to_string(joueur ? scoreJoueur : scoreCPU)) return; // no new score
  if (!lBut) {
    lBut = RoundRect1->Add<TLabel>("lBut");
    disparition->OnProcess = [this](TNode*) { PulsationBut(); };
  }
  if (butMarque_) butMarque_->SetVisible(true);
  butMarque_ = score;
  lBut->SetBounds(score->X(), score->Y(), score->Width(), score->Height());
  lBut->TextStyle = score->TextStyle;
  lBut->SetText(std::to_string(joueur ? scoreJoueur : scoreCPU));
  score->SetVisible(false);
  lBut->SetVisible(true);
  PulsationBut();
}

void TfPrincipale::PulsationBut() {
  if (!butMarque_) return;
  const double t = 1 - double(dmyPalet->Opacity()); // the fade's progress, 0 to 1
  const double pi = std::acos(-1.0);
  lBut->TextStyle.Size = float(std::round(TailleScore + (TailleBut - TailleScore) * std::sin(pi * t)));
  Invalidate(); // a style's change asks for no frame itself; the fade's own frame shows it
}

// The serve has written the score: the header is itself again.
void TfPrincipale::FinBut() {
  if (!butMarque_) return;
  butMarque_->SetVisible(true);
  butMarque_ = nullptr;
  lBut->SetVisible(false);
}
