// Draws a whole window with OpenGL: its 2D controls back to front, and the 3D view's image, rendered
// anew (firing the scene's render events) only when the view asked for a redraw. Needs a current
// GL 3.3 core context; skips what failed to load instead of throwing through the frame loop.
#pragma once

#include "platform/controls/control.h"
#include "platform/controls/form.h"

#include <memory>

class TWindowRenderer {
public:
  TWindowRenderer();
  ~TWindowRenderer();
  TWindowRenderer(const TWindowRenderer&) = delete;
  TWindowRenderer& operator=(const TWindowRenderer&) = delete;

  // One frame of the window into the current framebuffer, pixelWidth x pixelHeight device pixels for
  // a client area of form.ClientWidth() x form.ClientHeight() logical pixels.
  void DrawForm(TForm& form, int pixelWidth, int pixelHeight);
  // The framebuffer just drawn, RGBA8, rows top to bottom.
  TBitmap ReadPixels(int pixelWidth, int pixelHeight) const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};
