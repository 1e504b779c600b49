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
  Application().RunHandler([&] { // a match played again steers by what its kept file says
    if (MotionSensor && !revoir_) MotionSensor->SetActive(cbGyroActive->IsChecked());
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
  for (const TOption& o : Options) {
    TWindowItem* c = ControleOption(o);
    switch (o.Genre) {
    case TGenreOption::Curseur:
      static_cast<TTrackBar*>(c)->SetValue(float(ini.ReadFloat("OPTIONS", o.Cle, o.Defaut)));
      break;
    case TGenreOption::Liste: { // a text that names no item leaves the list as it is
      auto* list = static_cast<TComboBox*>(c);
      const std::string s = ini.ReadString("OPTIONS", o.Cle, o.DefautListe);
      for (std::size_t i = 0; i < list->Items.size(); ++i)
        if (list->Items[i] == s) list->SetItemIndex(int(i));
      break;
    }
    case TGenreOption::Case:
      static_cast<TCheckBox*>(c)->SetIsChecked(ini.ReadBool("OPTIONS", o.Cle, o.Defaut != 0));
      break;
    }
  }
  // A saved choice is in force from the first frame, as the list shows it.
  ApplicationAnticrenelage();
  Application().Sound.SetOn(ini.ReadBool("OPTIONS", "Son", true));
  if (MotionSensor) MotionSensor->SetActive(cbGyroActive->IsChecked());
  tbGyroSensibilite->SetEnabled(cbGyroActive->IsChecked());
  if (lock.Busy()) return; // read while another program holds it: its layout is left as it is
  ini.UpdateLayout();
}

// The controls are found by name under the panel: the table names them, the design makes them.
TWindowItem* TfPrincipale::ControleOption(const TOption& option) const {
  std::vector<const TNode*> todo{layOptions};
  while (!todo.empty()) {
    const TNode* n = todo.back();
    todo.pop_back();
    if (n->Name == option.Controle) return const_cast<TNode*>(n)->AsControl();
    for (const auto& child : n->Children())
      todo.push_back(child.get());
  }
  return nullptr;
}

TfPrincipale::TOptionsPanneau TfPrincipale::OptionsDuPanneau() const {
  TOptionsPanneau values;
  for (const TOption& o : Options) {
    const TWindowItem* c = ControleOption(o);
    switch (o.Genre) {
    case TGenreOption::Curseur:
      values.emplace_back(static_cast<const TTrackBar*>(c)->Value());
      break;
    case TGenreOption::Liste:
      values.emplace_back(static_cast<const TComboBox*>(c)->SelectedText());
      break;
    case TGenreOption::Case:
      values.emplace_back(static_cast<const TCheckBox*>(c)->IsChecked());
      break;
    }
  }
  return values;
}

namespace {

// The options in the order of the table; with toutes false, only those the file lacks.
void EcritureOptions(TIniDocument& ini, const TfPrincipale::TOptionsPanneau& values, bool toutes) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const char* key = TfPrincipale::Options[i].Cle;
    if (!toutes && ini.HasKey("OPTIONS", key)) continue;
    if (const auto* number = std::get_if<float>(&values[i]))
      ini.WriteFloat("OPTIONS", key, *number);
    else if (const auto* text = std::get_if<std::string>(&values[i]))
      ini.WriteString("OPTIONS", key, *text);
    else
      ini.WriteBool("OPTIONS", key, std::get<bool>(values[i]));
  }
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
  TProgramServices& app = Application();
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
