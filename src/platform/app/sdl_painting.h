// The form painted into the game window and presented: only what changed is drawn and shown when
// the back buffer can be shown in parts, whole frames swapped otherwise. A window nobody can see
// gets no picture, but its scenes still go through their frames, whose render events the rules need.
#pragma once

#include "platform/app/sdl_window.h"
#include "platform/app/sub_buffer_presenter.h"
#include "platform/render/window_renderer.h"

#include <functional>
#include <memory>

class TSdlPainting {
public:
  explicit TSdlPainting(TSdlWindow& window) : window_(window) {}

  // The renderer and the presenter for the window just made, its context current; Close before the
  // context goes.
  void Open();
  void Close();

  // One frame of the form. resized: the form takes the window's size again (a drawable whose size
  // changed before its event came). presented: after the frame was handed to the window.
  void Paint(TWindowRoot& form, TInputRecorder& recorder, const std::function<void()>& resized,
             const std::function<void()>& presented);
  // The window lost what it showed (uncovered, a new size, a failed present): the next frame is
  // drawn whole.
  void ForgetPixels() { renderer_->ForgetPixels(); }
  // After the first frame: loads what later ones need, once.
  void PrepareOnce(const TWindowRoot& form);

private:
  void PresentWhole(TWindowRoot& form);

  TSdlWindow& window_;
  std::unique_ptr<TWindowRenderer> renderer_;
  std::unique_ptr<TSubBufferPresenter> presenter_;
  bool rehearsed_ = false; // a frame was drawn, unseen, to load what the first one needs
  bool prepared_ = false;  // the renderer has loaded ahead what later frames need
  bool seen_ = false;      // the window was shown and not hidden or minimised at the last frame
  int presentedWidth_ = 0, presentedHeight_ = 0; // the drawable's size at the last present
};
