// The window's design: every component of fPrincipale with its design-time values, built top-down
// in the order of the design tree, one block per component. Its images are made in code
// (principale_images.cpp), so no image file is read at run time.
#include "game/principale.h"
#include "game/principale_images.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Colours are written alpha first, then red, green and blue. claNull has alpha 0, so it draws
// nothing, whereas claBlack is fully opaque: the two can't stand in for each other.
constexpr TColour claWhite = 0xFFFFFFFF, claBlack = 0xFF000000, claNull = 0x00000000;
constexpr TColour claCoral = 0xFFFF7F50, claAquamarine = 0xFF7FFFD4, claChocolate = 0xFFD2691E;
constexpr TColour claPlum = 0xFFDDA0DD;

// Every material shares the same grey specular and gives off no light of its own; only diffuse,
// ambient and shininess vary. The returned pointer is for use only: the node belongs to the tree
// it was added to.
TLightMaterialSource* Material(TNode* owner, const char* name, TColour diffuse, TColour ambient,
                               int shininess) {
  auto* m = owner->Add<TLightMaterialSource>(name);
  m->Diffuse = diffuse;
  m->Ambient = ambient;
  m->Emissive = claNull;
  m->Specular = 0xFF606060;
  m->Shininess = shininess;
  return m;
}

// The top is fixed at 0, so a label starts at the top of its row and the height passed in decides
// where vertically centred text falls.
TLabel* Label(TNode* parent, const char* name, const char* text, float x, float width, float height) {
  auto* l = parent->Add<TLabel>(name);
  l->SetBounds(x, 0, width, height);
  l->SetText(text);
  return l;
}

// A row label in the panel: bold, its own size, its text at the top of the row.
TLabel* RowTitle(TNode* parent, const char* name, const char* text, float width, float height) {
  TLabel* l = Label(parent, name, text, 5, width, height);
  l->TextStyle.Size = 14;
  l->TextStyle.Bold = true;
  l->TextStyle.VerticalPlace = TTextPlace::Start;
  return l;
}

// The range goes in before the value, so that the value is set against its own bounds. The range
// also fixes the keyboard's step, a twentieth of it per press in ModificationFocus: 0.1 for a bar
// from 1 to 3, 0.025 for one from 0.5 to 1.
TTrackBar* TrackBar(TNode* parent, const char* name, float x, float y, float width, float height, float min,
                    float max, float value) {
  auto* tb = parent->Add<TTrackBar>(name);
  tb->SetBounds(x, y, width, height);
  tb->SetRange(min, max);
  tb->SetValue(value);
  return tb;
}

} // namespace

// Parents are made before their children, and materials and images before the components that
// point at them, so a block can't be moved above what it refers to. The handlers hold this and
// only forward to the window's methods.
void TfPrincipale::BuildDesign() {
  Name = "fPrincipale";
  Caption = Title;
  SetInnerSize(DesignWidth, DesignHeight);
  OnCreate = [this](TNode* s) { FormCreate(s); };
  OnResize = [this](TNode* s) { FormResize(s); };
  OnKeyDown = [this](TNode* s, char32_t k) { FormKeyDown(s, k); };
  OnKeyPressed = [this](TNode* s, const TKeyEvent& k) { FormKeyPressed(s, k); };
  OnKeyReleased = [this](TNode* s, const TKeyEvent& k) { FormKeyReleased(s, k); };
  OnGamepadAxis = [this](TNode* s, TGamepadAxis a, float v) { FormGamepadAxis(s, a, v); };
  OnGamepadButtonDown = [this](TNode* s, TGamepadButton b) { FormGamepadButtonDown(s, b); };
  OnGamepadButtonUp = [this](TNode* s, TGamepadButton b) { FormGamepadButtonUp(s, b); };
  OnWindowEvent = [this](TNode* s, TWindowEvent e) { FormWindowEvent(s, e); };

  // These are members and not locals because the texture and the image buttons below take their
  // addresses: the images must stay in place as long as those components are drawn.
  TableImage = MakeTableImage();
  PlayIcon = MakePlayIcon();
  OptionsIcon = MakeOptionsIcon();
  OkIcon = MakeOkIcon();

  // Non-visual components first: the visual ones refer to them.
  LightPalet = Material(this, "LightPalet", claWhite, 0xFF202020, 30);
  textureTable = Material(this, "textureTable", claCoral, claNull, 40);
  textureTable->Texture = &TableImage;
  LightAquamarine = Material(this, "LightAquamarine", claAquamarine, 0xFF202020, 30);
  LightLimite = Material(this, "LightLimite", claChocolate, 0xFF202020, 30);
  LightPlum = Material(this, "LightPlum", claPlum, 0xFF202020, 30);
  StyleBook = Add<TStyleBook>("StyleBook");
  actListe = Add<TActionList>("actListe");
  // The header's buttons and the keyboard call actJouerExecute and actOptionsExecute directly,
  // without going through the actions. A change to OnExecute here alone wouldn't reach them.
  actJouer = actListe->Add<TAction>("actJouer");
  actJouer->Caption = "Jouer";
  actJouer->OnExecute = [this](TNode* s) { actJouerExecute(s); };
  actOptions = actListe->Add<TAction>("actOptions");
  actOptions->Caption = "Options";
  actOptions->OnExecute = [this](TNode* s) { actOptionsExecute(s); };
  // Without sensors in the application nothing is made here, so MotionSensor may be null and needs
  // a test before use.
  if (Application().Sensors) MotionSensor = std::make_unique<TMotionSensor>(*Application().Sensors);

  Rectangle2 = Add<TRectangle>("Rectangle2");
  Rectangle2->Align = TPlacement::Fill;
  Rectangle2->Fill = TFillStyle::Gradient(0xFF040404, 0xFF0081B3);
  Rectangle2->Stroke = {claBlack, 1};

  affichage3D = Rectangle2->Add<TViewport3D>("affichage3D");
  affichage3D->Align = TPlacement::Fill;
  // Transparent, so that the gradient of Rectangle2 shows behind the 3D scene.
  affichage3D->Color = claNull;
  affichage3D->OnClick = [this](TNode* s) { affichage3DClick(s); };
  // A window narrower than the design keeps its horizontal angle: the whole table's width in sight.
  affichage3D->NarrowestAspect = 345.0 / 540;

  // The root of the table: all that is added under it is placed in table units, then halved,
  // tilted and moved back together. The quaternion and the angles state the same turn: half of 290
  // degrees is 145, whose sine is 0.5736 and cosine -0.8192, and flipping every sign of a
  // quaternion leaves its rotation unchanged. Change both together.
  dmyPrincipal = affichage3D->Add<TDummy>("dmyPrincipal");
  dmyPrincipal->Position.SetPoint({0, 0, 6});
  dmyPrincipal->SetDesignOrientation({-0.573576390743256f, 0, 0, 0.819151997566223f}, {290, 0, 0});
  dmyPrincipal->Scale = {0.5f, 0.5f, 0.5f};

  // The player's end is at positive Y: the table reaches 20 and the paddle, 1.5 deep and centred
  // on 19, covers 18.25 to 19.75. Its width also counts in the keyboard's and stick's pace, which
  // is worked out from the room left beside it.
  raquetteJoueur = dmyPrincipal->Add<TRoundCube>("raquetteJoueur");
  raquetteJoueur->Position.SetPoint({0, 19, 0.5f});
  raquetteJoueur->SetSize(3.5f, 1.5f, 1);
  raquetteJoueur->MaterialSource = LightAquamarine;
  raquetteJoueur->Cursor = TCursor::Hand;
  raquetteJoueur->OnMouseDown = [this](TNode* s, TPointerButton b, THeldInputs sh, float x, float y,
                                       TVector4 p,
                                       TVector4 d) { raquetteJoueurMouseDown(s, b, sh, x, y, p, d); };
  raquetteJoueur->OnMouseMove = [this](TNode* s, THeldInputs sh, float x, float y, TVector4 p, TVector4 d) {
    raquetteJoueurMouseMove(s, sh, x, y, p, d);
  };
  raquetteJoueur->OnMouseUp = [this](TNode* s, TPointerButton b, THeldInputs sh, float x, float y, TVector4 p,
                                     TVector4 d) { raquetteJoueurMouseUp(s, b, sh, x, y, p, d); };
  raquetteJoueur->OnRender = [this](TNode* s, TRenderContext* c) { raquetteJoueurRender(s, c); };

  // The puck hangs under a dummy so that both fades act on the dummy's opacity while the puck
  // keeps its own orientation and scale.
  dmyPalet = dmyPrincipal->Add<TDummy>("dmyPalet");

  apparition = dmyPalet->Add<TFloatAnimation>("apparition");
  apparition->DrivenProperty = "Opacity";
  apparition->StartValue = 0;
  apparition->StopValue = 1;
  apparition->Duration = 0.5;
  apparition->OnFinish = [this](TNode* s) { apparitionFinish(s); };

  // PulsationBut reads this fade's progress as 1 minus the dummy's opacity, so the run from 1 to 0
  // is what makes a goal's score swell and shrink back: at opacity 0.5 it is at its largest.
  // DebutBut sets OnProcess on this animation at the first goal, replacing any handler given here.
  disparition = dmyPalet->Add<TFloatAnimation>("disparition");
  disparition->DrivenProperty = "Opacity";
  disparition->StartValue = 1;
  disparition->StopValue = 0;
  disparition->Duration = 0.5;
  disparition->OnFinish = [this](TNode* s) { disparitionFinish(s); };

  palet = dmyPalet->Add<TCylinder>("palet");
  // A cylinder stands along its Y axis; the quarter turn about X lays its flat faces parallel to
  // the table. With the scale, the puck is 1.4 across and 0.35 thick.
  palet->SetDesignOrientation(TQuaternion::FromAxisAngle({1, 0, 0}, 90), {90, 0, 0});
  palet->Scale = {0.7f, 0.7f, 0.7f};
  palet->SetSize(2, 0.5f, 2);
  palet->MaterialSource = LightPalet;
  palet->SegmentsAround = 32;

  // The width is the playing width between the side walls, whose inner faces are at -8 and 8.
  // DeplacementClavier takes the paddle's room from it: 16 - 3.5 = 12.5, so a full stick moves
  // 12.5 / 60, about 0.21, per tick. HitTest is off so that it doesn't catch clicks meant for what
  // lies behind it.
  cubeBande = dmyPrincipal->Add<TStrokeCube>("cubeBande");
  cubeBande->Position.SetPoint({0, 3, 0});
  cubeBande->SetSize(16, 41, 1);
  cubeBande->Color = claBlack;
  cubeBande->HitTest = false;

  bordDroit = dmyPrincipal->Add<TCube>("bordDroit");
  bordDroit->Position.SetPoint({8.5f, 0, 0});
  bordDroit->SetSize(1, 40, 4);
  bordDroit->MaterialSource = textureTable;
  bordDroit->OnClick = [this](TNode* s) { bordDroitClick(s); };

  bordGauche = dmyPrincipal->Add<TCube>("bordGauche");
  bordGauche->Position.SetPoint({-8.5f, 0, 0});
  bordGauche->SetSize(1, 40, 4);
  bordGauche->MaterialSource = textureTable;
  bordGauche->OnClick = [this](TNode* s) { bordDroitClick(s); };

  // As wide as the playing area plus both walls: 16 + 1 + 1 = 18. Z grows away from the player's
  // eye, so the face in sight is at 2 - 0.5 = 1.5.
  base = dmyPrincipal->Add<TCube>("base");
  base->Position.SetPoint({0, 0, 2});
  base->SetSize(18, 40, 1);
  base->MaterialSource = textureTable;
  base->OnClick = [this](TNode* s) { bordDroitClick(s); };

  // MiseAJourCartes shows the result card only while this text is visible and the game is won or
  // lost, so hiding it hides the card too at the next update.
  txtGagne = dmyPrincipal->Add<TText3D>("txtGagne");
  txtGagne->Position.SetPoint({0, 8, -2});
  txtGagne->SetSize(10, 6, 0.3f);
  txtGagne->SetText("Gagné");
  txtGagne->MaterialSource = LightPalet;
  txtGagne->BackFaceMaterial = LightPalet;
  txtGagne->SideWallMaterial = LightPalet;

  LimiteZone = dmyPrincipal->Add<TPlane>("LimiteZone");
  LimiteZone->Position.SetPoint({0, 10.5f, 1.4f});
  LimiteZone->SetDesignOrientation(TQuaternion::FromAxisAngle({0, 0, 1}, 90), {0, 0, 90});
  LimiteZone->SetSize(0.3f, 16, 0.001f);
  LimiteZone->MaterialSource = LightLimite;

  CPUAI = affichage3D->Add<TFloatAnimation>("CPUAI");
  CPUAI->Interpolation = TInterpolation::Sinusoidal;
  CPUAI->Duration = 0.2;

  lumiere = affichage3D->Add<TLight>("lumiere");
  lumiere->SetDesignOrientation(
      {0.239905476570129f, 0.130656197667122f, 0.0275478437542915f, -0.961570024490356f}, {0, 0, 0});
  lumiere->Color = claWhite;

  // The game's clock: the rules advance in OnProcess as the animation runs. Loop is essential,
  // since a single pass lasts only 0.1 s and the ticks would end with it.
  aniBouclePrincipale = affichage3D->Add<TFloatAnimation>("aniBouclePrincipale");
  aniBouclePrincipale->DrivenProperty = "RotationCenter.Y";
  aniBouclePrincipale->StartValue = 0;
  aniBouclePrincipale->StopValue = 1;
  aniBouclePrincipale->Duration = 0.1;
  aniBouclePrincipale->Delay = 0.1;
  aniBouclePrincipale->Loop = true;
  aniBouclePrincipale->OnProcess = [this](TNode* s) { aniBouclePrincipaleProcess(s); };
  aniBouclePrincipale->OnFinish = [this](TNode* s) { aniBouclePrincipaleFinish(s); };

  layHaut = affichage3D->Add<TLayout>("layHaut");
  layHaut->Align = TPlacement::Top;
  layHaut->Margins.Top = 5;
  layHaut->SetSize(345, 40);

  // Both score labels must stay direct children of this bar: DebutBut adds its swelling label here
  // and copies their X and Y unchanged, which only fits within the same parent.
  RoundRect1 = layHaut->Add<TRoundRect>("RoundRect1");
  RoundRect1->Align = TPlacement::Fill;
  RoundRect1->Margins.Left = 10;
  RoundRect1->Margins.Right = 10;
  RoundRect1->Fill = TFillStyle::Gradient(claBlack, 0xFFE88754);
  RoundRect1->Stroke = {claBlack, 1};

  btnPlay = RoundRect1->Add<TImage>("btnPlay");
  btnPlay->Align = TPlacement::Left;
  btnPlay->Margins = {10, 8, 0, 8};
  btnPlay->SetSize(50, 24);
  btnPlay->Bitmap = &PlayIcon;
  btnPlay->Cursor = TCursor::Hand;
  btnPlay->OnClick = [this](TNode* s) { actJouerExecute(s); };

  lblScoreJoueur = RoundRect1->Add<TLabel>("lblScoreJoueur");
  lblScoreJoueur->Align = TPlacement::Left;
  lblScoreJoueur->Margins.Right = 5;
  lblScoreJoueur->SetSize(101, 40);
  // The size 22 must equal TailleScore in principale_cartes.cpp, here and on lblScoreCPU. The
  // swelling score starts and ends at that size, so a different one would make the number jump as
  // the goal's label replaces this one and gives way again.
  lblScoreJoueur->TextStyle = {22, true, false, false, claAquamarine, TTextPlace::End, TTextPlace::Center};

  btnOptions = RoundRect1->Add<TImage>("btnOptions");
  btnOptions->Align = TPlacement::Right;
  btnOptions->Margins = {0, 8, 10, 8};
  btnOptions->SetSize(50, 24);
  btnOptions->Bitmap = &OptionsIcon;
  btnOptions->Cursor = TCursor::Hand;
  btnOptions->OnClick = [this](TNode* s) { actOptionsExecute(s); };

  lblScoreCPU = RoundRect1->Add<TLabel>("lblScoreCPU");
  lblScoreCPU->Align = TPlacement::Fill;
  lblScoreCPU->Margins.Left = 5;
  lblScoreCPU->TextStyle = {22, true, false, false, claPlum, TTextPlace::Start, TTextPlace::Center};

  // The home screen's line is placed by hand above this footer: its bottom edge is 22 from the
  // view's bottom, which leaves 5 over a footer 17 high. A taller footer needs a larger
  // MargeLigne.
  lSiteWeb = affichage3D->Add<TLabel>("lSiteWeb");
  lSiteWeb->Align = TPlacement::Bottom;
  lSiteWeb->Margins.Right = 5;
  lSiteWeb->SetSize(340, 17);
  lSiteWeb->SetText("rondelo.example.org");
  lSiteWeb->TextStyle.Italic = true;
  lSiteWeb->TextStyle.HorizontalPlace = TTextPlace::End;

  // The height is shared by the title and rows, 50 + 47 + 50 + 50 + 50 = 247, and the OK button,
  // which gets the other 74. A new row takes its height from the button unless the panel grows.
  layOptions = Rectangle2->Add<TLayout>("layOptions");
  layOptions->SetBounds(0, 0, 330, 321);
  layOptions->SetOpacity(0.95f);
  layOptions->SetVisible(false);

  Rectangle1 = layOptions->Add<TRectangle>("Rectangle1");
  Rectangle1->Align = TPlacement::Fill;
  Rectangle1->Fill = TFillStyle::Gradient(claBlack, 0xFFE88754);
  Rectangle1->Stroke = {claBlack, 1};

  // Fills what the rows aligned to the top leave: less its margins, 210 by 44.
  btnOk = Rectangle1->Add<TImage>("btnOk");
  btnOk->Align = TPlacement::Fill;
  btnOk->Margins = {60, 15, 60, 15};
  btnOk->Bitmap = &OkIcon;
  btnOk->Cursor = TCursor::Hand;
  btnOk->OnClick = [this](TNode* s) { btnOkClick(s); };

  lOptions = Rectangle1->Add<TLabel>("lOptions");
  lOptions->Align = TPlacement::Top;
  lOptions->SetSize(330, 50);
  lOptions->SetText("Options");
  lOptions->TextStyle.Size = 18;
  lOptions->TextStyle.Bold = true;
  lOptions->TextStyle.Underline = true;
  lOptions->TextStyle.HorizontalPlace = TTextPlace::Center;

  // The rows stack in the order they are added, which isn't the order of their numbers. The
  // keyboard's focus follows the Options table instead, so a new control also needs its entry
  // there to be reached by keys.
  Layout2 = Rectangle1->Add<TLayout>("Layout2");
  Layout2->Align = TPlacement::Top;
  Layout2->SetSize(330, 47);
  lForceIA = RowTitle(Layout2, "lForceIA", "Force IA :", 68, 47);
  tbForceIA = TrackBar(Layout2, "tbForceIA", 113, 13.5f, 167, 20, 0.5f, 1, 0.7f);
  lFaible = Label(Layout2, "lFaible", "Faible", 73, 40, 47);
  lFort = Label(Layout2, "lFort", "Fort", 288, 37, 47);

  Layout1 = Rectangle1->Add<TLayout>("Layout1");
  Layout1->Align = TPlacement::Top;
  Layout1->SetSize(330, 50);
  lVitesse = RowTitle(Layout1, "lVitesse", "Vitesse :", 68, 50);
  lLent = Label(Layout1, "lLent", "Lent", 73, 40, 50);
  lRapide = Label(Layout1, "lRapide", "Rapide", 280, 45, 50);
  lRapide->TextStyle.HorizontalPlace = TTextPlace::End;
  tbVitesse = TrackBar(Layout1, "tbVitesse", 113, 15, 167, 20, 1, 3, 1.3f);

  Layout3 = Rectangle1->Add<TLayout>("Layout3");
  Layout3->Align = TPlacement::Top;
  Layout3->SetSize(330, 50);
  lAnticrénelage = RowTitle(Layout3, "lAnticrénelage", "Anticrénelage :", 108, 50);
  cbMultisample = Layout3->Add<TComboBox>("cbMultisample");
  cbMultisample->SetBounds(118, 10, 162, 30);
  // The keys step through these by index and stop at either end, without wrapping round.
  cbMultisample->Items = {"Aucun", "2X", "4X"};

  Layout4 = Rectangle1->Add<TLayout>("Layout4");
  Layout4->Align = TPlacement::Top;
  Layout4->SetSize(330, 50);
  lGyroscope = RowTitle(Layout4, "lGyroscope", "Gyroscope :", 108, 32);
  tbGyroSensibilite = TrackBar(Layout4, "tbGyroSensibilite", 118, 32, 162, 18, 1, 5, 1.3f);
  // While disabled, the bar is passed over by DeplacementFocus, so the keyboard can't land on it.
  tbGyroSensibilite->SetEnabled(false);
  cbGyroActive = Layout4->Add<TCheckBox>("cbGyroActive");
  cbGyroActive->SetBounds(118, 8, 120, 19);
  cbGyroActive->Text = "Activer";
  cbGyroActive->OnChange = [this](TNode* s) { cbGyroActiveChange(s); };

  // Slides the whole panel, with the focus frame inside it. The start and stop values aren't
  // design values and have to be set before a run.
  FloatAnimation1 = layOptions->Add<TFloatAnimation>("FloatAnimation1");
  FloatAnimation1->DrivenProperty = "Position.Y";
  FloatAnimation1->Duration = 0.5;

  // Placement waits until the tree is complete, because an aligned component's bounds depend on
  // its siblings: the OK button, added first, needs the rows that come after it.
  PlaceChildren();

  // Enabled in the design: the main loop starts as the design is built, its delay armed.
  aniBouclePrincipale->SetEnabled(true);
}
