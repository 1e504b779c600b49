// Gamepads as input: every game controller SDL knows is opened at start and when plugged in, and
// its sticks (past their dead zone), d-pad and buttons reach the form as its own events. A
// controller's accelerometer is read apart, as a tilt sensor (sdl_gamepad_sensors.h).
#pragma once

#include "platform/application/input_recorder.h"
#include "platform/controls/window_root.h"
#include "platform/controls/gamepad_sticks.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

// The form's name for an SDL controller button, if it has one.
std::optional<TGamepadButton> GamepadButtonOf(Uint8 button);

class TSdlGamepads {
public:
  // Initialises SDL's game-controller subsystem and opens every controller attached; without the
  // subsystem there are no gamepads, and nothing is said.
  TSdlGamepads();
  // Closes the controllers and quits the subsystem; before SDL_Quit.
  ~TSdlGamepads();
  TSdlGamepads(const TSdlGamepads&) = delete;
  TSdlGamepads& operator=(const TSdlGamepads&) = delete;

  // Acts on SDL's controller events: one plugged in is opened, one unplugged closed (the form hears
  // its sticks back at rest and its held buttons up), sticks and buttons go to the form. Other
  // events, and those of buttons the form has no name for, are left alone. A recorder hears the
  // sticks' readings and the buttons as they go to the form.
  void HandleEvent(TWindowRoot& form, const SDL_Event& event, TInputRecorder* recorder = nullptr);
  std::size_t Count() const { return pads_.size(); }

private:
  struct TPad {
    SDL_GameController* Controller = nullptr;
    SDL_JoystickID Id = -1;
    TGamepadSticks Sticks;
    std::uint32_t Held = 0; // the buttons down, one bit per TGamepadButton
  };
  void Open(int deviceIndex);
  TPad* Find(SDL_JoystickID id);

  bool started_ = false;
  std::vector<TPad> pads_;
};
