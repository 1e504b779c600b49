// Keys through SDL's own table of names, which needs no display.
#include "replay_input.h"

#include <SDL.h>

// Turns the words of a script's key and pad commands into the values input events carry. A name
// that is not known gives an empty optional, so the pad lookups also serve as the parser's check:
// Valid calls them and drops the result. Key names are checked there by IsKeyName, which makes the
// same SDL test as KeyNamed.
std::optional<TKeyEvent> KeyNamed(const std::string& name) {
  const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  if (key == SDLK_UNKNOWN) return std::nullopt;
  // SDL sets the mask bit in keycodes that have no character, so "F11" gives 0 while "m" gives
  // 109, U'm'. Escape is 27 without that bit and needs its own test; Return, 13, passes as a
  // character.
  const bool types = key > 0 && !(key & SDLK_SCANCODE_MASK) && key != SDLK_ESCAPE;
  // The scancode of the same name: SDL's key-to-scancode table is empty until its video starts.
  return TKeyEvent{SDL_GetKeyName(key), int(SDL_GetScancodeFromName(name.c_str())),
                   types ? char32_t(key) : U'\0'};
}
