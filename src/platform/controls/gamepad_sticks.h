// A gamepad's sticks as the window hears them: a stick at rest never reads exactly zero, so
// readings within a dead zone around the centre count as zero, and the rest is stretched to fill
// [-1, 1] again. The form hears an axis only when that value changes.
#pragma once

#include "platform/controls/window_root.h"

inline constexpr float StickDeadZone = 0.2f;

// reading in [-1, 1] (held there): 0 within the dead zone, else its distance past it scaled to 1.
float PastDeadZone(float reading);

class TGamepadSticks {
public:
  // A new reading of the axis: the form's GamepadAxis when its value past the dead zone changed.
  void Read(TWindowRoot& form, TGamepadAxis axis, float reading);
  // The form heard value last, as far as later readings go; it hears nothing now (a recorded run
  // played again from where the live one stood).
  void Heard(TGamepadAxis axis, float value) { told_[int(axis)] = value; }
  // Every axis back at rest (the gamepad unplugged): the form hears those that were not.
  void Rest(TWindowRoot& form);

private:
  float told_[GamepadAxisCount] = {}; // the values the form last heard
};
