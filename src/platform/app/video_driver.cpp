#include "platform/app/video_driver.h"

#include <SDL.h>

#include <cstdlib>

void ChooseVideoDriver(const std::string& appId) {
  // Left alone, SDL 2 takes XWayland on a Wayland desktop: a blurry window at any scale but 1, and
  // a desktop that cannot tell which entry it belongs to.
  // Only where a Wayland display is named: elsewhere SDL's own order (X11) stays as it always was.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!std::getenv("SDL_VIDEODRIVER") && wayland && *wayland)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
  // SDL reads the app id once, when its Wayland video starts.
  if (!appId.empty()) SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
}

bool DisplayNamed() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}
