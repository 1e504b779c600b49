// The images the window's design makes in code instead of reading files: the table's stone and the
// three icons (play, options, OK), each the same on every run. Plain pixels, no drawing library.
#pragma once

#include "platform/core/values.h"

// 714 x 682, opaque light warm-grey stone with faint mottling and grain.
TPixelImage MakeTableImage();
// Drawn on a 32-unit grid at 96 x 96 pixels, light grey on a transparent ground: the outline of a
// right-pointing triangle, an eight-toothed gear with a hole, a tick.
TPixelImage MakePlayIcon();
TPixelImage MakeOptionsIcon();
TPixelImage MakeOkIcon();
// The same grid and colour: a speaker with a cross beside it, the sound being off.
TPixelImage MakeMutedIcon();
