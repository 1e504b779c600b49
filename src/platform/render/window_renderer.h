// Draws a whole window with OpenGL: its 2D controls back to front, and the 3D view's image, rendered
// anew (firing the scene's render events) only when the view asked for a redraw or its image had to
// be remade. Only what changed since the last frame is drawn again, in the view's image and in the
// window, when the framebuffer still holds that frame. Needs a current GL 3.3 core context; skips
// what failed to load instead of throwing through the frame loop. Colours are blended premultiplied
// from the 3D image to the window.
#pragma once

#include "platform/controls/control.h"
#include "platform/controls/form.h"
#include "platform/render/damage.h"

#include <memory>
#include <string>

class TWindowRenderer {
public:
  TWindowRenderer();
  ~TWindowRenderer(); // the context it drew with must still be current
  TWindowRenderer(const TWindowRenderer&) = delete;
  TWindowRenderer& operator=(const TWindowRenderer&) = delete;

  // One frame of the window into the currently bound framebuffer, pixelWidth x pixelHeight device
  // pixels for a client area of form.ClientWidth() x form.ClientHeight() logical pixels. When
  // keepsPixels, the framebuffer still holds the last frame drawn into it, and only what changed is
  // drawn; otherwise the whole window is. Returns the device pixels drawn (y down), empty when the
  // frame is the same picture as the last.
  const TDamage& DrawForm(TForm& form, int pixelWidth, int pixelHeight, bool keepsPixels);
  // The framebuffer lost its pixels (a window uncovered, a new buffer): the next frame draws it all.
  void ForgetPixels();
  // Every frame drawn whole, the views' images too, as by a window that never drew before: the
  // yardstick partial frames are held to. Render events still fire only when a view asks.
  void SetDrawWhole(bool whole);
  // Loads ahead what the form's labels will be drawn with (the font face of each text style), so
  // that the frame that first shows a text does not stall on it. For the host's idle moments.
  void Prepare(const TForm& form);
  // The framebuffer just drawn, RGBA8, rows top to bottom.
  TBitmap ReadPixels(int pixelWidth, int pixelHeight) const;

  // Samples per pixel the driver gave the first 3D view's image at the last frame (1: none, 0: no view).
  int ViewSamples() const;
  // How many distinct drawing failures have been logged (0 on a healthy driver).
  std::size_t FailureCount() const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};
