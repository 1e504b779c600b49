// A colour as the shaders take it: the 2D painter's uniforms, the 3D materials and clears.
#pragma once

#include "platform/core/values.h"

// ARGB 0xAARRGGBB to four straight channels in 0..1.
inline void ColourChannels(TColour colour, float out[4]) {
  out[0] = float((colour >> 16) & 0xFF) / 255.0f;
  out[1] = float((colour >> 8) & 0xFF) / 255.0f;
  out[2] = float(colour & 0xFF) / 255.0f;
  out[3] = float((colour >> 24) & 0xFF) / 255.0f;
}
