// A real window and OpenGL 3.3 core context for drawing a form without anyone watching: the replay
// tool's --gl mode, render tests and benchmarks. Frames go to an off-screen framebuffer of its own,
// so what is read back never depends on the window being mapped or uncovered. Needs a display
// (an X server such as Xvfb); without one Ok() is false and Error() says why, at once.
#pragma once

#include "platform/controls/window_root.h"

#include <memory>
#include <string>

class TOffscreenWindow {
public:
  // A width x height device-pixel frame; the form's client size sets the scale factor.
  TOffscreenWindow(int width, int height);
  ~TOffscreenWindow();
  TOffscreenWindow(const TOffscreenWindow&) = delete;
  TOffscreenWindow& operator=(const TOffscreenWindow&) = delete;

  bool Ok() const;
  const std::string& Error() const;      // why the window or its context could not be made
  const std::string& GlRenderer() const; // the driver's name for itself, e.g. "llvmpipe (...)"
  int Width() const;
  int Height() const;
  // A frame of a new size (a window resized): the next frame is drawn whole into it. False when
  // the driver refuses the size; the frame then keeps its old one.
  bool SetSize(int width, int height);

  // One frame of the form, as the real program draws it after an event: the 3D view's image is
  // rendered anew (firing its render events) only when the view asked for it. Marks the form painted.
  void Draw(TWindowRoot& form);
  // From now on every frame is drawn whole, as by a window that never drew before.
  void DrawWhole();
  // Waits until the GPU has finished the frames drawn so far.
  void Finish();
  // The last frame, straight RGBA8, rows top to bottom.
  TPixelImage Pixels() const;
  bool SavePng(const std::string& path) const;

  // Samples per pixel the driver gave the 3D view at the last frame (1: none).
  int ViewSamples() const;
  // Distinct drawing failures logged so far (a shader, a texture or a target the driver refused).
  std::size_t FailureCount() const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};
