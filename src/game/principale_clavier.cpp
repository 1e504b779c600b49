// The keyboard and the gamepad: the paddle moved by keys, d-pad and stick; the commands (play, OK,
// the options, the pause) and the options panel's keyboard focus. The host's events reach here as
// plain values: which direction is held, where the stick points, which command was given.
#include "game/principale.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// The stick at its stop crosses the paddle's zone in 60 ticks, about 0.6 s: the pace of a quick drag.
constexpr double TicksParLargeur = 60;
// A held key starts slowly, for fine placing, and speeds up to a pace a drag cannot beat by much:
// from rest it crosses the zone (12.5) in 30 ticks, 0.29 s; a tap moves the paddle by 0.05.
// Table units per tick.
constexpr double PasDepartTouche = 0.05, AccelerationTouche = 0.03, PasHautTouche = 0.6;
// A track bar moves by a twentieth of its range per key press.
constexpr float PasCurseur = 1.0f / 20;

} // namespace

// --- The paddle ---------------------------------------------------------------------------------------

void TfPrincipale::DirectionJoueur(unsigned direction, bool tenue) {
  directions_ = tenue ? directions_ | direction : directions_ & ~direction;
  MouvementJoueur();
}

void TfPrincipale::ManetteJoueur(float x, float y) {
  manetteX_ = x, manetteY_ = y;
  MouvementJoueur();
}

// The moves run in an animation of their own, so that they go on through a goal and end with the
// last key: the clock carries nothing for them while no key is held.
void TfPrincipale::MouvementJoueur() {
  if (directions_ == 0) elanTouches_ = 0; // the next key starts from rest
  const bool tenu = directions_ != 0 || manetteX_ != 0 || manetteY_ != 0;
  if (!tenu) {
    if (aniClavier) aniClavier->StopAtCurrent();
    return;
  }
  AnimationClavier()->Pause = MatchGele();
  if (!aniClavier->Running()) aniClavier->Start();
}

TFloatAnimation* TfPrincipale::AnimationClavier() {
  if (!aniClavier) {
    aniClavier = raquetteJoueur->Add<TFloatAnimation>("aniClavier"); // held with the paddle's glides
    aniClavier->Loop = true;
    aniClavier->Duration = 1;
    aniClavier->OnProcess = [this](TNode*) { DeplacementClavier(); };
  }
  return aniClavier;
}

void TfPrincipale::DeplacementClavier() {
  // The panel takes the keys while it is out; a drag under way has the paddle.
  if ((pauses_ & PauseOptions) || Pressing() || MatchGele()) return;
  const double pas = (double(cubeBande->Width()) - double(raquetteJoueur->Width())) / TicksParLargeur;
  double x = manetteX_, y = manetteY_;
  if (const double longueur = std::hypot(x, y); longueur > 1) x /= longueur, y /= longueur;
  x *= pas, y *= pas;
  const double elan = PasTouches();
  double kx = 0, ky = 0;
  if (directions_ & DirectionGauche) kx -= 1;
  if (directions_ & DirectionDroite) kx += 1;
  if (directions_ & DirectionHaut) ky -= 1;
  if (directions_ & DirectionBas) ky += 1;
  if (const double k = std::hypot(kx, ky); k > 0) { // a diagonal as fast as a straight move
    x += kx / k * elan, y += ky / k * elan;
    // Keys and stick together go no faster than the faster of the two.
    const double plafond = std::max(elan, std::hypot(manetteX_, manetteY_) > 0 ? pas : 0.0);
    if (const double longueur = std::hypot(x, y); longueur > plafond)
      x *= plafond / longueur, y *= plafond / longueur;
  }
  if (!(std::hypot(x, y) > 0)) return;

  // The glide home of a drag just released gives way to the keys.
  std::vector<TClockedRun*> glides; // collected first: a stopped glide leaves the paddle's children
  for (const auto& child : raquetteJoueur->Children())
    if (auto* glide = dynamic_cast<TClockedRun*>(child.get());
        glide && glide != aniClavier && glide->Running())
      glides.push_back(glide);
  for (TClockedRun* glide : glides)
    glide->StopAtCurrent();
  TPoint3 P = raquetteJoueur->Position.Point();
  P.X = float(P.X + x);
  P.Y = float(P.Y + y);
  raquetteJoueur->Position.SetPoint(LimitationRaquette(P));
}

// The keys' step this tick: from a tap's to the top pace, again from a tap's when a key turns the
// paddle back on an axis. The stick has no run-up: its place is its pace.
double TfPrincipale::PasTouches() {
  const int sx = (directions_ & DirectionDroite ? 1 : 0) - (directions_ & DirectionGauche ? 1 : 0);
  const int sy = (directions_ & DirectionBas ? 1 : 0) - (directions_ & DirectionHaut ? 1 : 0);
  if (sx * sensTouchesX_ < 0 || sy * sensTouchesY_ < 0 || (sx == 0 && sy == 0)) elanTouches_ = 0;
  sensTouchesX_ = sx, sensTouchesY_ = sy;
  if (sx == 0 && sy == 0) return 0;
  elanTouches_ =
      elanTouches_ > 0 ? std::min(elanTouches_ + AccelerationTouche, PasHautTouche) : PasDepartTouche;
  return elanTouches_;
}

// --- Commands ------------------------------------------------------------------------------------------

// The keys that type a character: P, Space, Return, O.
bool TfPrincipale::ToucheCommande(char32_t Key) {
  switch (Key) {
  case U'p':
    Commande(TCommande::Pause);
    return true;
  case U' ':
    Commande(TCommande::Espace);
    return true;
  case U'\r':
    Commande(TCommande::Valider);
    return true;
  case U'o': // by its letter, wherever the layout puts it
    Commande(TCommande::Options);
    return true;
  default:
    return false;
  }
}

void TfPrincipale::Commande(TCommande c) {
  const bool panneau = (pauses_ & PauseOptions) != 0;
  switch (c) {
  case TCommande::Quitter: // at once: nothing is saved at exit
    Close();
    break;
  case TCommande::Pause:
    BasculePause();
    break;
  case TCommande::Espace:
    if (pauses_ & PauseJoueur && !panneau)
      ReprisePause();
    else if (panneau)
      ActionFocus();
    else if (jeu != JeuMatch)
      actJouerExecute(btnPlay);
    break;
  case TCommande::Valider:
    if (panneau)
      btnOkClick(btnOk);
    else if (jeu != JeuMatch)
      actJouerExecute(btnPlay);
    break;
  case TCommande::Options:
    if (panneau)
      btnOkClick(btnOk);
    else
      actOptionsExecute(btnOptions);
    break;
  case TCommande::Suivant:
  case TCommande::Precedent:
    if (panneau) DeplacementFocus(c == TCommande::Suivant ? 1 : -1);
    break;
  case TCommande::Moins:
  case TCommande::Plus:
    if (panneau) ModificationFocus(c == TCommande::Plus ? 1 : -1);
    break;
  }
}

// --- The options panel's focus ---------------------------------------------------------------------------

namespace {

constexpr TColour CouleurFocus = 0xFFF0F0F0;

} // namespace

// The options in the table's order, then OK.
TWindowItem* TfPrincipale::ControleFocus() const {
  constexpr int options = int(std::size(Options));
  if (focus_ < 0 || focus_ > options) return nullptr;
  return focus_ == options ? btnOk : ControleOption(Options[focus_]);
}

void TfPrincipale::DeplacementFocus(int sens) {
  constexpr int n = int(std::size(Options)) + 1;
  if (focus_ < 0) focus_ = sens > 0 ? -1 : n; // the first press shows where the focus starts
  do
    focus_ = (focus_ + sens + n) % n;
  while (!ControleFocus()->Enabled());
  MontreFocus();
}

void TfPrincipale::ModificationFocus(int sens) {
  TWindowItem* c = ControleFocus();
  if (!c) {
    DeplacementFocus(sens);
    return;
  }
  if (auto* tb = dynamic_cast<TTrackBar*>(c)) {
    tb->SetValue(tb->Value() + float(sens) * (tb->Max() - tb->Min()) * PasCurseur);
  } else if (c == cbMultisample) {
    const int i = cbMultisample->ItemIndex() + sens;
    if (i >= 0 && i < int(cbMultisample->Items.size())) cbMultisample->SetItemIndex(i);
  } else if (c == cbGyroActive) {
    cbGyroActive->SetIsChecked(sens > 0);
  }
}

void TfPrincipale::ActionFocus() {
  TWindowItem* c = ControleFocus();
  if (c == cbGyroActive) cbGyroActive->SetIsChecked(!cbGyroActive->IsChecked());
  if (c == btnOk) btnOkClick(btnOk);
}

// A frame around the focused control, inside the panel so that it slides with it.
void TfPrincipale::MontreFocus() {
  TWindowItem* c = ControleFocus();
  if (!c) return;
  if (!CadreFocus) {
    CadreFocus = Rectangle1->Add<TRectangle>("CadreFocus");
    CadreFocus->HitTest = false;
    CadreFocus->Stroke = {CouleurFocus, 2};
    CadreFocus->CornerRadius = 4;
  }
  const TRect r = c->AbsoluteRect(), panneau = Rectangle1->AbsoluteRect();
  CadreFocus->SetBounds(r.Left - panneau.Left - 3, r.Top - panneau.Top - 3, r.Right - r.Left + 6,
                        r.Bottom - r.Top + 6);
  CadreFocus->SetVisible(true);
}

// Closed, the panel forgets its focus: the mouse user never sees one.
void TfPrincipale::OubliFocus() {
  focus_ = -1;
  if (CadreFocus) CadreFocus->SetVisible(false);
}

// --- From the host's events ------------------------------------------------------------------------------

namespace {

// Keys by their place (USB HID usages, the host's scancodes), whatever the layout says on them.
constexpr int PositionA = 4, PositionD = 7, PositionS = 22, PositionW = 26;
constexpr int PositionDroite = 79, PositionGauche = 80, PositionBas = 81, PositionHaut = 82;
constexpr int PositionCtrlGauche = 224, PositionMajGauche = 225, PositionCtrlDroit = 228,
              PositionMajDroite = 229;

unsigned DirectionAt(int position) {
  switch (position) {
  case PositionGauche:
  case PositionA:
    return TfPrincipale::DirectionGauche;
  case PositionDroite:
  case PositionD:
    return TfPrincipale::DirectionDroite;
  case PositionHaut:
  case PositionW:
    return TfPrincipale::DirectionHaut;
  case PositionBas:
  case PositionS:
    return TfPrincipale::DirectionBas;
  default:
    return 0;
  }
}

} // namespace

// A direction held moves the paddle; in the panel its press moves the focus or changes the setting.
void TfPrincipale::DirectionPressee(unsigned direction) {
  if (!(pauses_ & PauseOptions)) {
    DirectionJoueur(direction, true);
    return;
  }
  Commande(direction == DirectionHaut     ? TCommande::Precedent
           : direction == DirectionBas    ? TCommande::Suivant
           : direction == DirectionGauche ? TCommande::Moins
                                          : TCommande::Plus);
}

void TfPrincipale::FormKeyPressed(TNode*, const TKeyEvent& Key) {
  if (Key.Position == PositionCtrlGauche || Key.Position == PositionCtrlDroit) ctrl_ = true;
  if (Key.Position == PositionMajGauche || Key.Position == PositionMajDroite) maj_ = true;
  if (const unsigned d = DirectionAt(Key.Position)) {
    DirectionPressee(d);
  } else if (ctrl_ && Key.Character == U'q') { // by its letter, wherever the layout puts it
    Commande(TCommande::Quitter);
  } else if (Key.Name == "Pause") {
    Commande(TCommande::Pause);
  } else if (Key.Name == "Tab") {
    Commande(maj_ ? TCommande::Precedent : TCommande::Suivant);
  }
}

void TfPrincipale::FormKeyReleased(TNode*, const TKeyEvent& Key) {
  if (Key.Position == PositionCtrlGauche || Key.Position == PositionCtrlDroit) ctrl_ = false;
  if (Key.Position == PositionMajGauche || Key.Position == PositionMajDroite) maj_ = false;
  if (const unsigned d = DirectionAt(Key.Position)) DirectionJoueur(d, false);
}

void TfPrincipale::FormGamepadAxis(TNode*, TGamepadAxis Axis, float Value) {
  if (Axis == TGamepadAxis::LeftX) ManetteJoueur(Value, manetteY_);
  if (Axis == TGamepadAxis::LeftY) ManetteJoueur(manetteX_, Value);
}

namespace {

unsigned DirectionOf(TGamepadButton button) {
  switch (button) {
  case TGamepadButton::DpadLeft:
    return TfPrincipale::DirectionGauche;
  case TGamepadButton::DpadRight:
    return TfPrincipale::DirectionDroite;
  case TGamepadButton::DpadUp:
    return TfPrincipale::DirectionHaut;
  case TGamepadButton::DpadDown:
    return TfPrincipale::DirectionBas;
  default:
    return 0;
  }
}

} // namespace

void TfPrincipale::FormGamepadButtonDown(TNode*, TGamepadButton Button) {
  if (Button == TGamepadButton::Y && RevoirPartie()) return;
  if (const unsigned d = DirectionOf(Button)) DirectionPressee(d);
  if (Button == TGamepadButton::A) Commande(TCommande::Valider);
  if (Button == TGamepadButton::Start) Commande(TCommande::Pause);
  if (Button == TGamepadButton::Back) Commande(TCommande::Options);
}

void TfPrincipale::FormGamepadButtonUp(TNode*, TGamepadButton Button) {
  if (const unsigned d = DirectionOf(Button)) DirectionJoueur(d, false);
}

// Hidden, the window holds the match until it is back; hidden or without the focus, it pauses the
// match for the player, who resumes it, and it lets go of what was held: it hears no key-up now.
void TfPrincipale::FormWindowEvent(TNode*, TWindowEvent Event) {
  if (Event == TWindowEvent::Hidden || Event == TWindowEvent::FocusLost) {
    ctrl_ = maj_ = false;
    DirectionJoueur(DirectionGauche | DirectionDroite | DirectionHaut | DirectionBas, false);
  }
  if (Event == TWindowEvent::Hidden) AbsenceFenetre(true);
  if (Event == TWindowEvent::Shown) AbsenceFenetre(false);
  if (Event == TWindowEvent::FocusLost && jeu == JeuMatch) PoserPause(PauseJoueur);
}

// M turns the sound off and on again, saved at once.
void TfPrincipale::FormKeyDown(TNode*, char32_t Key) {
  if (ToucheRevoir(Key) || ToucheCommande(Key)) return;
  if (Key != U'm') return;
  Application().Sound.SetOn(!Application().Sound.On());
  MarqueSon();
  SauvegardeSon();
}
