// Events the host gives the window besides the pointer's, in words of the platform's own.
#pragma once

#include <string>

// The window's state as the windowing system changes it.
enum class TWindowEvent {
  Shown,       // on screen again, or for the first time
  Hidden,      // hidden or minimised: nobody sees it
  FocusLost,   // the keyboard went to another window
  FocusGained, // the keyboard came back
};

// A key pressed or released.
struct TKeyEvent {
  std::string Name;       // the key's name in the user's layout, SDL's names: "M", "Space", "F11"
  int Position = 0;       // its place on the keyboard whatever the layout: a USB HID usage (SDL's scancode)
  char32_t Character = 0; // what it types, lower case; 0 for a key that types none
};

// A gamepad's sticks, each axis in [-1, 1] past its dead zone: X positive to the right, Y positive
// toward the player (down), as SDL and the screen have them.
enum class TGamepadAxis { LeftX, LeftY, RightX, RightY };
inline constexpr int GamepadAxisCount = 4;

enum class TGamepadButton {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
};
