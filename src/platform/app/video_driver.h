// Which window system SDL talks to: the desktop's own Wayland where there is one, X11 otherwise.
#pragma once

#include <string>

// Asks SDL for Wayland first, then X11, where a Wayland display is named, for X11 alone where only
// an X display is, unless the user chose a driver (SDL_VIDEODRIVER); names the window appId to a
// Wayland desktop unless the user named it. Returns false when nothing names a display or a driver:
// there is no window to open. Call before SDL_Init.
bool ChooseVideoDriver(const std::string& appId);

// What the environment names for SDL to open a window on, as the player would write it
// ("DISPLAY=:0, WAYLAND_DISPLAY=wayland-1").
std::string DisplaysNamed();
