// What the player is told when the program cannot start on this machine. A game started from a menu
// has nobody reading its standard error, so the reason goes into a message box as well.
#pragma once

#include <string>

// The window's OpenGL 3.3 core context could not be made: the driver offers an older OpenGL (or
// none). Shows a modal box saying so, in French, in the name of the program called caption, and
// returns once the player has closed it. Needs SDL's video to be initialised; makes no window of
// the program's own.
void ShowMissingOpenGlBox(const std::string& caption);
