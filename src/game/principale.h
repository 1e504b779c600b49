// TfPrincipale: the game's one window and every rule of the game: the main loop and its states,
// the serve, the puck, the paddles, the CPU opponent, the options. It builds on the platform's
// scene, animations and controls and knows nothing of SDL, OpenGL or files beyond options.ini.
#pragma once

#include "platform/animation/animation.h"
#include "platform/application/application.h"
#include "platform/controls/action.h"
#include "platform/controls/window_root.h"
#include "platform/controls/option_controls.h"
#include "platform/controls/style.h"
#include "platform/scene/object3d.h"
#include "platform/scene/viewport3d.h"
#include "platform/sensors/motion_sensor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class TfPrincipale : public TWindowRoot {
public:
  // Builds the window from its design; the host runs OnCreate (FormCreate) next.
  explicit TfPrincipale(TProgramServices& application);
  ~TfPrincipale() override;

  // The runtime the window was made in: generator, number format, executable, sensors, errors.
  TProgramServices& Application() const { return application_; }

  // The window's title and its client size as designed, also handed to the host (rondelo_identity.h).
  static constexpr const char* Title = "Rondelo";
  static constexpr int DesignWidth = 345, DesignHeight = 540;
  // The layout's narrowest and shortest window: the header's pieces and the options panel whole.
  static constexpr int MinimumWidth = 345, MinimumHeight = 400;

  // Components of the design (owned by the tree; these are links).
  TRectangle* Rectangle2 = nullptr;
  TViewport3D* affichage3D = nullptr;
  TDummy* dmyPrincipal = nullptr;
  TRoundCube* raquetteJoueur = nullptr;
  TDummy* dmyPalet = nullptr;
  TFloatAnimation* apparition = nullptr;
  TFloatAnimation* disparition = nullptr;
  TCylinder* palet = nullptr;
  TStrokeCube* cubeBande = nullptr;
  TCube* bordDroit = nullptr;
  TCube* bordGauche = nullptr;
  TCube* base = nullptr;
  TText3D* txtGagne = nullptr;
  TPlane* LimiteZone = nullptr;
  TFloatAnimation* CPUAI = nullptr;
  TLight* lumiere = nullptr;
  TFloatAnimation* aniBouclePrincipale = nullptr;
  TLayout* layHaut = nullptr;
  TRoundRect* RoundRect1 = nullptr;
  TLabel* lblScoreJoueur = nullptr;
  TImage* btnPlay = nullptr;
  TImage* btnOptions = nullptr;
  TLabel* lblScoreCPU = nullptr;
  TLabel* lSiteWeb = nullptr;
  TLayout* layOptions = nullptr;
  TRectangle* Rectangle1 = nullptr;
  TImage* btnOk = nullptr;
  TLabel* lOptions = nullptr;
  TLayout* Layout2 = nullptr;
  TLabel* lForceIA = nullptr;
  TTrackBar* tbForceIA = nullptr;
  TLabel* lFaible = nullptr;
  TLabel* lFort = nullptr;
  TLayout* Layout1 = nullptr;
  TLabel* lVitesse = nullptr;
  TLabel* lLent = nullptr;
  TLabel* lRapide = nullptr;
  TTrackBar* tbVitesse = nullptr;
  TLayout* Layout3 = nullptr;
  TLabel* lAnticrénelage = nullptr;
  TComboBox* cbMultisample = nullptr;
  TLayout* Layout4 = nullptr;
  TLabel* lGyroscope = nullptr;
  TTrackBar* tbGyroSensibilite = nullptr;
  TCheckBox* cbGyroActive = nullptr;
  TFloatAnimation* FloatAnimation1 = nullptr;
  TLightMaterialSource* LightPalet = nullptr;
  TLightMaterialSource* textureTable = nullptr;
  TLightMaterialSource* LightAquamarine = nullptr;
  TLightMaterialSource* LightLimite = nullptr;
  TLightMaterialSource* LightPlum = nullptr;
  TStyleBook* StyleBook = nullptr;
  TActionList* actListe = nullptr;
  TAction* actJouer = nullptr;
  TAction* actOptions = nullptr;
  std::unique_ptr<TMotionSensor> MotionSensor; // null when the runtime has no sensor service

  // The table image and the three icons, generated when the design is built.
  TPixelImage TableImage, PlayIcon, OptionsIcon, OkIcon;

  // The values of jeu, and the score that ends a match.
  static constexpr std::int32_t JeuAccueil = 1, JeuMatch = 2, JeuPerdu = 3, JeuGagne = 4;
  static constexpr std::int32_t ScoreGagnant = 7;
  // The puck's longest step per tick, in table units: the 2.5 of the band along the table in which a
  // paddle meets it (the paddle's height and the puck's together), so no step jumps over a paddle.
  static constexpr double PasMaximum = 2.5;

  // Game state.
  std::string fichierConfig; // the settings folder, with its trailing separator
  float vitesse = 0;         // the puck's step per tick
  float vitesseInitiale = 0; // divisor of the step length
  std::int32_t jeu = 0;      // JeuAccueil, JeuMatch, JeuPerdu or JeuGagne
  std::int32_t scoreJoueur = 0;
  std::int32_t scoreCPU = 0;

  // Event handlers.
  void FormCreate(TNode* Sender);
  void FormResize(TNode* Sender);
  void FormKeyDown(TNode* Sender, char32_t Key);
  void aniBouclePrincipaleProcess(TNode* Sender);
  void aniBouclePrincipaleFinish(TNode* Sender);
  void disparitionFinish(TNode* Sender);
  void apparitionFinish(TNode* Sender);
  void actJouerExecute(TNode* Sender);
  void actOptionsExecute(TNode* Sender);
  void btnOkClick(TNode* Sender);
  void cbGyroActiveChange(TNode* Sender);
  void affichage3DClick(TNode* Sender);
  void bordDroitClick(TNode* Sender);
  void raquetteJoueurRender(TNode* Sender, TRenderContext* Context);
  void raquetteJoueurMouseDown(TNode* Sender, TPointerButton Button, THeldInputs Shift, float X, float Y,
                               TVector4 RayPos, TVector4 RayDir);
  void raquetteJoueurMouseMove(TNode* Sender, THeldInputs Shift, float X, float Y, TVector4 RayPos,
                               TVector4 RayDir);
  void raquetteJoueurMouseUp(TNode* Sender, TPointerButton Button, THeldInputs Shift, float X, float Y,
                             TVector4 RayPos, TVector4 RayDir);

  // A press on a button or an option control clicks, then goes its way.
  void MouseDown(TPointerButton Button, THeldInputs Shift, float X, float Y) override;
  // The press that resumes a pause goes no further, nor do its moves and its release.
  void MouseMove(THeldInputs Shift, float X, float Y) override;
  void MouseUp(TPointerButton Button, THeldInputs Shift, float X, float Y) override;
  // A press ended without its release: a resuming one no longer waits for it.
  void CancelPress(float X, float Y) override;

  // The CPU's paddle, made at start-up and held in no field: the parent of its glide CPUAI.
  TObject3D* CPUPaddle() const;

  // The panel's options, each once, in the order of the file and of the keyboard's focus: the key
  // in the file, the control's name, the kind of control, and what a file without the key gives.
  // The file, the focus, the click's sound and the replay tool's set and dump all read this table;
  // adding an option is a row here and its control in the design.
  enum class TGenreOption { Curseur, Liste, Case }; // a track bar, the drop-down list, a check box
  struct TOption {
    const char* Cle;
    const char* Controle;
    TGenreOption Genre;
    double Defaut;           // a track bar's value; a box's state, 0 or 1
    const char* DefautListe; // the list's item
  };
  static constexpr TOption Options[] = {
      {"IA", "tbForceIA", TGenreOption::Curseur, 0.7, nullptr},
      {"Vitesse", "tbVitesse", TGenreOption::Curseur, 1.3, nullptr},
      {"Multisample", "cbMultisample", TGenreOption::Liste, 0, "4X"},
      {"Gyroscope", "cbGyroActive", TGenreOption::Case, 0, nullptr},
      {"GyroSensibilite", "tbGyroSensibilite", TGenreOption::Curseur, 2.5, nullptr},
  };
  // The option's control in this window (principale_options.cpp).
  TWindowItem* ControleOption(const TOption& option) const;

  // The options as saved, in the order of Options: the panel's values, or those last applied.
  using TValeurOption = std::variant<float, std::string, bool>;
  using TOptionsPanneau = std::vector<TValeurOption>;

  // Public operations.
  void DeplacementPalet();
  void Service();
  void CPU();

  // Pauses (principale_pause.cpp): a match is held while any reason is set. The options panel holds
  // only the main loop, as it always has; the player's pause and the window's absence hold everything
  // of the match (puck, paddles, glides, fades, contact) and show the pause card.
  enum TRaisonPause : unsigned { PauseJoueur = 1, PauseOptions = 2, PauseFenetre = 4 };
  unsigned Pauses() const { return pauses_; }
  bool MatchGele() const { return (pauses_ & (PauseJoueur | PauseFenetre)) != 0; }
  void BasculePause(); // P, the Pause key: pauses a match, or resumes it
  void ReprisePause(); // Space, a click: resumes a player's pause
  // The window hidden or minimised (absente), or shown again. Hidden in a match, it pauses it for
  // the player too: back, the match waits for the player to resume. (The focus lost only pauses it
  // for the player.)
  void AbsenceFenetre(bool absente);
  TRectangle* CartePause = nullptr; // made at the first pause
  // The keyboard and the gamepad (principale_clavier.cpp). Directions held, as bits; the stick's
  // place past its dead zone, -1 to 1 on each axis (y down the screen, toward the player).
  enum TDirection : unsigned {
    DirectionGauche = 1,
    DirectionDroite = 2,
    DirectionHaut = 4,
    DirectionBas = 8
  };
  void DirectionJoueur(unsigned direction, bool tenue);
  void ManetteJoueur(float x, float y);
  // What a key or a button asks for; its meaning follows the screen. Espace resumes a pause, acts on
  // the panel's focus or starts a match; Valider is OK in the panel or starts a match; Options opens
  // the panel, or closes it by OK; Suivant and Precedent move the panel's focus, Moins and Plus
  // change the focused control; Quitter ends the program at once.
  enum class TCommande { Pause, Espace, Valider, Options, Suivant, Precedent, Moins, Plus, Quitter };
  void Commande(TCommande c);
  // The host's events: keys by place and name, the pad's left stick and buttons, the window's state.
  void FormKeyPressed(TNode* Sender, const TKeyEvent& Key);
  void FormKeyReleased(TNode* Sender, const TKeyEvent& Key);
  void FormGamepadAxis(TNode* Sender, TGamepadAxis Axis, float Value);
  void FormGamepadButtonDown(TNode* Sender, TGamepadButton Button);
  void FormGamepadButtonUp(TNode* Sender, TGamepadButton Button);
  void FormWindowEvent(TNode* Sender, TWindowEvent Event);
  TFloatAnimation* aniClavier = nullptr; // the moves by key and stick, made at the first
  TRectangle* CadreFocus = nullptr;      // the panel's focus, made at the first key in the panel
  TWindowItem* ControleFocus() const;    // the focused control of the panel, or nullptr

  // The player's cards (principale_cartes.cpp), each made the first time it shows: the result told
  // plainly, the new score seen through a goal's fade, the home screen's line on how to play.
  TRectangle* CarteResultat = nullptr;
  TLabel* lResultat = nullptr;   // "Gagné" or "Perdu"
  TLabel* lScoreFinal = nullptr; // the player's score, then the CPU's
  TLabel* lBut = nullptr;        // over the scorer's label while the puck fades
  TLabel* LigneAccueil = nullptr;
  void MiseAJourCartes(); // after each tick and each play: the cards of the screen the rules are on
  void PlacementCartes();
  void DebutBut(); // a goal: the new score shows
  void FinBut();   // the serve: the labels show it

  // The muted speaker in the header (principale_muet.cpp), made at the first mute.
  TImage* imgMuet = nullptr;
  TPixelImage MutedIcon;
  void MarqueSon(); // shows it while the sound is off

  // A match kept (principale_revoir.cpp): recorded from its first serve while the host keeps runs,
  // written at its end for the player (FichierPartieGardee) and held in PartieGardee.
  static constexpr const char* FichierPartie = "derniere-partie.replay";
  std::string FichierPartieGardee() const;
  std::string PartieGardee; // the last match's script, empty before the first
  // Where a kept match starts: the generator, the sound, the CPU's paddle and the player's, the
  // directions and the stick held, the puck's group shown or not and its opacity.
  struct TDebutPartie {
    std::uint32_t Graine = 0;
    bool Son = true;
    float CPUX = 0;
    TPoint3 Joueur;
    unsigned Directions = 0;
    float ManetteX = 0, ManetteY = 0;
    bool PaletVisible = false;
    float PaletOpacite = 1;
    double Elan = 0; // the keys' run-up (elanTouches_ and the way they went)
    int SensX = 0, SensY = 0;
    bool Capteur = false; // the tilt sensor was attached
    // The options panel, when the file says (PanneauDonne): shown (it stays so, parked above the
    // window, once closed), and its place.
    bool PanneauDonne = false, PanneauVisible = false;
    float PanneauX = 0, PanneauY = 0;
    // The animations still running (the last match's fades, the loop, the CPU's glide, the keys'
    // moves, the paddle's glides home, the options panel's slide), in the order they entered the
    // clock, each where it stood.
    struct TAnimationEnCours {
      std::string Nom;
      double Temps = 0, Duree = 0;
      float Depart = 0, Arrivee = 0;
    };
    std::vector<TAnimationEnCours> Animations;
  };
  // The animations TDebutPartie names, by name (a glide of the paddle by its property,
  // "raquetteJoueur.Position.X"); null for another name or a glide not running.
  TFloatAnimation* AnimationDePartie(const std::string& nom) const;
  std::string NomAnimation(const TFloatAnimation& a) const; // the name it goes by there, or ""
  // How the tilt sensor was seen at a tick: its state, and its readings when it steered.
  struct TCapteurVu {
    TSensorState Etat = TSensorState::Removed;
    double X = 0, Y = 0;
    bool operator==(const TCapteurVu& o) const;
  };
  void DebutPartie(const TDebutPartie& d); // sets them and starts the match as play would
  // On the result screen, R and the pad's Y play the kept match again in the window; a card says
  // so and how to stop. False when there is nothing to play.
  bool RevoirPartie();
  bool EnRevoir() const { return revoir_; }
  TRectangle* CarteRevoir = nullptr; // made at the first playback

private:
  TProgramServices& application_;
  std::vector<std::string> sonsEnregistres_; // the sounds of the match being recorded
  void EnregistrementDebut();
  void EnregistrementFin();
  bool revoir_ = false; // the kept match plays in the window: nothing is saved or recorded
  TOptionsPanneau optionsAvantRevoir_, appliqueesAvantRevoir_; // given back at its end
  TLabel *titreRevoir_ = nullptr, *aideRevoir_ = nullptr;
  bool ToucheRevoir(char32_t Key); // R; M while the match plays again, which changes nothing
  void FinRevoir();
  void MontreCarteRevoir(bool tenue);
  bool toucheJoueur_ = false, toucheCPU_ = false; // the puck touched that paddle at its last frame
  TOptionsPanneau optionsAppliquees_; // read at start (or the start values), then as each OK applied them

  void BuildDesign(); // principale_design.cpp
  void ChargementOptions();
  TOptionsPanneau OptionsDuPanneau() const;
  void SauvegardeOptions();
  void SauvegardeSon();
  void Ecriture(const TOptionsPanneau& options, bool toutes);
  float ForcePalet() const; // how hard the puck hits, for the sound
  void RetourAccueil();
  void ApplicationAnticrenelage();
  void DeplacementGyroscope(double ax, double ay);
  void CapteurDuTour();                     // the sensor read at a tick of the match, and steering by it
  TCapteurVu capteurEcrit_, capteurRevoir_; // the last written down; the one the match played again saw
  void PreparationTerrain();
  TPoint3 LimitationRaquette(TPoint3 P);

  TLabel* butMarque_ = nullptr; // the scorer's label, hidden under lBut through a goal's fade
  void PulsationBut();

  unsigned pauses_ = 0;               // TRaisonPause bits
  bool clicDeReprise_ = false;        // the press that resumed is swallowed, up to its release
  float dernierX_ = 0, dernierY_ = 0; // the pointer's last place, for a press a pause ends
  bool PressionDeReprise(TPointerButton Button);
  bool ToucheCommande(char32_t Key); // whether the key was one of the commands'

  unsigned directions_ = 0; // TDirection bits held
  float manetteX_ = 0, manetteY_ = 0;
  int focus_ = -1;                  // in the panel, none until a key moves it
  bool ctrl_ = false, maj_ = false; // Ctrl, Shift held
  void DirectionPressee(unsigned direction);
  void MouvementJoueur();
  TFloatAnimation* AnimationClavier(); // aniClavier, made at the first call
  void DeplacementClavier();
  double PasTouches();                      // the keys' step this tick, with their run-up
  double elanTouches_ = 0;                  // the keys' last step, 0 at rest
  int sensTouchesX_ = 0, sensTouchesY_ = 0; // the way the keys last moved the paddle, on each axis
  void DeplacementFocus(int sens);
  void ModificationFocus(int sens);
  void ActionFocus();
  void MontreFocus();
  void OubliFocus();
  void PoserPause(unsigned raisons);
  void LeverPause(unsigned raisons);
  void AppliquerPauses();
  void PlacementCartePause();
  int PanelX() const; // the options panel centred on the outer window
  int PanelY() const;
};
