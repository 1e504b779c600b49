// The pointer: the player's paddle dragged within its zone, and the window's own way with a press
// (the click that resumes a pause goes no further; a press on a control clicks) before the form
// routes it.
#include "game/principale.h"
#include "game/rondelo_sounds.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// --- The player's paddle by pointer -----------------------------------------------------------------

namespace {

// The table-plane part of the point on the pointer's ray at the paddle's distance from the eye.
TPoint3 RayOffset(const TVector4& RayPos, const TVector4& RayDir) {
  const float k = float(std::sqrt(double(RayPos.X) * RayPos.X + double(RayPos.Y) * RayPos.Y +
                                  double(RayPos.Z) * RayPos.Z + double(RayPos.W) * RayPos.W));
  const TVector4 scaled = RayDir * k;
  return {scaled.X, scaled.Y, 0};
}

} // namespace

void TfPrincipale::raquetteJoueurMouseDown(TNode* Sender, TPointerButton, THeldInputs Shift, float, float,
                                           TVector4 RayPos, TVector4 RayDir) {
  if (!(Shift & HeldLeftButton) || MatchGele()) return;
  TObject3D* raquette = Sender ? Sender->AsObject3D() : nullptr;
  if (!raquette) return;
  raquette->Position.SetDefaultValue(raquette->Position.Point() - RayOffset(RayPos, RayDir));
}

void TfPrincipale::raquetteJoueurMouseMove(TNode* Sender, THeldInputs Shift, float, float, TVector4 RayPos,
                                           TVector4 RayDir) {
  TObject3D* raquette = Sender ? Sender->AsObject3D() : nullptr;
  if (!raquette || MatchGele()) return;
  // Neither the unclamped nor the clamped position asks for a frame: the next tick shows it.
  affichage3D->BeginUpdate();
  if (Shift & HeldLeftButton) {
    raquette->Position.SetPoint(raquette->Position.DefaultValue() + RayOffset(RayPos, RayDir));
    raquette->Position.SetPoint(LimitationRaquette(raquette->Position.Point()));
  }
  affichage3D->EndUpdate();
}

void TfPrincipale::raquetteJoueurMouseUp(TNode* Sender, TPointerButton, THeldInputs, float, float, TVector4,
                                         TVector4) {
  if (Sender != raquetteJoueur || MatchGele()) return;
  AnimateFloat(raquetteJoueur, "Position.X", 0, 0.2);
  AnimateFloat(raquetteJoueur, "Position.Y", 19, 0.2);
}

TPoint3 TfPrincipale::LimitationRaquette(TPoint3 P) {
  const float lo = float((0 - (double(cubeBande->Width()) - double(raquetteJoueur->Width()))) / 2);
  const float hi = float((double(cubeBande->Width()) - double(raquetteJoueur->Width())) / 2);
  if (lo > P.X) P.X = lo;
  if (P.X > hi) P.X = hi;
  if (P.Y > 19) P.Y = 19;
  if (12 > P.Y) P.Y = 12;
  return P;
}

// --- The pointer's way into the window ----------------------------------------------------------

void TfPrincipale::MouseDown(TPointerButton Button, THeldInputs Shift, float X, float Y) {
  dernierX_ = X, dernierY_ = Y;
  if (PressionDeReprise(Button)) return;
  if (Button == TPointerButton::Left && !Pressing()) {
    const TWindowItem* c = OpenOverlay() ? OpenOverlay() : ControlAt(X, Y);
    const bool option = std::any_of(std::begin(Options), std::end(Options),
                                    [&](const TOption& o) { return c && c == ControleOption(o); });
    if (c && (c == btnPlay || c == btnOptions || c == btnOk || option))
      Application().Sound.Play(SoundOf(TSoundEffect::clic));
  }
  TWindowRoot::MouseDown(Button, Shift, X, Y);
}

bool TfPrincipale::PressionDeReprise(TPointerButton Button) {
  if (clicDeReprise_) return true;
  // With the panel out, its controls take the clicks as always.
  if (Button != TPointerButton::Left || !(pauses_ & PauseJoueur) || (pauses_ & PauseOptions)) return false;
  clicDeReprise_ = true;
  ReprisePause();
  return true;
}

void TfPrincipale::MouseMove(THeldInputs Shift, float X, float Y) {
  dernierX_ = X, dernierY_ = Y;
  if (clicDeReprise_) return;
  TWindowRoot::MouseMove(Shift, X, Y);
}

void TfPrincipale::MouseUp(TPointerButton Button, THeldInputs Shift, float X, float Y) {
  dernierX_ = X, dernierY_ = Y;
  if (clicDeReprise_) {
    if (!(Shift & (HeldLeftButton | HeldRightButton | HeldMiddleButton))) clicDeReprise_ = false;
    return;
  }
  TWindowRoot::MouseUp(Button, Shift, X, Y);
}

void TfPrincipale::CancelPress(float X, float Y) {
  clicDeReprise_ = false;
  TWindowRoot::CancelPress(X, Y);
}
