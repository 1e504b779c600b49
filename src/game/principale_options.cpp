// The options panel (its slide in and out, what OK applies) and the options file (read at start,
// written by OK and by M, through the settings writer).
#include "game/principale.h"
#include "game/rondelo_sounds.h"

#include "platform/ini/ini_document.h"
#include "platform/ini/ini_file_io.h"
#include "platform/ini/ini_lock.h"

#include <cmath>
#include <filesystem>

// --- The options panel ------------------------------------------------------------------------------

namespace {

// Rounding to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double x) {
  return int(std::nearbyint(x));
}

} // namespace

int TfPrincipale::PanelX() const {
  return RoundHalfEven(OuterWidth / 2.0) - RoundHalfEven(layOptions->Width() / 2.0);
}

int TfPrincipale::PanelY() const {
  return RoundHalfEven(OuterHeight / 2.0) - RoundHalfEven(layOptions->Height() / 2.0);
}

void TfPrincipale::actOptionsExecute(TNode*) {
  PoserPause(PauseOptions);
  layOptions->SetX(float(PanelX()));
  layOptions->SetVisible(true);
  FloatAnimation1->StartValue = 0 - layOptions->Height();
  FloatAnimation1->StopValue = float(PanelY());
  FloatAnimation1->Start();
  Application().Sound.Play(SoundOf(TSoundEffect::options));
}

void TfPrincipale::btnOkClick(TNode*) {
  layOptions->SetX(float(PanelX()));
  FloatAnimation1->StartValue = float(PanelY());
  FloatAnimation1->StopValue = 0 - layOptions->Height();
  FloatAnimation1->Start();
  Application().Sound.Play(SoundOf(TSoundEffect::options));

  ApplicationAnticrenelage();

  // A sensor that refuses or a file that cannot be written is reported, yet the rest still applies
  // and the game resumes: a failed confirmation must not leave the game frozen behind the panel.
  Application().RunHandler([&] {
    if (MotionSensor) MotionSensor->SetActive(cbGyroActive->IsChecked());
  });
  optionsAppliquees_ = OptionsDuPanneau();
  Application().RunHandler([&] { SauvegardeOptions(); });
  OubliFocus();
  LeverPause(PauseOptions); // a player's pause outlasts the panel
}

// The view takes the anti-aliasing the list shows.
void TfPrincipale::ApplicationAnticrenelage() {
  static const TMultisample levels[] = {TMultisample::None, TMultisample::TwoSamples,
                                        TMultisample::FourSamples};
  const int item = cbMultisample->ItemIndex();
  if (item >= 0 && item < 3) affichage3D->SetMultisample(levels[item]);
}

// A window resized while the panel is out keeps it centred: across while it shows, and on its way
// down or where it rests while it is open. Parked above the window, it waits for the next opening.
void TfPrincipale::FormResize(TNode*) {
  PlacementCartePause();
  PlacementCartes();
  if (!layOptions->Visible()) return;
  const bool open = FloatAnimation1->StopValue != 0 - layOptions->Height();
  const bool sliding = FloatAnimation1->Running();
  if (!open && !sliding) return;
  layOptions->SetX(float(PanelX()));
  if (!open) return;
  if (sliding)
    FloatAnimation1->StopValue = float(PanelY());
  else
    layOptions->SetY(float(PanelY()));
}

void TfPrincipale::cbGyroActiveChange(TNode*) {
  tbGyroSensibilite->SetEnabled(cbGyroActive->IsChecked());
}

// --- The options file ---------------------------------------------------------------------------------

namespace {

// How long a load or a save waits for another program's lock on the file, in seconds.
constexpr double AttenteVerrou = 2;

// A file of that name: a folder (or a link to nothing) does not count.
bool FileExists(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

} // namespace

void TfPrincipale::ChargementOptions() {
  const std::string path = fichierConfig + "options.ini";
  if (!FileExists(path)) return;
  // No other game writes it meanwhile; one that holds it too long is not waited for.
  const TIniFileLock lock(path, AttenteVerrou);
  TIniDocument ini(path, Application().NumberFormat);
  if (!ini.FileRead()) return ini.UpdateLayout(); // set aside unread: the start values stay
  tbForceIA->SetValue(float(ini.ReadFloat("OPTIONS", "IA", 0.7)));
  tbVitesse->SetValue(float(ini.ReadFloat("OPTIONS", "Vitesse", 1.3)));
  const std::string s = ini.ReadString("OPTIONS", "Multisample", "4X");
  if (s == "4X") cbMultisample->SetItemIndex(2);
  if (s == "2X") cbMultisample->SetItemIndex(1);
  if (s == "Aucun") cbMultisample->SetItemIndex(0);
  // A saved choice is in force from the first frame, as the list shows it.
  ApplicationAnticrenelage();
  cbGyroActive->SetIsChecked(ini.ReadBool("OPTIONS", "Gyroscope", false));
  tbGyroSensibilite->SetValue(float(ini.ReadFloat("OPTIONS", "GyroSensibilite", 2.5)));
  Application().Sound.SetOn(ini.ReadBool("OPTIONS", "Son", true));
  if (MotionSensor) MotionSensor->SetActive(cbGyroActive->IsChecked());
  tbGyroSensibilite->SetEnabled(cbGyroActive->IsChecked());
  if (lock.Busy()) return; // read while another program holds it: its layout is left as it is
  ini.UpdateLayout();
}

TfPrincipale::TOptionsPanneau TfPrincipale::OptionsDuPanneau() const {
  return {tbForceIA->Value(), tbVitesse->Value(), cbMultisample->SelectedText(), cbGyroActive->IsChecked(),
          tbGyroSensibilite->Value()};
}

namespace {

// The five options in the order of the first save; with toutes false, only those the file lacks.
void EcritureOptions(TIniDocument& ini, const TfPrincipale::TOptionsPanneau& o, bool toutes) {
  auto manque = [&](const char* key) { return toutes || !ini.HasKey("OPTIONS", key); };
  if (manque("IA")) ini.WriteFloat("OPTIONS", "IA", o.IA);
  if (manque("Vitesse")) ini.WriteFloat("OPTIONS", "Vitesse", o.Vitesse);
  if (manque("Multisample")) ini.WriteString("OPTIONS", "Multisample", o.Multisample);
  if (manque("Gyroscope")) ini.WriteBool("OPTIONS", "Gyroscope", o.Gyroscope);
  if (manque("GyroSensibilite")) ini.WriteFloat("OPTIONS", "GyroSensibilite", o.GyroSensibilite);
}

// Son=0 while muted; Son=1 only over a key already there, so a game never muted writes none.
void EcritureSon(TIniDocument& ini, bool on) {
  if (!on || ini.HasKey("OPTIONS", "Son")) ini.WriteBool("OPTIONS", "Son", on);
}

} // namespace

void TfPrincipale::SauvegardeOptions() {
  Ecriture(OptionsDuPanneau(), true);
}

// M saves the sound's state; a file without the options gets them too, as last applied, so that the
// next start reads those rather than the reading defaults. What the open panel shows but OK has not
// confirmed is never saved.
void TfPrincipale::SauvegardeSon() {
  Ecriture(optionsAppliquees_, false);
}

// The file is read and written by the application's writer, in order with the other saves, from
// what is captured here: nothing of the window is touched there.
void TfPrincipale::Ecriture(const TOptionsPanneau& options, bool toutes) {
  if (revoir_) return; // a match played again changes nothing of the player's
  TApplication& app = Application();
  const std::string path = fichierConfig + "options.ini";
  const TNumberFormat format = app.NumberFormat;
  const bool on = app.Sound.On();
  app.SettingsWriter.Write([&app, path, format, on, options, toutes] {
    // No other game reads or writes it meanwhile; the wait ends with the program.
    const TIniFileLock lock(path, AttenteVerrou, [&app] { return app.SettingsWriter.Stopping(); });
    lock.CheckFree();
    TIniDocument ini(path, format);
    EcritureOptions(ini, options, toutes);
    EcritureSon(ini, on);
    app.PrepareSettingsFile(path);
    ini.UpdateFile();
  });
}
