// The dead zone and the changes the form hears.
#include "platform/controls/gamepad_sticks.h"

#include <algorithm>
#include <cmath>

float PastDeadZone(float reading) {
  // NaN never equals the stored value, so letting it through would notify the form on every such
  // reading.
  if (std::isnan(reading)) return 0;
  const float r = std::clamp(reading, -1.0f, 1.0f), size = std::fabs(r);
  if (size <= StickDeadZone) return 0;
  // Starts from 0 at the zone's edge, without a jump: -0.6 gives -(0.6 - 0.2) / 0.8 = -0.5.
  return std::copysign((size - StickDeadZone) / (1 - StickDeadZone), r);
}

void TGamepadSticks::Read(TWindowRoot& form, TGamepadAxis axis, float reading) {
  float& told = told_[int(axis)];
  const float value = PastDeadZone(reading);
  if (value == told) return;
  told = value;
  form.GamepadAxis(axis, value);
}

void TGamepadSticks::Rest(TWindowRoot& form) {
  for (int a = 0; a < GamepadAxisCount; ++a)
    Read(form, TGamepadAxis(a), 0);
}
