// The rules of the game, handler by handler: start-up, the main loop and its four states, the serve,
// the play action, the goal sequence and the way home, the puck's step, its contact with the paddles,
// the CPU and the sensor's steering. The pointer, the keys, the options and the pauses have files of
// their own beside this one.
//
// Precision: scene values are floats; a rule computes in double from float operands and stores a
// float. One operation on two floats gives the same float whether it runs in float or in double
// (double has more than twice float's digits), and comparing two floats needs no double: so the
// conversions written out below are those that change a result, where a rule chains operations or
// compares a result that float would have rounded first.
#include "game/principale.h"
#include "game/rondelo_sounds.h"

#include "platform/ini/ini_file_io.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

TfPrincipale::TfPrincipale(TProgramServices& application)
    : TWindowRoot(application.Clock, application), application_(application) {
  BuildDesign();
}

TfPrincipale::~TfPrincipale() = default;

// --- Start-up -------------------------------------------------------------------------------------

void TfPrincipale::FormCreate(TNode*) {
  fichierConfig = Application().SettingsFolder();
  // A rewrite in place keeps the old bytes there until the new ones are whole.
  SetIniRescueFolder(Application().CacheFolder());

  layOptions->SetVisible(false);
  layOptions->SetY(0 - layOptions->Height());

  cubeBande->SetVisible(false);
  dmyPalet->SetVisible(false);
  palet->SetVisible(false);

  PreparationTerrain();
  jeu = JeuAccueil;
  cbMultisample->SetItemIndex(0);
  // An options file that cannot be read or rewritten, or a sensor that refuses, is reported; the
  // window still opens with the values read so far.
  Application().RunHandler([&] { ChargementOptions(); });
  optionsAppliquees_ = OptionsDuPanneau();
  MarqueSon();
}

void TfPrincipale::PreparationTerrain() {
  vitesse = 1.0f;

  // The CPU's paddle: a plum twin of the player's, deaf to the pointer, carrying its glide.
  std::unique_ptr<TObject3D> copy = raquetteJoueur->Clone();
  TObject3D* raquetteCPU = copy.get();
  dmyPrincipal->AdoptChild(std::move(copy));
  raquetteCPU->Position.SetY(-18);
  raquetteCPU->OnRender = [this](TNode* s, TRenderContext* c) { raquetteJoueurRender(s, c); };
  raquetteCPU->HitTest = false;
  CPUAI->SetParent(raquetteCPU);
  CPUAI->DrivenProperty = "Position.X";
  raquetteCPU->MaterialSource = LightPlum;

  // The CPU's zone line: each line lies 8.5 in front of its own paddle.
  std::unique_ptr<TObject3D> line = LimiteZone->Clone();
  TObject3D* LimiteZoneCPU = line.get();
  dmyPrincipal->AdoptChild(std::move(line));
  LimiteZoneCPU->Position.SetY(-9.5f);

  raquetteJoueur->AutoCapture = true;
}

// --- The main loop ---------------------------------------------------------------------------------

void TfPrincipale::aniBouclePrincipaleProcess(TNode*) {
  switch (jeu) {
  case JeuAccueil: // the table turns in its own plane
    txtGagne->SetVisible(false);
    txtGagne->RotationAngle.SetX(0);
    palet->SetVisible(false);
    dmyPrincipal->RotationAngle.SetZ(dmyPrincipal->RotationAngle.Z() + 2.0f);
    break;
  case JeuMatch: // one step of play
    txtGagne->SetVisible(false);
    txtGagne->RotationAngle.SetX(0);
    dmyPrincipal->RotationAngle.SetZ(0);
    dmyPalet->SetVisible(true);
    palet->SetVisible(true);
    DeplacementPalet();
    CapteurDuTour();
    CPU(); // also after a goal in this very tick: the seventh point ends the match at once
    if (jeu != JeuMatch) EnregistrementFin();
    break;
  case JeuPerdu:
  case JeuGagne: // the result tumbles
    palet->SetVisible(false);
    txtGagne->SetVisible(true);
    txtGagne->SetText(jeu == JeuPerdu ? "Perdu :(" : "Gagné :)");
    txtGagne->RotationAngle.SetX(txtGagne->RotationAngle.X() + 3.0f);
    break;
  }
  MiseAJourCartes();
}

// --- The serve and the goal sequence ---------------------------------------------------------------

void TfPrincipale::Service() {
  char text[16];
  std::snprintf(text, sizeof text, "%d", int(scoreJoueur));
  lblScoreJoueur->SetText(text);
  std::snprintf(text, sizeof text, "%d", int(scoreCPU));
  lblScoreCPU->SetText(text);
  FinBut();

  // The serve changes sides every two points.
  const std::int32_t n = (scoreJoueur + scoreCPU) / 2;
  const float s = float(1 - 2 * (n % 2));

  dmyPalet->Position.SetDefaultValue(TPoint3{1, 1, 0} * s);
  const TPoint3 offset{base->Width() - 5, base->Height() - 20, 0};
  dmyPalet->Position.SetPoint(offset * -0.5f * s);

  apparition->Start();
  // After the last goal the serve still runs, but the result hides the puck: no sound for it.
  if (jeu == JeuMatch) Application().Sound.Play(SoundOf(TSoundEffect::service));
}

void TfPrincipale::aniBouclePrincipaleFinish(TNode*) {
  disparition->Start();
  DebutBut();
}

void TfPrincipale::disparitionFinish(TNode*) {
  Service();
}

void TfPrincipale::apparitionFinish(TNode*) {
  aniBouclePrincipale->Start();
}

void TfPrincipale::actJouerExecute(TNode*) {
  EnregistrementDebut();
  txtGagne->SetVisible(false);
  txtGagne->RotationAngle.SetX(0);
  scoreJoueur = 0;
  scoreCPU = 0;
  vitesseInitiale = 50.0f;
  jeu = JeuMatch;
  Service();
  MiseAJourCartes();
}

// --- Back home ------------------------------------------------------------------------------------

void TfPrincipale::RetourAccueil() {
  if (jeu == JeuPerdu || jeu == JeuGagne) jeu = JeuAccueil;
}

void TfPrincipale::affichage3DClick(TNode*) {
  RetourAccueil();
}

void TfPrincipale::bordDroitClick(TNode*) {
  RetourAccueil();
}

// --- The puck -------------------------------------------------------------------------------------

void TfPrincipale::DeplacementPalet() {
  // The step length: the table's diagonal over the speed divisor, at most PasMaximum. Uncapped, the
  // bar's far end gives an infinite step (every serve would score before the puck moved) and its last
  // stretch steps the puck over a paddle between two frames.
  const double L = std::sqrt(double(base->Width()) * base->Width() + double(base->Height()) * base->Height());
  double pas = L / (double(vitesseInitiale) * (double(tbVitesse->Max()) - double(tbVitesse->Value())));
  if (pas > PasMaximum) pas = PasMaximum;
  vitesse = float(pas);

  const TPoint3 P = dmyPrincipal->InOwnFrame(dmyPalet->AbsolutePosition());
  TPoint3 D = dmyPalet->Position.DefaultValue().Normalize();
  const TPoint3 H = (TPoint3{cubeBande->Width(), cubeBande->Height(), cubeBande->Depth()} -
                     TPoint3{dmyPalet->Width(), dmyPalet->Height(), dmyPalet->Depth()}) *
                    0.5f;
  const TPoint3 N = P + D * vitesse;

  // Side walls: only a puck heading into a wall is turned.
  if ((N.X > H.X && D.X > 0) || (N.X < -H.X && D.X < 0)) {
    Application().Sound.Play(SoundOf(TSoundEffect::bande), ForcePalet());
    if (std::fabs(double(D.X) / double(D.Y)) > 2) {
      // A shallow puck leaves along the table, the side it came from deciding which end.
      D = {float(Application().Random.Next()), D.X, 0};
    } else {
      D.X = -D.X;
    }
  }

  // Ends: a puck leaving the table scores for the other side and stops the loop where it is.
  if ((N.Y > H.Y && D.Y > 0) || (N.Y < -H.Y && D.Y < 0)) {
    if (N.Y > H.Y) scoreCPU = scoreCPU + 1;
    if (N.Y < -H.Y) scoreJoueur = scoreJoueur + 1;
    Application().Sound.Play(SoundOf(N.Y > H.Y ? TSoundEffect::butCPU : TSoundEffect::butJoueur));
    aniBouclePrincipale->StopAtCurrent();
    return;
  }

  dmyPalet->Position.SetPoint(dmyPalet->Position.Point() + D * vitesse);
  dmyPalet->Position.SetDefaultValue(D * TPoint3{1, 1, 0});
}

float TfPrincipale::ForcePalet() const {
  // From 0 at the bar's minimum (a step of about 0.44) to about 0.82 at the longest step.
  return vitesse > 0 ? float(std::clamp(1 - 0.44 / double(vitesse), 0.0, 1.0)) : 0.0f;
}

// --- Paddle and puck --------------------------------------------------------------------------------

void TfPrincipale::raquetteJoueurRender(TNode* Sender, TRenderContext*) {
  if (MatchGele()) return; // a held match tests no contact
  TObject3D* raquette = Sender ? Sender->AsObject3D() : nullptr;
  if (!raquette) return;
  bool& touche = raquette == raquetteJoueur ? toucheJoueur_ : toucheCPU_;
  const TPoint3 Lp = raquette->InOwnFrame(dmyPalet->AbsolutePosition());
  const float hx = (raquette->Width() + dmyPalet->Width()) * 0.5f;
  const float hy = (raquette->Height() + dmyPalet->Height()) * 0.5f;
  if (!(std::fabs(Lp.X) < hx && std::fabs(Lp.Y) < hy)) {
    touche = false;
    return;
  }

  // Away from the paddle's centre, the along-table part weighted twice.
  const TPoint3 n = (dmyPalet->Position.Point() - raquette->Position.Point()).Normalize();
  const TPoint3 avant = dmyPalet->Position.DefaultValue();
  dmyPalet->Position.SetDefaultValue({float(45.0 * n.X), float(90.0 * n.Y), 0});
  // A contact sounds once, at its first frame, if it turned a puck in sight.
  if (!touche && palet->Visible() && !(dmyPalet->Position.DefaultValue() == avant))
    Application().Sound.Play(
        SoundOf(raquette == raquetteJoueur ? TSoundEffect::raquetteJoueur : TSoundEffect::raquetteCPU),
        ForcePalet());
  touche = true;
}

// --- The CPU opponent -------------------------------------------------------------------------------

void TfPrincipale::CPU() {
  if (scoreCPU == ScoreGagnant) {
    jeu = JeuPerdu;
    Application().Sound.Play(SoundOf(TSoundEffect::defaite));
    return;
  }
  if (scoreJoueur == ScoreGagnant) {
    jeu = JeuGagne;
    Application().Sound.Play(SoundOf(TSoundEffect::victoire));
    return;
  }

  const TPoint3 P = dmyPalet->Position.Point();
  const TPoint3 E{cubeBande->Width() * 0.5f, raquetteJoueur->Position.Y(), 0};
  const TPoint3 stored = dmyPalet->Position.DefaultValue();
  const TPoint3 D = stored.Normalize();

  if (CPUAI->Running()) return; // a glide runs to its end before another starts
  if (!(stored.Y < 0)) return;  // only a puck heading for the CPU's end is followed

  // Where the puck crosses the mirror of the player's paddle line; walls are not foreseen.
  const float t = float(std::fabs((double(P.Y) + double(E.Y)) / double(D.Y)));
  TPoint3 T = P + D * t;
  const float h = raquetteJoueur->Width() * 0.5f;
  if (double(-E.X) > double(T.X) - double(h)) T.X = -E.X + h;
  if (double(T.X) + double(h) > double(E.X)) T.X = E.X - h;

  // Reaction time: the weaker the CPU, the slower its glide.
  TObject3D* raquetteCPU = CPUPaddle();
  CPUAI->Duration =
      float((double(tbForceIA->Max()) - double(tbForceIA->Value())) + Application().Random.Next() * 0.25);
  CPUAI->StartValue = raquetteCPU ? raquetteCPU->Position.X() : 0;
  CPUAI->StopValue = T.X;
  CPUAI->Start();
}

TObject3D* TfPrincipale::CPUPaddle() const {
  return CPUAI->Parent() ? CPUAI->Parent()->AsObject3D() : nullptr;
}

// --- The player's paddle by motion sensor -----------------------------------------------------------

void TfPrincipale::CapteurDuTour() {
  TCapteurVu vu;
  if (revoir_) { // the match played again steers as the kept one saw the sensor
    vu = capteurRevoir_;
  } else {
    if (!MotionSensor) return;
    if (MotionSensor->Active()) {
      if (TSensorDevice* S = MotionSensor->Sensor()) {
        vu.X = S->AccelerationX();
        vu.Y = S->AccelerationY();
        vu.Etat = MotionSensor->Seen();
      }
    } else {
      vu.Etat = MotionSensor->Seen();
    }
    if (!(vu == capteurEcrit_)) Application().Recorder.Sensor(vu.X, vu.Y, vu.Etat);
    capteurEcrit_ = vu;
  }
  if (SensorStateWorks(vu.Etat)) DeplacementGyroscope(vu.X, vu.Y);
}

void TfPrincipale::DeplacementGyroscope(double ax, double ay) {
  const float x = float(ax * tbGyroSensibilite->Value());
  const float y = float(ay * tbGyroSensibilite->Value());
  // A reading that is not a number (no such axis, no data) moves nothing on its axis.
  if (!std::isnan(x)) raquetteJoueur->Position.SetX(raquetteJoueur->Position.X() + x);
  if (!std::isnan(y)) raquetteJoueur->Position.SetY(raquetteJoueur->Position.Y() - y);
  raquetteJoueur->Position.SetPoint(LimitationRaquette(raquetteJoueur->Position.Point()));
}

bool TfPrincipale::TCapteurVu::operator==(const TCapteurVu& o) const {
  // NaN as NaN: a reading that stays missing is no change; -0 is not 0 (it can leave a -0 behind).
  const auto same = [](double a, double b) {
    return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
  };
  return Etat == o.Etat && same(X, o.X) && same(Y, o.Y);
}
