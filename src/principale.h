// TfPrincipale: the game's one window and every rule of the game: the main loop and its states,
// the serve, the puck, the paddles, the CPU opponent, the options. It builds on the platform's
// scene, animations and controls and knows nothing of SDL, OpenGL or files beyond options.ini.
#pragma once

#include "platform/animation/animation.h"
#include "platform/application/application.h"
#include "platform/controls/action.h"
#include "platform/controls/form.h"
#include "platform/controls/option_controls.h"
#include "platform/controls/style.h"
#include "platform/scene/object3d.h"
#include "platform/scene/viewport3d.h"
#include "platform/sensors/motion_sensor.h"

#include <cstdint>
#include <memory>
#include <string>

class TfPrincipale : public TForm {
public:
  // Builds the window from its design; the host runs OnCreate (FormCreate) next.
  explicit TfPrincipale(TApplication& application);
  ~TfPrincipale() override;

  // The runtime the window was made in: generator, number format, executable, sensors, errors.
  TApplication& Application() const { return application_; }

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
  TBitmap TableImage, PlayIcon, OptionsIcon, OkIcon;

  // The values of jeu, and the score that ends a match.
  static constexpr std::int32_t JeuAccueil = 1, JeuMatch = 2, JeuPerdu = 3, JeuGagne = 4;
  static constexpr std::int32_t ScoreGagnant = 7;
  // The puck's longest step per tick, in table units: under the 2.5 of the band along the table in
  // which a paddle meets it (their depths together), so no step jumps over a paddle.
  static constexpr double PasMaximum = 2.4;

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
  void raquetteJoueurMouseDown(TNode* Sender, TMouseButton Button, TShiftState Shift, float X, float Y,
                               TVector4 RayPos, TVector4 RayDir);
  void raquetteJoueurMouseMove(TNode* Sender, TShiftState Shift, float X, float Y, TVector4 RayPos,
                               TVector4 RayDir);
  void raquetteJoueurMouseUp(TNode* Sender, TMouseButton Button, TShiftState Shift, float X, float Y,
                             TVector4 RayPos, TVector4 RayDir);

  // A press on a button or an option control clicks, then goes its way.
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;

  // The CPU's paddle, made at start-up and held in no field: the parent of its glide CPUAI.
  TObject3D* CPUPaddle() const;

  // The five options as saved: the panel's values, or those last applied.
  struct TOptionsPanneau {
    float IA = 0, Vitesse = 0;
    std::string Multisample;
    bool Gyroscope = false;
    float GyroSensibilite = 0;
  };

  // Public operations.
  void DeplacementPalet();
  void Service();
  void CPU();

private:
  TApplication& application_;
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
  void DeplacementGyroscope();
  void PreparationTerrain();
  TPoint3 LimitationRaquette(TPoint3 P);
  int PanelX() const; // the options panel centred on the outer window
  int PanelY() const;
};
