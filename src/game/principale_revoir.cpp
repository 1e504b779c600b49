// A match kept: recorded from its first serve as the replay tool's script (the state it starts
// from, then every input, timer event, clock reading and frame the host gave), written for the
// player when it ends, so that rondelo-replay plays it again to the same result.
#include "principale.h"

#include "platform/application/input_recorder.h"
#include "platform/core/error.h"
#include "platform/ini/ini_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

std::string Nombre(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(v));
  return text;
}

// Written whole beside, then put in place: a reader never meets half a match.
void EcritureFichier(const std::string& path, const std::string& text) {
  CreateIniFolder(path);
  const std::string temporaire = path + ".tmp";
  {
    std::ofstream out(temporaire, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out)
      throw TPlatformError("Impossible d'écrire le fichier \"" + temporaire + "\". " + std::strerror(errno));
  }
  if (std::rename(temporaire.c_str(), path.c_str()) != 0) {
    const std::string cause = std::strerror(errno);
    std::remove(temporaire.c_str());
    throw TPlatformError("Impossible d'écrire le fichier \"" + path + "\". " + cause);
  }
}

constexpr const char* GlissementJoueur = "raquetteJoueur."; // a glide's name: this, then its property

TSensorState EtatNomme(const std::string& nom) {
  TSensorState etat = TSensorState::Removed;
  SensorStateNamed(nom, etat);
  return etat;
}

} // namespace

TFloatAnimation* TfPrincipale::AnimationDePartie(const std::string& nom) const {
  for (TFloatAnimation* a :
       {aniBouclePrincipale, apparition, disparition, CPUAI, FloatAnimation1, aniClavier})
    if (a && a->Name == nom) return a;
  for (const auto& child : raquetteJoueur->Children())
    if (auto* a = dynamic_cast<TFloatAnimation*>(child.get());
        a && a != aniClavier && a->Running() && NomAnimation(*a) == nom)
      return a;
  return nullptr;
}

std::string TfPrincipale::NomAnimation(const TFloatAnimation& a) const {
  if (a.Parent() == raquetteJoueur && &a != aniClavier) return GlissementJoueur + a.DrivenProperty;
  return AnimationDePartie(a.Name) == &a ? a.Name : std::string();
}

std::string TfPrincipale::FichierPartieGardee() const {
  return Application().DataFolder() + FichierPartie;
}

void TfPrincipale::EnregistrementDebut() {
  TInputRecorder& rec = Application().Recorder;
  if (!rec.Enabled || revoir_) return; // a match played again is the one already kept
  const TObject3D* cpu = CPUPaddle();
  const TPoint3 joueur = raquetteJoueur->Position.Point();
  const bool son = Application().Sound.On();
  sonsEnregistres_.clear();
  Application().Sound.Heard = [this](const TSound& s) { sonsEnregistres_.emplace_back(s.Name); };
  std::vector<std::string> entete = {
      "# Rondelo : la dernière partie, que rondelo-replay rejoue telle qu'elle fut jouée :",
      "#   rondelo-replay < " + std::string(FichierPartie),
      "resize " + Nombre(InnerWidth()) + " " + Nombre(InnerHeight()) + " " + std::to_string(OuterWidth) +
          " " + std::to_string(OuterHeight),
      "wait 1000",
  };
  for (const TOption& o : Options) { // the options in force, as the panel shows them
    const TWindowItem* c = ControleOption(o);
    const std::string valeur = o.Genre == TGenreOption::Curseur
                                   ? Nombre(static_cast<const TTrackBar*>(c)->Value())
                               : o.Genre == TGenreOption::Liste
                                   ? std::to_string(static_cast<const TComboBox*>(c)->ItemIndex())
                                   : std::string(static_cast<const TCheckBox*>(c)->IsChecked() ? "1" : "0");
    entete.push_back(std::string("set ") + o.Controle + " " + valeur);
  }
  entete.insert(entete.end(),
                {"live", "clock " + TInputRecorder::Exact(Application().Clock.LastReading()), "timer"});
  // What still runs (the last match's fades when started at once on the result, the keys' moves,
  // the paddle's glide home, the panel's slide): where it stands, in the clock's order.
  for (const TClockedRun* a : Application().Clock.Entered())
    if (auto* f = dynamic_cast<const TFloatAnimation*>(a))
      if (const std::string nom = NomAnimation(*f); !nom.empty())
        entete.push_back("running " + nom + " " + TInputRecorder::Exact(f->Elapsed()) + " " +
                         TInputRecorder::Exact(f->Duration) + " " + Nombre(f->StartValue) + " " +
                         Nombre(f->StopValue));
  // The keys' run-up, the sticks as last heard (the replay's own start from there, heard by no
  // one) and the tilt sensor as attached: a key or a stick held into the match goes on as it went.
  if (elanTouches_ != 0 || sensTouchesX_ != 0 || sensTouchesY_ != 0)
    entete.push_back("run-up " + TInputRecorder::Exact(elanTouches_) + " " + std::to_string(sensTouchesX_) +
                     " " + std::to_string(sensTouchesY_));
  entete.push_back(std::string("panel ") + (layOptions->OwnVisible() ? "1" : "0") + " " +
                   Nombre(layOptions->X()) + " " + Nombre(layOptions->Y()));
  entete.push_back("pad heard leftx " + Nombre(manetteX_));
  entete.push_back("pad heard lefty " + Nombre(manetteY_));
  capteurEcrit_ = {};
  if (MotionSensor) {
    try { // its state now; a failing service is the first tick's to report, as always
      if (MotionSensor->Sensor()) MotionSensor->Active();
    } catch (const std::exception&) {
    }
    capteurEcrit_.Etat = MotionSensor->Sensor() ? MotionSensor->Seen() : TSensorState::Removed;
    entete.push_back(std::string("sensor 0 0 ") + SensorStateName(capteurEcrit_.Etat));
  }
  entete.push_back("match " + std::to_string(Application().Random.Seed()) + " " + (son ? "1" : "0") + " " +
                   Nombre(cpu ? cpu->Position.X() : 0) + " " + Nombre(joueur.X) + " " + Nombre(joueur.Y) +
                   " " + Nombre(joueur.Z) + " " + std::to_string(directions_) + " " + Nombre(manetteX_) +
                   " " + Nombre(manetteY_) + " " + (dmyPalet->OwnVisible() ? "1" : "0") + " " +
                   Nombre(dmyPalet->Opacity()));
  rec.Start(entete);
}

void TfPrincipale::EnregistrementFin() {
  TInputRecorder& rec = Application().Recorder;
  Application().Sound.Heard = nullptr;
  if (!rec.Recording()) return; // none, or given up: the last match kept stays as it was
  std::string sons;
  for (const std::string& s : sonsEnregistres_)
    sons += " " + s;
  PartieGardee = rec.Stop({"dump",
                           "# fin : jeu " + std::to_string(jeu) + ", joueur " + std::to_string(scoreJoueur) +
                               ", CPU " + std::to_string(scoreCPU),
                           "# sons :" + sons});
  const std::string path = FichierPartieGardee();
  const std::string text = PartieGardee;
  Application().SettingsWriter.Write([path, text] { EcritureFichier(path, text); });
}

void TfPrincipale::DebutPartie(const TDebutPartie& d) {
  // The animations as they stood, in their order, whatever runs here now: the paddle's glides end
  // and the panel's slide parks it, then those of the start come back where they were.
  for (TFloatAnimation* a : {aniBouclePrincipale, apparition, disparition, CPUAI, aniClavier})
    if (a && a->Running()) a->Halt();
  if (FloatAnimation1->Running()) FloatAnimation1->Stop();
  std::vector<TClockedRun*> glissements;
  for (const auto& child : raquetteJoueur->Children())
    if (auto* a = dynamic_cast<TClockedRun*>(child.get()); a && a != aniClavier && a->Running())
      glissements.push_back(a);
  for (TClockedRun* a : glissements)
    a->StopAtCurrent();
  if (d.PanneauDonne) {
    layOptions->SetVisible(d.PanneauVisible);
    layOptions->SetX(d.PanneauX), layOptions->SetY(d.PanneauY);
  }
  bool clavier = false;
  for (const TDebutPartie::TAnimationEnCours& e : d.Animations) {
    clavier = clavier || e.Nom == "aniClavier";
    TFloatAnimation* a = e.Nom == "aniClavier" ? AnimationClavier() : AnimationDePartie(e.Nom);
    if (!a && e.Nom.rfind(GlissementJoueur, 0) == 0) { // a glide, made again as AnimateFloat made it
      auto glissement = std::make_unique<TFloatAnimation>();
      glissement->DrivenProperty = e.Nom.substr(std::strlen(GlissementJoueur));
      glissement->AutoFree = true;
      a = glissement.get();
      raquetteJoueur->AdoptChild(std::move(glissement));
    }
    if (!a) continue;
    a->Duration = e.Duree;
    a->StartValue = e.Depart;
    a->StopValue = e.Arrivee;
    if (a->Parent() == raquetteJoueur) a->Pause = MatchGele();
    a->Resume(e.Temps);
  }
  // Where the slide had put it: a resize since its last step moved its end, not the panel.
  if (d.PanneauDonne) layOptions->SetY(d.PanneauY);
  Application().Random.Reseed(d.Graine);
  Application().Sound.SetOn(d.Son);
  MarqueSon();
  if (TObject3D* cpu = CPUPaddle()) cpu->Position.SetX(d.CPUX);
  raquetteJoueur->Position.SetPoint(d.Joueur);
  // The keys as they were held, their moves running already (started here, they would take a
  // step the live game did not).
  directions_ = d.Directions;
  manetteX_ = d.ManetteX, manetteY_ = d.ManetteY;
  elanTouches_ = d.Elan, sensTouchesX_ = d.SensX, sensTouchesY_ = d.SensY;
  if (!clavier && (directions_ != 0 || manetteX_ != 0 || manetteY_ != 0))
    MouvementJoueur(); // a file that does not say where they stood: they start here
  if (!revoir_ && MotionSensor) Application().RunHandler([&] { MotionSensor->SetActive(d.Capteur); });
  // Shown, the puck fades in at the serve; the first match's, never shown yet, does not.
  dmyPalet->SetVisible(d.PaletVisible);
  dmyPalet->SetOpacity(d.PaletOpacite);
  actJouerExecute(btnPlay);
}

// --- Played again in the window ---------------------------------------------------------------------

namespace {

constexpr TColour CouleurCarte = 0xE0101010, CouleurBordCarte = 0xFFE88754, CouleurTexte = 0xFFF0F0F0;
constexpr float LargeurCarte = 250, HauteurCarte = 64, MargeCarte = 10;

std::vector<std::string> Mots(const std::string& ligne) {
  std::istringstream in(ligne);
  std::vector<std::string> mots;
  for (std::string m; in >> m;)
    mots.push_back(m);
  return mots;
}

float Valeur(const std::string& texte) {
  return std::strtof(texte.c_str(), nullptr);
}

} // namespace

bool TfPrincipale::ToucheRevoir(char32_t Key) {
  if (Key == U'r') return RevoirPartie();
  return Key == U'm' && revoir_; // the player's sound stays as the player left it
}

bool TfPrincipale::RevoirPartie() {
  if ((jeu != JeuPerdu && jeu != JeuGagne) || pauses_ || revoir_ || PartieGardee.empty()) return false;
  TInputPlayback& lecture = Application().Playback;
  if (!lecture.Load(PartieGardee)) return false;
  revoir_ = true;
  optionsAvantRevoir_ = OptionsDuPanneau();
  appliqueesAvantRevoir_ = optionsAppliquees_;
  // The recorded part's first lines: the window's size and the options the match was played with.
  std::istringstream in(PartieGardee);
  for (std::string ligne; std::getline(in, ligne);) {
    const std::vector<std::string> m = Mots(ligne.substr(0, ligne.find('#')));
    if (m.empty()) continue;
    if (m[0] == "live") break;
    if (m[0] == "resize" && m.size() == 5)
      Resize(Valeur(m[1]), Valeur(m[2]), std::atoi(m[3].c_str()), std::atoi(m[4].c_str()));
    if (m[0] != "set" || m.size() != 3) continue;
    for (const TOption& o : Options) {
      if (m[1] != o.Controle) continue;
      TWindowItem* c = ControleOption(o);
      if (o.Genre == TGenreOption::Curseur) static_cast<TTrackBar*>(c)->SetValue(Valeur(m[2]));
      if (o.Genre == TGenreOption::Liste) static_cast<TComboBox*>(c)->SetItemIndex(std::atoi(m[2].c_str()));
      if (o.Genre == TGenreOption::Case) static_cast<TCheckBox*>(c)->SetIsChecked(m[2] == "1");
    }
  }
  auto debut = std::make_shared<TDebutPartie>();
  capteurRevoir_ = {};
  lecture.OnLine = [this, debut](const std::vector<std::string>& m) {
    if (m[0] == "sensor" && m.size() == 4) {
      capteurRevoir_ = {EtatNomme(m[3]), std::strtod(m[1].c_str(), nullptr),
                        std::strtod(m[2].c_str(), nullptr)};
      return;
    }
    if (m[0] == "panel" && m.size() == 4) {
      debut->PanneauDonne = true;
      debut->PanneauVisible = m[1] == "1";
      debut->PanneauX = Valeur(m[2]), debut->PanneauY = Valeur(m[3]);
      return;
    }
    if (m[0] == "run-up" && m.size() == 4) {
      debut->Elan = std::strtod(m[1].c_str(), nullptr);
      debut->SensX = std::atoi(m[2].c_str()), debut->SensY = std::atoi(m[3].c_str());
      return;
    }
    if (m[0] == "running" && m.size() == 6) {
      debut->Animations.push_back({m[1], std::strtod(m[2].c_str(), nullptr),
                                   std::strtod(m[3].c_str(), nullptr), Valeur(m[4]), Valeur(m[5])});
      return;
    }
    if (m[0] != "match" || m.size() != 12) return;
    TDebutPartie& d = *debut;
    d.Graine = std::uint32_t(std::strtoul(m[1].c_str(), nullptr, 10));
    d.Son = Application().Sound.On(); // muted, the match is watched muted
    d.CPUX = Valeur(m[3]);
    d.Joueur = {Valeur(m[4]), Valeur(m[5]), Valeur(m[6])};
    d.Directions = unsigned(std::strtoul(m[7].c_str(), nullptr, 10));
    d.ManetteX = Valeur(m[8]), d.ManetteY = Valeur(m[9]);
    d.PaletVisible = m[10] == "1";
    d.PaletOpacite = Valeur(m[11]);
    DebutPartie(d);
  };
  lecture.PauseKey = [](const TKeyEvent& k) { return k.Character == U'p' || k.Name == "Pause"; };
  lecture.ResumeKey = [](const TKeyEvent& k) { return k.Character == U' '; };
  lecture.PauseButton = [](TGamepadButton b) { return b == TGamepadButton::Start; };
  lecture.ResumeButton = [](TGamepadButton b) { return b == TGamepadButton::A; };
  lecture.OnHold = [this](bool tenue) { MontreCarteRevoir(tenue); };
  lecture.OnEnd = [this] { FinRevoir(); };
  lecture.Begin();
  MontreCarteRevoir(false);
  return true;
}

void TfPrincipale::FinRevoir() {
  for (std::size_t i = 0; i < std::size(Options) && i < optionsAvantRevoir_.size(); ++i) {
    TWindowItem* c = ControleOption(Options[i]);
    const TValeurOption& v = optionsAvantRevoir_[i];
    if (const float* f = std::get_if<float>(&v)) static_cast<TTrackBar*>(c)->SetValue(*f);
    if (const bool* b = std::get_if<bool>(&v)) static_cast<TCheckBox*>(c)->SetIsChecked(*b);
    if (const std::string* s = std::get_if<std::string>(&v)) {
      auto* list = static_cast<TComboBox*>(c);
      for (std::size_t k = 0; k < list->Items.size(); ++k)
        if (list->Items[k] == *s) list->SetItemIndex(int(k));
    }
  }
  ApplicationAnticrenelage();
  optionsAppliquees_ = appliqueesAvantRevoir_;
  revoir_ = false;
  if (CarteRevoir) CarteRevoir->SetVisible(false);
  Invalidate();
}

void TfPrincipale::MontreCarteRevoir(bool tenue) {
  if (!CarteRevoir) {
    CarteRevoir = affichage3D->Add<TRectangle>("CarteRevoir");
    CarteRevoir->HitTest = false;
    CarteRevoir->SetSize(LargeurCarte, HauteurCarte);
    CarteRevoir->Fill = TFillStyle::Solid(CouleurCarte);
    CarteRevoir->Stroke = {CouleurBordCarte, 2};
    CarteRevoir->CornerRadius = 12;
    titreRevoir_ = CarteRevoir->Add<TLabel>("lRevoir");
    TLabel* titre = titreRevoir_;
    titre->SetBounds(0, 6, LargeurCarte, 28);
    titre->TextStyle = {20, true, false, false, CouleurTexte, TTextPlace::Center, TTextPlace::Center};
    aideRevoir_ = CarteRevoir->Add<TLabel>("lArretRevoir");
    TLabel* aide = aideRevoir_;
    aide->SetBounds(0, 34, LargeurCarte, 22);
    aide->TextStyle = {13, false, false, false, CouleurTexte, TTextPlace::Center, TTextPlace::Center};
  }
  // Under the header, over the view's far end: clear of the score and of the pause card.
  CarteRevoir->SetX(std::round((affichage3D->Width() - LargeurCarte) / 2));
  CarteRevoir->SetY(std::round(layHaut->Y() + layHaut->Height() + MargeCarte));
  titreRevoir_->SetText(tenue ? "Revoir : pause" : "Revoir");
  aideRevoir_->SetText(tenue ? "P, Espace ou un clic pour reprendre"
                             : "Une touche, un clic ou B pour arrêter");
  CarteRevoir->SetVisible(true);
  Invalidate();
}
