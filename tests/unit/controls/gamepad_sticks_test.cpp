// A stick's dead zone: readings near the centre are rest, the rest stretched to [-1, 1]; the form
// hears an axis only when its value past the dead zone changes.
#include "platform/application/headless_host.h"
#include "platform/controls/gamepad_sticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

TEST(GamepadSticks, TheDeadZoneIsRestAndWhatLiesPastItFillsTheRange) {
  const struct {
    float reading, value;
  } cases[] = {{0, 0}, {0.05f, 0}, {-0.2f, 0}, {0.2f, 0}, {0.6f, 0.5f}, {-0.6f, -0.5f},
               {1, 1}, {-1, -1},   {1.5f, 1},  {-7, -1},  {NAN, 0},     {0.28f, 0.1f}};
  for (const auto& c : cases)
    EXPECT_NEAR(PastDeadZone(c.reading), c.value, 1e-6) << c.reading;
}

TEST(GamepadSticks, TheFormHearsAnAxisOnlyWhenItsValueChanges) {
  THeadlessHost host("/nonexistent-rondelo-folder/", 1);
  TWindowRoot form(host.Application().Clock, host.Application());
  // Each value heard, in thousandths.
  std::vector<std::pair<TGamepadAxis, long>> heard;
  form.OnGamepadAxis = [&](TNode*, TGamepadAxis a, float v) { heard.emplace_back(a, std::lround(v * 1000)); };
  using V = std::vector<std::pair<TGamepadAxis, long>>;

  TGamepadSticks sticks;
  sticks.Read(form, TGamepadAxis::LeftX, 0.1f); // jitter at rest
  sticks.Read(form, TGamepadAxis::LeftX, -0.15f);
  EXPECT_EQ(heard, V{});
  sticks.Read(form, TGamepadAxis::LeftX, 0.6f);
  sticks.Read(form, TGamepadAxis::LeftX, 0.6f);
  sticks.Read(form, TGamepadAxis::RightY, -1);
  EXPECT_EQ(heard, V({{TGamepadAxis::LeftX, 500}, {TGamepadAxis::RightY, -1000}}));
  heard.clear();
  sticks.Rest(form); // unplugged: the axes off centre come back, once
  sticks.Rest(form);
  EXPECT_EQ(heard, V({{TGamepadAxis::LeftX, 0}, {TGamepadAxis::RightY, 0}}));

  // The headless host's sticks, for the replay, are the same.
  heard.clear();
  host.GamepadAxis(form, TGamepadAxis::LeftY, 0.1f);
  host.GamepadAxis(form, TGamepadAxis::LeftY, 1);
  EXPECT_EQ(heard, V({{TGamepadAxis::LeftY, 1000}}));
}
