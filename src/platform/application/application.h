// What the runtime gives a window: the animation clock, the random generator, the user's number
// format, the executable's path, the sensor service, the sound and the error box. The SDL program
// and the headless replay tool each fill one in; nothing here knows which.
#pragma once

#include "platform/animation/animation.h"
#include "platform/application/input_playback.h"
#include "platform/application/input_recorder.h"
#include "platform/application/settings_writer.h"
#include "platform/audio/sound_board.h"
#include "platform/core/handlers.h"
#include "platform/core/number_format.h"
#include "platform/core/random.h"
#include "platform/core/values.h"

#include <exception>
#include <functional>
#include <string>

class TSensorService;

class TProgramServices final : public THandlerRunner {
public:
  explicit TProgramServices(std::function<double()> monotonicSeconds);
  TProgramServices(const TProgramServices&) = delete;
  TProgramServices& operator=(const TProgramServices&) = delete;

  TAnimationClock Clock;
  TRandom Random;
  TNumberFormat NumberFormat;
  std::string ProgramPath;           // full path of the running executable
  TSensorService* Sensors = nullptr; // the platform's sensor service, owned by the host
  TSoundBoard Sound;                 // silent until the host gives it an output
  // What the host hands the window, written down while the program asks (every clock reading too).
  TInputRecorder Recorder;
  // A recorded run played again: while it plays, the clock reads what the live run read.
  TInputPlayback Playback;

  // The folder the program keeps its settings in, with its trailing '/': beside the executable, or
  // the user's configuration folder for an installed program (see settings_folder.h).
  std::string SettingsFolder() const;
  // The folder the program keeps what it makes for the player in (a kept run), with its trailing
  // '/': beside the executable, or the user's data folder for an installed program.
  std::string DataFolder() const;
  // The user's cache folder for the program, with its trailing '/' (see settings_folder.h); empty
  // when the account has no home.
  std::string CacheFolder() const;
  // Before a settings file in that folder is written: makes the user's folder when it is missing.
  // Throws TPlatformError "Impossible de créer le fichier "<filePath>". <cause>" when it cannot.
  void PrepareSettingsFile(const std::string& filePath) const;

  // Shows an error box with one OK button. The host sets it; without one the message is kept only.
  std::function<void(const std::string& text)> ErrorBox;
  // The box shows the error's message followed by a full stop.
  void ReportError(const std::exception& e);
  // The one way every event handler runs, whoever raised the event: what it throws is shown in the
  // error box, the rest of the handler is abandoned, and the program goes on.
  void RunHandler(const std::function<void()>& handler) override;

  // Where settings files are written, in order, off the UI thread once the host starts its thread.
  // Declared last: it finishes the writes asked for before the rest of the application goes.
  TSettingsWriter SettingsWriter;
  // Shows, in the error box, what the writes that ran on the writer's thread threw since the last
  // call. The host calls it on the UI thread at every turn of its event loop.
  void ReportSettingsErrors();
};
