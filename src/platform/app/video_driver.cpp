#include "platform/app/video_driver.h"

#include <SDL.h>

#include <cstdlib>

namespace {

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

} // namespace

bool ChooseVideoDriver(const std::string& appId) {
  // SDL reads the app id once, when its Wayland video starts.
  if (!appId.empty()) SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
  if (Named("SDL_VIDEODRIVER")) return true; // the user's choice, whatever it needs
  // Left alone, SDL 2 takes XWayland on a Wayland desktop: a blurry window at any scale but 1, and
  // a desktop that cannot tell which entry it belongs to.
  if (Named("WAYLAND_DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
    return true;
  }
  // An X display only: a server that does not answer is said as such, with no try at a Wayland
  // display nobody named.
  if (Named("DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return true;
  }
  return false;
}

std::string DisplaysNamed() {
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    if (!Named(variable)) continue;
    if (!named.empty()) named += ", ";
    named += std::string(variable) + "=" + std::getenv(variable);
  }
  return named;
}
