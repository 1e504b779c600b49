// How a desktop names the game's window: its icon (_NET_WM_ICON, through SDL) and its class
// (WM_CLASS), which docks and menus match with the desktop entry's StartupWMClass to group the
// window under the program's entry and show its icon.
#pragma once

#include "platform/core/values.h"

#include <SDL.h>

#include <string>

// The class is the executable's name ("rondelo") with, as its class part, the same capitalised
// ("Rondelo"). Set before the window is first shown: window managers read WM_CLASS when they map a
// window. An empty icon leaves SDL's default in place.
void SetWindowIdentity(SDL_Window* window, const TBitmap& icon, const std::string& exePath);

// "Rondelo" for "/usr/games/rondelo".
std::string WindowClassOf(const std::string& exePath);
