// The words the replay's scripts use for a gamepad's axes and buttons, one table read both ways: by
// the recorder that writes a run down, the playback that reads it back, and the replay tool.
#pragma once

#include "platform/controls/input_events.h"

#include <optional>
#include <string>

// leftx, lefty, rightx, righty.
const char* GamepadAxisWord(TGamepadAxis axis);
std::optional<TGamepadAxis> GamepadAxisOfWord(const std::string& word);
// a, b, x, y, start, back, dpup, dpdown, dpleft, dpright; nullptr for the buttons the scripts have
// no word for (the sticks' and the shoulders').
const char* GamepadButtonWord(TGamepadButton button);
std::optional<TGamepadButton> GamepadButtonOfWord(const std::string& word);
