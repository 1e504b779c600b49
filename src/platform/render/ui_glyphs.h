// Small coverage masks the option controls are drawn with (the check box's tick, the drop-down
// list's arrow), computed on the CPU at a size that mipmaps down cleanly. No GL, no controls here.
#pragma once

#include <cstdint>
#include <vector>

// size x size bytes, top row first, 0 clear to 255 inked.
std::vector<std::uint8_t> TickMask(int size);
std::vector<std::uint8_t> DownArrowMask(int size);
