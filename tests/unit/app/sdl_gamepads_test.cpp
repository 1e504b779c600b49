// Gamepads through SDL's virtual joysticks, which need no device and no display: every controller
// opened, at start and when plugged in later, its sticks past the dead zone, its d-pad and buttons
// given to the form, and an unplugged one's sticks and buttons let go.
#include "platform/app/sdl_gamepads.h"

#include "platform/application/headless_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Everything the form heard, one word an event: "LeftX 0.5", "down A", "up DpadUp".
struct TPadEvents {
  std::vector<std::string> Heard;
  explicit TPadEvents(TWindowRoot& form) {
    form.OnGamepadAxis = [this](TNode*, TGamepadAxis a, float v) {
      const char* names[] = {"LeftX", "LeftY", "RightX", "RightY"};
      char value[16];
      std::snprintf(value, sizeof value, "%.3f", double(v));
      Heard.push_back(std::string(names[int(a)]) + " " + value);
    };
    form.OnGamepadButtonDown = [this](TNode*, TGamepadButton b) { Heard.push_back("down " + Name(b)); };
    form.OnGamepadButtonUp = [this](TNode*, TGamepadButton b) { Heard.push_back("up " + Name(b)); };
  }
  static std::string Name(TGamepadButton b) {
    const char* names[] = {"A",
                           "B",
                           "X",
                           "Y",
                           "Back",
                           "Start",
                           "LeftStick",
                           "RightStick",
                           "LeftShoulder",
                           "RightShoulder",
                           "DpadUp",
                           "DpadDown",
                           "DpadLeft",
                           "DpadRight"};
    return names[int(b)];
  }
  std::vector<std::string> Take() { return std::exchange(Heard, {}); }
};

// A virtual controller with every standard axis and button.
struct TVirtualPad {
  int Index = -1;
  SDL_Joystick* Joystick = nullptr;
  TVirtualPad() {
    Index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    if (Index >= 0) Joystick = SDL_JoystickOpen(Index);
  }
  ~TVirtualPad() { Unplug(); }
  void Unplug() {
    if (!Joystick) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(Joystick);
    SDL_JoystickClose(Joystick);
    Joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(Joystick, axis, value); }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(Joystick, button, down ? 1 : 0);
  }
};

class SdlGamepads : public ::testing::Test {
protected:
  void SetUp() override {
    // The joystick subsystem alone: no display, no device.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  // SDL's queue, as the host's loop empties it.
  void Pump(TSdlGamepads& pads) {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e))
      pads.HandleEvent(form, e);
  }

  THeadlessHost host{"/nonexistent-rondelo-folder/", 1};
  TWindowRoot form{host.Application().Clock, host.Application()};
};

} // namespace

TEST_F(SdlGamepads, EveryControllerIsOpenedAtStartAndWhenPluggedInAndClosedWhenUnplugged) {
  TVirtualPad first;
  ASSERT_GE(first.Index, 0) << SDL_GetError();
  TSdlGamepads pads;
  EXPECT_EQ(pads.Count(), 1u);
  Pump(pads); // the start's own ADDED event opens nothing twice
  EXPECT_EQ(pads.Count(), 1u);
  {
    TVirtualPad second;
    Pump(pads);
    EXPECT_EQ(pads.Count(), 2u);
  }
  Pump(pads);
  EXPECT_EQ(pads.Count(), 1u);
  first.Unplug();
  Pump(pads);
  EXPECT_EQ(pads.Count(), 0u);
}

TEST_F(SdlGamepads, SticksPastTheDeadZoneAndButtonsReachTheForm) {
  TPadEvents events(form);
  TVirtualPad pad;
  ASSERT_GE(pad.Index, 0) << SDL_GetError();
  TSdlGamepads pads;
  Pump(pads);
  events.Take(); // what the controller reads as it opens

  using V = std::vector<std::string>;
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000); // a stick at rest, a little off centre
  Pump(pads);
  EXPECT_EQ(events.Take(), V{});
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -19660); // -0.6: half way past the dead zone
  Pump(pads);
  EXPECT_EQ(events.Take(), V({"LeftX 1.000", "LeftY -0.500"}));
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 100);
  Pump(pads);
  EXPECT_EQ(events.Take(), V{"LeftX 0.000"});

  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Pump(pads);
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  Pump(pads);
  EXPECT_EQ(events.Take(), V({"down A", "down DpadLeft", "up A", "down Start"}));

  // Unplugged with a stick pushed and buttons held: the form hears them let go.
  pad.Unplug();
  Pump(pads);
  const V heard = events.Take();
  EXPECT_EQ(heard, V({"LeftY 0.000", "up Start", "up DpadLeft"})) << ::testing::PrintToString(heard);
}
