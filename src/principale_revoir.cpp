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
#include <fstream>

namespace {

// Nine significant digits are enough for a float to go through text and come back unchanged, so a
// replay can start from the very same values: 0.1f is written 0.100000001.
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
    // The enclosing block closes the stream before the rename, so the file put in place is
    // complete.
    std::ofstream out(temporaire, std::ios::binary | std::ios::trunc);
    out << text;
    // The flush pushes buffered text out now, so that a failed write shows in the test below and
    // not in the destructor, which would lose it.
    out.flush();
    if (!out)
      throw TPlatformError("Impossible d'écrire le fichier \"" + temporaire + "\". " + std::strerror(errno));
  }
  if (std::rename(temporaire.c_str(), path.c_str()) != 0) {
    // Copied before the remove, which may change errno.
    const std::string cause = std::strerror(errno);
    std::remove(temporaire.c_str());
    throw TPlatformError("Impossible d'écrire le fichier \"" + path + "\". " + cause);
  }
}

} // namespace

std::string TfPrincipale::FichierPartieGardee() const {
  return Application().DataFolder() + FichierPartie;
}

// Does nothing unless the recorder is enabled. The script's settings come before "live"; its
// "match" line carries the state DebutPartie puts back, in this order: seed, sound as 1 or 0, the
// CPU paddle's X (0 when there is none), then the player's paddle X, Y and Z.
void TfPrincipale::EnregistrementDebut() {
  TInputRecorder& rec = Application().Recorder;
  if (!rec.Enabled) return;
  const TObject3D* cpu = CPUPaddle();
  const TPoint3 joueur = raquetteJoueur->Position.Point();
  const bool son = Application().Sound.On();
  // Emptied first, or the closing "# sons" line would also list the sounds of the match before.
  sonsEnregistres_.clear();
  Application().Sound.Heard = [this](const TSound& s) { sonsEnregistres_.emplace_back(s.Name); };
  rec.Start({
      "# Rondelo : la dernière partie, que rondelo-replay rejoue telle qu'elle fut jouée :",
      "#   rondelo-replay < " + std::string(FichierPartie),
      "resize " + Nombre(ClientWidth()) + " " + Nombre(ClientHeight()) + " " + std::to_string(OuterWidth) +
          " " + std::to_string(OuterHeight),
      "wait 1000",
      "set tbForceIA " + Nombre(tbForceIA->Value()),
      "set tbVitesse " + Nombre(tbVitesse->Value()),
      "set tbGyroSensibilite " + Nombre(tbGyroSensibilite->Value()),
      "set cbMultisample " + std::to_string(cbMultisample->ItemIndex()),
      "set cbGyroActive " + std::string(cbGyroActive->IsChecked() ? "1" : "0"),
      "live",
      "clock " + TInputRecorder::Exact(Application().Clock.LastReading()),
      "timer",
      "match " + std::to_string(Application().Random.Seed()) + " " + (son ? "1" : "0") + " " +
          Nombre(cpu ? cpu->Position.X() : 0) + " " + Nombre(joueur.X) + " " + Nombre(joueur.Y) + " " +
          Nombre(joueur.Z),
  });
}

// Without a recording under way it returns at once and leaves PartieGardee as it was.
void TfPrincipale::EnregistrementFin() {
  TInputRecorder& rec = Application().Recorder;
  if (!rec.Recording()) return;
  // The callback holds this form's pointer and fills sonsEnregistres_, so it is taken off before
  // the list is read.
  Application().Sound.Heard = nullptr;
  std::string sons;
  for (const std::string& s : sonsEnregistres_)
    sons += " " + s;
  PartieGardee = rec.Stop({"dump",
                           "# fin : jeu " + std::to_string(jeu) + ", joueur " + std::to_string(scoreJoueur) +
                               ", CPU " + std::to_string(scoreCPU),
                           "# sons :" + sons});
  // The job takes its own copies of path and text, so it needs nothing from the form when it runs,
  // even if PartieGardee has changed.
  const std::string path = FichierPartieGardee();
  const std::string text = PartieGardee;
  Application().SettingsWriter.Write([path, text] { EcritureFichier(path, text); });
}

// Seed, sound and paddles are set before actJouerExecute, which must come last so that play starts
// from the given state. Without a CPU paddle, CPUX is ignored.
void TfPrincipale::DebutPartie(const TDebutPartie& d) {
  Application().Random.Randomize(d.Graine);
  Application().Sound.SetOn(d.Son);
  MarqueSon();
  if (TObject3D* cpu = CPUPaddle()) cpu->Position.SetX(d.CPUX);
  raquetteJoueur->Position.SetPoint(d.Joueur);
  actJouerExecute(btnPlay);
}
