// Draws a whole window with OpenGL: its 2D controls back to front, and the 3D views' images as the
// frame's records (frame/frame_recorder.h) have them, drawn again where the records say they changed
// or where an image had to be remade. Only what changed since the last frame is drawn again, in the
// views' images and in the window, when the framebuffer still holds that frame. Needs a current GL 3.3 core
// context; skips what failed to load instead of throwing through the frame loop. Colours are blended
// premultiplied from the 3D image to the window.
#pragma once

#include "platform/controls/control.h"
#include "platform/controls/window_root.h"
#include "platform/frame/frame_recorder.h"

#include <memory>
#include <string>

class TWindowRenderer {
public:
  TWindowRenderer();
  ~TWindowRenderer(); // the context it drew with must still be current
  TWindowRenderer(const TWindowRenderer&) = delete;
  TWindowRenderer& operator=(const TWindowRenderer&) = delete;

  // Records one frame of form (TFrameRecorder::RecordFrame, its render events firing) with this
  // renderer's recorder, whose 3D text takes its shapes from the renderer's fonts; a seen frame's
  // records are then played by DrawForm. Needs the context current when the frame is seen.
  const TFrameRecords& RecordFrame(TWindowRoot& form, const TFrameTarget& target);
  // Plays the frame just recorded by RecordFrame (seen) into the currently bound framebuffer, of the
  // records' pixel size, for a client area of form.InnerWidth() x form.InnerHeight() logical
  // pixels. When keepsPixels, the framebuffer still holds the last frame drawn into it, and only
  // what changed is drawn; otherwise the whole window is. Returns the device pixels drawn (y down),
  // empty when the frame is the same picture as the last.
  const TDamage& DrawForm(TWindowRoot& form, const TFrameRecords& records, bool keepsPixels);
  // The framebuffer lost its pixels (a window uncovered, a new buffer): the next frame draws it all.
  void ForgetPixels();
  // Every frame drawn whole, the views' images too, as by a window that never drew before, and
  // plainly, everything under a view's opaque parts painted as well: the yardstick partial frames
  // and the painter's shortcuts are held to.
  void SetDrawWhole(bool whole);
  // Loads ahead what the form's labels will be drawn with (the font face of each text style), so
  // that the frame that first shows a text does not stall on it. For the host's idle moments.
  void Prepare(const TWindowRoot& form);
  // The framebuffer just drawn, RGBA8, rows top to bottom.
  TPixelImage ReadPixels(int pixelWidth, int pixelHeight) const;

  // Samples per pixel the driver gave the first 3D view's image at the last frame (1: none, 0: no view).
  int ViewSamples() const;
  // How many distinct drawing failures have been logged (0 on a healthy driver).
  std::size_t FailureCount() const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};
