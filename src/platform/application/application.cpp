// Running handlers and reporting their errors, for every dispatcher of events.
#include "platform/application/application.h"

// Builds the clock so that each reading comes from a running playback, else from the host's
// function, and passes through the recorder either way.
TProgramServices::TProgramServices(std::function<double()> monotonicSeconds)
    : Clock(
          [this, read = std::move(monotonicSeconds)] {
            double reading = 0;
            if (!Playback.Reading(reading)) reading = read();
            Recorder.Reading(reading);
            return reading;
          },
          *this) {}

void TProgramServices::RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

void TProgramServices::ReportError(const std::exception& e) {
  if (ErrorBox) ErrorBox(std::string(e.what()) + ".");
}

void TProgramServices::ReportSettingsErrors() {
  // Without a box the errors are not even taken from the writer.
  if (!ErrorBox) return;
  for (const std::string& message : SettingsWriter.TakeErrors())
    ErrorBox(message + ".");
}
