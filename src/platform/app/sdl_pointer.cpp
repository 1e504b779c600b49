#include "platform/app/sdl_pointer.h"

namespace {

THeldInputs HeldButtons(Uint32 sdlButtons) {
  THeldInputs s = 0;
  if (sdlButtons & SDL_BUTTON_LMASK) s |= HeldLeftButton;
  if (sdlButtons & SDL_BUTTON_RMASK) s |= HeldRightButton;
  if (sdlButtons & SDL_BUTTON_MMASK) s |= HeldMiddleButton;
  return s;
}

THeldInputs Modifiers() {
  const SDL_Keymod m = SDL_GetModState();
  THeldInputs s = 0;
  if (m & KMOD_SHIFT) s |= HeldShift;
  if (m & KMOD_ALT) s |= HeldAlt;
  if (m & KMOD_CTRL) s |= HeldCtrl;
  return s;
}

bool ButtonOf(Uint8 sdlButton, TPointerButton& button) {
  switch (sdlButton) {
  case SDL_BUTTON_LEFT:
    button = TPointerButton::Left;
    return true;
  case SDL_BUTTON_RIGHT:
    button = TPointerButton::Right;
    return true;
  case SDL_BUTTON_MIDDLE:
    button = TPointerButton::Middle;
    return true;
  default:
    return false;
  }
}

} // namespace

void TSdlPointerSeat::MakeCursors() {
  FreeCursors();
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
}

void TSdlPointerSeat::FreeCursors() {
  if (hand_) SDL_FreeCursor(hand_);
  if (arrow_) SDL_FreeCursor(arrow_);
  hand_ = arrow_ = nullptr;
}

TPointerState TSdlPointerSeat::Query() {
  return QueryPointer(window_());
}

void TSdlPointerSeat::Capture(bool on) {
  SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

bool TSdlPointerSeat::Captured() {
  return SDL_GetWindowFlags(window_()) & SDL_WINDOW_MOUSE_CAPTURE;
}

bool TSdlPointerSeat::MovePending() {
  SDL_PumpEvents(); // whatever the server said before answering is now in SDL's queue
  SDL_Event pending;
  return SDL_PeepEvents(&pending, 1, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEWHEEL) > 0;
}

void TSdlPointerSeat::ClientSize(int& w, int& h) {
  SDL_GetWindowSize(window_(), &w, &h);
}

bool TSdlPointerSeat::ServerButton(const SDL_Event& event, TServerButton& button) {
  return ::ServerButton(event, window_(), button);
}

bool TSdlPointerSeat::TakesPointerAway(const SDL_Event& event) {
  return ::TakesPointerAway(event, window_());
}

bool TSdlPointerSeat::Over(int& x, int& y) {
  SDL_GetMouseState(&x, &y);
  return SDL_GetMouseFocus() == window_();
}

bool TSdlPointerSeat::ShowCursor(TCursor cursor) {
  if (!arrow_ || !hand_) return false;
  SDL_SetCursor(cursor == TCursor::Hand ? hand_ : arrow_);
  return true;
}

THeldInputs TSdlPointer::Shift() const {
  return Modifiers() | HeldButtons(held_);
}

bool TSdlPointer::HandleEvent(TWindowRoot& form, const SDL_Event& e) {
  switch (e.type) {
  case SDL_WINDOWEVENT:
    if (e.window.event != SDL_WINDOWEVENT_HIDDEN && e.window.event != SDL_WINDOWEVENT_MINIMIZED &&
        e.window.event != SDL_WINDOWEVENT_FOCUS_LOST)
      return false;
    EndPress(form);
    return true;
  case SDL_SYSWMEVENT:
    if (TServerButton b; seat_.ServerButton(e, b)) {
      if (b.Pressed)
        Press(form, b.Button, b.X, b.Y);
      else
        Release(form, b.Button, b.X, b.Y);
      return true;
    }
    if (!seat_.TakesPointerAway(e)) return false;
    EndPress(form);
    return true;
  case SDL_MOUSEBUTTONDOWN:
    if (!fromServer_) Press(form, e.button.button, e.button.x, e.button.y);
    return true;
  case SDL_MOUSEBUTTONUP:
    if (!fromServer_) Release(form, e.button.button, e.button.x, e.button.y);
    return true;
  case SDL_MOUSEMOTION:
    Move(form, e.motion.x, e.motion.y);
    return true;
  default:
    return false;
  }
}

void TSdlPointer::Move(TWindowRoot& form, int x, int y) {
  x_ = x, y_ = y;
  recorder_.MouseMove(Shift(), float(x) / units_, float(y) / units_);
  form.MouseMove(Shift(), float(x) / units_, float(y) / units_);
}

void TSdlPointer::Press(TWindowRoot& form, Uint8 sdlButton, int x, int y) {
  TPointerButton button;
  if (!ButtonOf(sdlButton, button)) return;
  const Uint32 mask = SDL_BUTTON(sdlButton);
  if (PressTaken && PressTaken()) {
    ended_ |= mask; // its release belongs to nothing
    return;
  }
  ended_ &= ~mask; // a new press of it: a release from now on is its own
  held_ |= mask;
  x_ = x, y_ = y;
  seat_.Capture(true); // a drag goes on outside the window (refused when unfocused)
  recorder_.MouseDown(button, float(x) / units_, float(y) / units_);
  form.MouseDown(button, Shift(), float(x) / units_, float(y) / units_);
}

void TSdlPointer::Release(TWindowRoot& form, Uint8 sdlButton, int x, int y) {
  TPointerButton button;
  if (!ButtonOf(sdlButton, button)) return;
  const Uint32 mask = SDL_BUTTON(sdlButton);
  if (ended_ & mask) { // its press was already ended: this late release belongs to nothing
    ended_ &= ~mask;
    return;
  }
  held_ &= ~mask;
  GiveRelease(form, button, Shift(), x, y);
}

// The form learns of a release at (x, y), shift saying which buttons are still held; the capture
// ends with the last one.
void TSdlPointer::GiveRelease(TWindowRoot& form, TPointerButton button, THeldInputs shift, int x, int y) {
  x_ = x, y_ = y;
  if (!held_) seat_.Capture(false);
  recorder_.MouseUp(button, float(x) / units_, float(y) / units_);
  form.MouseUp(button, shift, float(x) / units_, float(y) / units_);
}

void TSdlPointer::EndPress(TWindowRoot& form) {
  if (!held_ && !form.Pressing()) return;
  ended_ |= held_;
  held_ = 0;
  seat_.Capture(false);
  // Wayland tells no client where the pointer is once it left: the last place it was seen.
  const TPointerState p = onX11_ ? seat_.Query() : TPointerState{x_, y_, 0};
  recorder_.CancelPress(float(p.X) / units_, float(p.Y) / units_);
  form.CancelPress(float(p.X) / units_, float(p.Y) / units_);
}

// SDL passes on moves outside the window only while it holds the capture (which it refuses to a
// window without the keyboard focus), and a release outside can be lost with the capture. On
// Wayland the compositor's implicit grab sends a pressed pointer's moves and release wherever it is.
void TSdlPointer::FollowHeld(TWindowRoot& form) {
  if (!held_ || !onX11_) return;
  const TPointerState p = seat_.Query();
  if (seat_.MovePending()) return;
  const bool captured = seat_.Captured();
  int w = 0, h = 0;
  seat_.ClientSize(w, h);
  const bool outside = p.X < 0 || p.Y < 0 || p.X >= w || p.Y >= h;
  if (!captured && outside && (p.X != x_ || p.Y != y_)) Move(form, p.X, p.Y);
  for (Uint8 b : {Uint8(SDL_BUTTON_LEFT), Uint8(SDL_BUTTON_MIDDLE), Uint8(SDL_BUTTON_RIGHT)}) {
    const Uint32 mask = SDL_BUTTON(b);
    if (!(held_ & mask) || (p.Buttons & mask)) continue;
    // Released, and SDL has not said so: the release is given as it happened, where it happened.
    TPointerButton button = TPointerButton::Left;
    ButtonOf(b, button);
    held_ &= ~mask;
    ended_ |= mask;
    GiveRelease(form, button, Shift(), p.X, p.Y);
  }
}

void TSdlPointer::UpdateCursor(TWindowRoot& form) {
  int x = 0, y = 0;
  const bool over = seat_.Over(x, y);
  const TCursor wanted = over ? form.CursorAt(float(x) / units_, float(y) / units_) : TCursor::Default;
  if (wanted == shown_) return;
  if (seat_.ShowCursor(wanted)) shown_ = wanted;
}
