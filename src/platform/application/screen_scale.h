// The screen's scale factor: how many device pixels the desktop gives one logical pixel. Layout,
// pointer coordinates and rules stay in logical pixels; what is drawn is multiplied by the scale.
#pragma once

#include <string_view>

// The desktop's Xft.dpi in an X resource string (the root window's RESOURCE_MANAGER, lines of
// "name:\tvalue"); 0 when it says none or nothing usable.
double XftDpiIn(std::string_view resources);

// The scale for a desktop font resolution: 96 dots per inch is 1, 144 is 1.5, 192 is 2, others
// dpi / 96 to the nearest quarter. No resolution (0 or less), or one that rounds to nothing, is 1.
float ScaleForDpi(double dpi);
