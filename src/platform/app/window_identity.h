// How a desktop names the program's window: its icon (_NET_WM_ICON, through SDL) and its class
// (WM_CLASS), which docks and menus match with the desktop entry's StartupWMClass to group the
// window under the program's entry and show its icon.
#pragma once

#include "platform/application/program_identity.h"

#include <SDL.h>

// WM_CLASS is the identity's name as instance and its window class as class. Set before the
// window is first shown: window managers read WM_CLASS when they map a window. An empty icon
// leaves SDL's default in place.
void SetWindowIdentity(SDL_Window* window, const TProgramIdentity& identity);
