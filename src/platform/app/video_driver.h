// Which window system SDL talks to: the desktop's own Wayland where there is one, X11 otherwise.
#pragma once

#include <string>

// Asks SDL for Wayland first, then X11, where a Wayland display is named, unless the user chose a
// driver (SDL_VIDEODRIVER); names the window appId to a Wayland desktop unless the user named it.
// Call before SDL_Init.
void ChooseVideoDriver(const std::string& appId);

// Whether the environment names any display SDL could open a window on.
bool DisplayNamed();
