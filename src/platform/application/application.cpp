// Running handlers and reporting their errors, for every dispatcher of events.
#include "platform/application/application.h"

TApplication::TApplication(std::function<double()> monotonicSeconds)
    : Clock(
          [this, read = std::move(monotonicSeconds)] {
            double reading = 0;
            if (!Playback.Reading(reading)) reading = read();
            Recorder.Reading(reading);
            return reading;
          },
          *this) {}

void TApplication::RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowException(e);
  }
}

void TApplication::ShowException(const std::exception& e) {
  if (ErrorBox) ErrorBox(std::string(e.what()) + ".");
}

void TApplication::ReportSettingsErrors() {
  if (!ErrorBox) return;
  for (const std::string& message : SettingsWriter.TakeErrors())
    ErrorBox(message + ".");
}
