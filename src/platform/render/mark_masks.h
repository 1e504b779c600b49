// The coverage masks of the option controls' marks (the check box's tick, the drop-down list's
// arrow), computed on the CPU at a size that mipmaps down cleanly. No GL, no controls here; the
// textures made of them are the GL side's (mark_textures.h).
#pragma once

#include <cstdint>
#include <vector>

// size x size bytes, top row first, 0 clear to 255 inked.
std::vector<std::uint8_t> TickMask(int size);
std::vector<std::uint8_t> DownArrowMask(int size);
