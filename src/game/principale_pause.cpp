// Pauses: the reasons a match is held for, what each holds, and the card that says so.
//
// The options panel has always held the main loop alone: the fades, the glides and the contact go
// on behind it. The player's pause and the window's absence hold the whole match: every animation of
// the match keeps its time, no frame tests a contact, no paddle takes the pointer. Resumed, the match
// goes on from the very state it was held in, as if no time had passed.
#include "game/principale.h"

#include <cmath>

namespace {

constexpr TColour CouleurCarte = 0xE0101010, CouleurBordCarte = 0xFFE88754, CouleurTexte = 0xFFF0F0F0;
constexpr float LargeurCarte = 280, HauteurCarte = 96;

} // namespace

void TfPrincipale::BasculePause() {
  if (pauses_ & PauseJoueur)
    LeverPause(PauseJoueur);
  else if (jeu == JeuMatch) // at home and after a match there is nothing to hold
    PoserPause(PauseJoueur);
}

void TfPrincipale::ReprisePause() {
  LeverPause(PauseJoueur);
}

void TfPrincipale::AbsenceFenetre(bool absente) {
  if (!absente)
    LeverPause(PauseFenetre);
  else if (jeu == JeuMatch)
    PoserPause(PauseFenetre | PauseJoueur);
}

void TfPrincipale::PoserPause(unsigned raisons) {
  // A drag under way ends where it is, as if released just before the pause: the paddle's glide
  // home then waits with the rest.
  const bool gel = (raisons & (PauseJoueur | PauseFenetre)) != 0;
  if (gel && !MatchGele() && Pressing()) CancelPress(dernierX_, dernierY_);
  pauses_ |= raisons;
  AppliquerPauses();
}

void TfPrincipale::LeverPause(unsigned raisons) {
  if (!(pauses_ & raisons)) return;
  pauses_ &= ~raisons;
  AppliquerPauses();
}

void TfPrincipale::AppliquerPauses() {
  const bool gel = MatchGele();
  aniBouclePrincipale->Pause = pauses_ != 0;
  for (TClockedRun* a : {static_cast<TClockedRun*>(CPUAI), static_cast<TClockedRun*>(apparition),
                         static_cast<TClockedRun*>(disparition)})
    a->Pause = gel;
  for (const auto& child : raquetteJoueur->Children()) // the glides home
    if (auto* a = dynamic_cast<TClockedRun*>(child.get())) a->Pause = gel;

  const bool carte = (pauses_ & PauseJoueur) != 0;
  if (carte && !CartePause) {
    CartePause = affichage3D->Add<TRectangle>("CartePause");
    CartePause->HitTest = false;
    CartePause->SetSize(LargeurCarte, HauteurCarte);
    CartePause->Fill = TFillStyle::Solid(CouleurCarte);
    CartePause->Stroke = {CouleurBordCarte, 2};
    CartePause->CornerRadius = 12;
    auto* titre = CartePause->Add<TLabel>("lPause");
    titre->SetBounds(0, 10, LargeurCarte, 44);
    titre->SetText("Pause");
    titre->TextStyle = {28, true, false, false, CouleurTexte, TTextPlace::Center, TTextPlace::Center};
    auto* aide = CartePause->Add<TLabel>("lReprise");
    aide->SetBounds(0, 56, LargeurCarte, 28);
    aide->SetText("P, Espace, Start ou un clic pour reprendre");
    aide->TextStyle = {13, false, false, false, CouleurTexte, TTextPlace::Center, TTextPlace::Center};
    PlacementCartePause();
  }
  if (CartePause) CartePause->SetVisible(carte);
}

// In the middle of the view, whatever its size.
void TfPrincipale::PlacementCartePause() {
  if (!CartePause) return;
  CartePause->SetX(std::round((affichage3D->Width() - LargeurCarte) / 2));
  CartePause->SetY(std::round((affichage3D->Height() - HauteurCarte) / 2));
}
