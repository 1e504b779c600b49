#include "platform/app/sdl_painting.h"

#include <epoxy/gl.h>

void TSdlPainting::Open() {
  SDL_GL_GetDrawableSize(window_.Handle(), &presentedWidth_, &presentedHeight_);
  renderer_ = std::make_unique<TWindowRenderer>();
  presenter_ = std::make_unique<TSubBufferPresenter>(window_.Handle());
  seen_ = false; // a window made again shows nothing yet
}

void TSdlPainting::Close() {
  presenter_.reset();
  renderer_.reset();
}

void TSdlPainting::Paint(TWindowRoot& form, TInputRecorder& recorder, const std::function<void()>& resized,
                         const std::function<void()>& presented) {
  recorder.Frame(); // the frame's render events are part of the rules
  SDL_Window* window = window_.Handle();
  if (!window_.Visible()) {
    if (rehearsed_) {
      renderer_->RecordFrame(form, {0, 0, false});
    } else {
      // The first frame is drawn but never shown, while the window waits for the start-up
      // animations: the driver builds its programs and takes the textures then, not in the frame
      // the player first sees. Its scenes go through the frame as an unseen one's would. The
      // buffer is left blank: a swap that follows a new size once the window is shown (below)
      // must not put the state before the first tick on screen.
      rehearsed_ = true;
      int pw = 0, ph = 0;
      SDL_GL_GetDrawableSize(window, &pw, &ph);
      renderer_->DrawForm(form, renderer_->RecordFrame(form, {pw, ph}), false);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      glFlush();
    }
    seen_ = false;
    return;
  }
  if (!seen_) renderer_->ForgetPixels(); // what was shown before is gone
  seen_ = true;
  int pw = 0, ph = 0;
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  // Full screen gives SDL its new size at once and the size's event only after the server's
  // answer: the form takes the size before it is drawn at it, else the old layout stretched to
  // the new width makes a 3D image several times the screen.
  if (pw != presentedWidth_ || ph != presentedHeight_) resized();
  const bool inParts = presenter_->Ok();
  if (inParts && (pw != presentedWidth_ || ph != presentedHeight_)) {
    // Some drivers (Mesa's software one) take a new window size for their buffers only at a swap;
    // copying parts of a buffer still at the old size would miss the window or fall outside it.
    SDL_GL_SwapWindow(window);
    renderer_->ForgetPixels();
  }
  presentedWidth_ = pw;
  presentedHeight_ = ph;
  const TDamage& damage = renderer_->DrawForm(form, renderer_->RecordFrame(form, {pw, ph}), inParts);
  if (inParts) {
    if (damage.Empty()) return; // the same picture as the one on screen
    if (!presenter_->Present(damage)) PresentWhole(form);
  } else {
    SDL_GL_SwapWindow(window);
  }
  if (presented) presented();
}

// The window's size is changing under the frame: it is swapped whole, and the next one, drawn
// whole into a buffer that takes the size the server has then, follows at once.
void TSdlPainting::PresentWhole(TWindowRoot& form) {
  SDL_GL_SwapWindow(window_.Handle());
  renderer_->ForgetPixels();
  form.Invalidate();
}

void TSdlPainting::PrepareOnce(const TWindowRoot& form) {
  if (!prepared_) renderer_->Prepare(form);
  prepared_ = true;
}
