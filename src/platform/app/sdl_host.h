// The real program's host: an SDL window with an OpenGL 3.3 core context, the 10 ms clock pacing,
// event dispatch to the form, the error message box, and the sensor service with its real backends.
#pragma once

#include "platform/application/application.h"
#include "platform/application/program_identity.h"
#include "platform/controls/window_root.h"

#include <functional>
#include <memory>
#include <string>

class TSdlHost {
public:
  // identity: what the window shows of the program and the name it speaks in.
  explicit TSdlHost(TProgramIdentity identity);
  ~TSdlHost();
  TSdlHost(const TSdlHost&) = delete;
  TSdlHost& operator=(const TSdlHost&) = delete;

  // Ready for a form: the runtime seeded, the user's number format taken, a display found.
  TProgramServices& Application();
  bool Ok() const;

  // Runs the form's creation handler, makes the window (status 1 when it cannot), shows it once the
  // start-up animations run and runs the event loop until it is closed (or an SDL_QUIT event is pushed).
  int Run(TWindowRoot& form);

  // Called after each frame has been handed to the window. The game sets none; measuring tools do.
  std::function<void()> OnPresented;

private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};
