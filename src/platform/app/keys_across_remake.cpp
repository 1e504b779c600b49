#include "platform/app/keys_across_remake.h"

#include <algorithm>

bool TKeysAcrossRemake::Pass(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  const bool carried = carried_.count(code) != 0;
  if (key.type == SDL_KEYDOWN) {
    if (carried) { // pressed again by SDL (or the server's repeat) while the form still holds it
      carried_.erase(code);
      return false;
    }
    held_[code] = key.keysym;
    return true;
  }
  // SDL pressed a carried key again before any release of its own could come: this one is SDL's
  // letting go of the old window's keys. A real release meanwhile is found at Settle.
  if (carried) return false;
  held_.erase(code);
  return true;
}

void TKeysAcrossRemake::WindowGone() {
  carried_.clear();
  for (const auto& [code, keysym] : held_)
    carried_.insert(code);
}

std::vector<SDL_Keysym> TKeysAcrossRemake::Settle(const Uint8* down,
                                                  const std::vector<SDL_Scancode>& queued) {
  std::vector<SDL_Keysym> released;
  for (const SDL_Scancode code : carried_) {
    if (std::find(queued.begin(), queued.end(), code) != queued.end()) continue; // its press follows
    if (down && down[code]) continue;                                            // held all along
    released.push_back(held_[code]);
    held_.erase(code);
  }
  // Whatever SDL says of these keys from now on is its own.
  for (auto it = carried_.begin(); it != carried_.end();)
    it = std::find(queued.begin(), queued.end(), *it) != queued.end() ? std::next(it) : carried_.erase(it);
  return released;
}
