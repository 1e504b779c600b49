// Presenting only what changed. On X11 with a GLX context that offers GLX_MESA_copy_sub_buffer, the
// changed rectangles of the back buffer are copied to the window; the back buffer, never swapped,
// keeps the whole frame for the next one to build on. Anywhere else Ok() is false and the host
// swaps whole frames. Knows nothing of what was drawn.
#pragma once

#include "platform/render/damage.h"

#include <SDL.h>

class TSubBufferPresenter {
public:
  // window's GL context must be current.
  explicit TSubBufferPresenter(SDL_Window* window);
  bool Ok() const { return display_ != nullptr; }
  // Copies the damaged rectangles (device pixels, y down) of the back buffer to the window.
  void Present(const TDamage& damage) const;

private:
  void* display_ = nullptr;    // the X display, when copying sub-buffers works
  unsigned long drawable_ = 0; // the window's GLX drawable
};
