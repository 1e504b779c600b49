// Error reporting shared by every dispatcher of handlers.
#include "platform/application/application.h"

TApplication::TApplication(std::function<double()> monotonicSeconds) : Clock(std::move(monotonicSeconds)) {
  Clock.OnHandlerError = [this](const std::exception& e) { ShowException(e); };
}

void TApplication::ShowException(const std::exception& e) {
  if (ErrorBox) ErrorBox(std::string(e.what()) + ".");
}
