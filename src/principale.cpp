// The rules of the game, handler by handler: start-up, the main loop and its four states, the serve,
// the play action, the goal sequence and the way home. Numbers follow the game's precision rule:
// scene values are floats, rules compute in double from float operands and store floats.
#include "principale.h"

#include <cstdio>

TfPrincipale::TfPrincipale(TApplication& application) : TForm(application) {
  BuildDesign();
}

TfPrincipale::~TfPrincipale() = default;

// --- Start-up -------------------------------------------------------------------------------------

void TfPrincipale::FormCreate(TFmxObject*) {
  const std::string& exe = Application().ExeName;
  fichierConfig = exe.substr(0, exe.find_last_of('/') + 1);

  layOptions->SetVisible(false);
  layOptions->SetY(0 - layOptions->Height());

  cubeBande->SetVisible(false);
  dmyPalet->SetVisible(false);
  palet->SetVisible(false);

  PreparationTerrain();
  jeu = 1;
  cbMultisample->SetItemIndex(0);
  ChargementOptions();
}

void TfPrincipale::PreparationTerrain() {
  vitesse = 1.0f;

  // The CPU's paddle: a plum twin of the player's, deaf to the pointer, carrying its glide.
  std::unique_ptr<TControl3D> copy = raquetteJoueur->Clone();
  TControl3D* raquetteCPU = copy.get();
  dmyPrincipal->AddObject(std::move(copy));
  raquetteCPU->Position.SetY(-18);
  raquetteCPU->OnRender = [this](TFmxObject* s, TContext3D* c) { raquetteJoueurRender(s, c); };
  raquetteCPU->HitTest = false;
  CPUAI->SetParent(raquetteCPU);
  CPUAI->PropertyName = "Position.X";
  raquetteCPU->MaterialSource = LightPlum;

  // The CPU's zone line: each line lies 8.5 in front of its own paddle.
  std::unique_ptr<TControl3D> line = LimiteZone->Clone();
  TControl3D* LimiteZoneCPU = line.get();
  dmyPrincipal->AddObject(std::move(line));
  LimiteZoneCPU->Position.SetY(-9.5f);

  raquetteJoueur->AutoCapture = true;
}

// --- The main loop ---------------------------------------------------------------------------------

void TfPrincipale::aniBouclePrincipaleProcess(TFmxObject*) {
  switch (jeu) {
  case 1: // home: the table turns in its own plane
    txtGagne->SetVisible(false);
    txtGagne->RotationAngle.SetX(0);
    palet->SetVisible(false);
    dmyPrincipal->RotationAngle.SetZ(float(double(dmyPrincipal->RotationAngle.Z()) + 2.0));
    break;
  case 2: // a match: one step of play
    txtGagne->SetVisible(false);
    txtGagne->RotationAngle.SetX(0);
    dmyPrincipal->RotationAngle.SetZ(0);
    dmyPalet->SetVisible(true);
    palet->SetVisible(true);
    DeplacementPalet();
    if (MotionSensor && MotionSensor->Active()) DeplacementGyroscope();
    CPU(); // also after a goal in this very tick: the seventh point ends the match at once
    break;
  case 3:
  case 4: // after a match: the result tumbles
    palet->SetVisible(false);
    txtGagne->SetVisible(true);
    txtGagne->SetText(jeu == 3 ? "Perdu :(" : "Gagné :)");
    txtGagne->RotationAngle.SetX(float(double(txtGagne->RotationAngle.X()) + 3.0));
    break;
  }
}

// --- The serve and the goal sequence ---------------------------------------------------------------

void TfPrincipale::Service() {
  char text[16];
  std::snprintf(text, sizeof text, "%d", int(scoreJoueur));
  lblScoreJoueur->SetText(text);
  std::snprintf(text, sizeof text, "%d", int(scoreCPU));
  lblScoreCPU->SetText(text);

  // The serve changes sides every two points.
  const std::int32_t n = (scoreJoueur + scoreCPU) / 2;
  const float s = float(1 - 2 * (n % 2));

  dmyPalet->Position.SetDefaultValue(TPoint3D{1, 1, 0} * s);
  const TPoint3D offset{float(double(base->Width()) - 5), float(double(base->Height()) - 20), 0};
  dmyPalet->Position.SetPoint(offset * -0.5f * s);

  apparition->Start();
}

void TfPrincipale::aniBouclePrincipaleFinish(TFmxObject*) {
  disparition->Start();
}

void TfPrincipale::disparitionFinish(TFmxObject*) {
  Service();
}

void TfPrincipale::apparitionFinish(TFmxObject*) {
  aniBouclePrincipale->Start();
}

void TfPrincipale::actJouerExecute(TFmxObject*) {
  txtGagne->SetVisible(false);
  txtGagne->RotationAngle.SetX(0);
  scoreJoueur = 0;
  scoreCPU = 0;
  vitesseInitiale = 50.0f;
  jeu = 2;
  Service();
}

// --- Back home ------------------------------------------------------------------------------------

void TfPrincipale::RetourAccueil() {
  if (jeu == 3 || jeu == 4) jeu = 1;
}

void TfPrincipale::affichage3DClick(TFmxObject*) {
  RetourAccueil();
}

void TfPrincipale::bordDroitClick(TFmxObject*) {
  RetourAccueil();
}

// --- Later steps ----------------------------------------------------------------------------------

void TfPrincipale::DeplacementPalet() {}

void TfPrincipale::raquetteJoueurRender(TFmxObject*, TContext3D*) {}

void TfPrincipale::CPU() {}

void TfPrincipale::raquetteJoueurMouseDown(TFmxObject*, TMouseButton, TShiftState, float, float, TVector3D,
                                           TVector3D) {}

void TfPrincipale::raquetteJoueurMouseMove(TFmxObject*, TShiftState, float, float, TVector3D, TVector3D) {}

void TfPrincipale::raquetteJoueurMouseUp(TFmxObject*, TMouseButton, TShiftState, float, float, TVector3D,
                                         TVector3D) {}

TPoint3D TfPrincipale::LimitationRaquette(TPoint3D P) {
  return P;
}

void TfPrincipale::DeplacementGyroscope() {}

void TfPrincipale::actOptionsExecute(TFmxObject*) {}

void TfPrincipale::btnOkClick(TFmxObject*) {}

void TfPrincipale::cbGyroActiveChange(TFmxObject*) {}

void TfPrincipale::ChargementOptions() {}

void TfPrincipale::SauvegardeOptions() {}
