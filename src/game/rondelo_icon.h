// The program's icon: the table seen from above with both paddles and the puck, on the window's
// blue backdrop. The same shapes as data/org.example.Rondelo.svg, drawn here at any size for the
// window and for the PNGs the build installs.
#pragma once

#include "platform/core/values.h"

// size x size straight RGBA8, rows top to bottom, transparent around the rounded square.
TPixelImage MakeRondeloIcon(int size);
