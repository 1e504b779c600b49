// Presenting only what changed. On X11 with a GLX context that offers GLX_MESA_copy_sub_buffer, the
// changed rectangles of the back buffer are copied to the window; the back buffer, never swapped,
// keeps the whole frame for the next one to build on. Anywhere else Ok() is false and the host
// swaps whole frames. Knows nothing of what was drawn.
//
// The back buffer takes the window's size only at a swap (Mesa's software driver asks the server
// then), while the window can change size at any moment: a part is copied only when the server's
// size is the frame's and no new size is on its way, else the caller shows the frame whole. An X
// error that a present still meets costs that frame, not the program: on X11 the presenter's error
// handler takes the image-copy requests' errors, and passes every other error on.
#pragma once

#include "platform/frame/damage.h"

#include <SDL.h>

class TSubBufferPresenter {
public:
  // window's GL context must be current.
  explicit TSubBufferPresenter(SDL_Window* window);
  bool Ok() const { return display_ != nullptr; }
  // Copies the damaged rectangles (device pixels, y down, in a frame of damage's size) of the back
  // buffer to the window. Returns false, copying nothing, when the window's size is in doubt: the
  // caller then swaps the whole frame.
  bool Present(const TDamage& damage) const;
  // A present since the last call raised an X error: what is on screen may lack a part.
  static bool TakeFailure();

private:
  bool SizeSettled(int width, int height) const;

  void* display_ = nullptr;    // the X display, when copying sub-buffers works
  unsigned long drawable_ = 0; // the window's GLX drawable
};
