// The keys the form holds while the window is made again. SDL lets every key of the old window go
// (each one's release) and hears them pressed again by the new window: SDL itself presses the
// modifiers the server still has down at its focus, the keyboard's hold (x11_window.h) every other
// key held across. The form would hear a key held across as pressed twice, and a release that came
// while nobody read the old window would never reach it. Here a key held across stays held once
// (SDL's release and its press again are kept from the form) and, once the new window has settled
// in, one SDL has up is released for the form.
#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <vector>

class TKeysAcrossRemake {
public:
  // Every key event on its way to the form (repeats left out), in the queue's order: false when the
  // form must not hear it.
  bool Pass(const SDL_KeyboardEvent& key);
  // The window went, at this point of the queue: the keys the form holds are carried.
  void WindowGone();
  // The new window has settled in. down: SDL's keyboard state (SDL_GetKeyboardState); queued: the
  // presses still in its queue. Returns the carried keys that are up: the form hears their
  // releases; the others stay held.
  std::vector<SDL_Keysym> Settle(const Uint8* down, const std::vector<SDL_Scancode>& queued);
  bool Carrying() const { return !carried_.empty(); }

private:
  std::map<SDL_Scancode, SDL_Keysym> held_; // what the form holds
  std::set<SDL_Scancode> carried_;          // held as the window went, not yet seen down again
};
