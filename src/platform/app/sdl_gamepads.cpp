// SDL's controller events in the form's words.
#include "platform/app/sdl_gamepads.h"

#include <algorithm>
#include <optional>

namespace {

// Triggers come back empty, so the axis case in HandleEvent drops their motion before the recorder
// or the sticks hear it.
std::optional<TGamepadAxis> AxisOf(Uint8 axis) {
  switch (axis) {
  case SDL_CONTROLLER_AXIS_LEFTX:
    return TGamepadAxis::LeftX;
  case SDL_CONTROLLER_AXIS_LEFTY:
    return TGamepadAxis::LeftY;
  case SDL_CONTROLLER_AXIS_RIGHTX:
    return TGamepadAxis::RightX;
  case SDL_CONTROLLER_AXIS_RIGHTY:
    return TGamepadAxis::RightY;
  default:
    return std::nullopt; // the triggers
  }
}

std::optional<TGamepadButton> ButtonOf(Uint8 button) {
  switch (button) {
  case SDL_CONTROLLER_BUTTON_A:
    return TGamepadButton::A;
  case SDL_CONTROLLER_BUTTON_B:
    return TGamepadButton::B;
  case SDL_CONTROLLER_BUTTON_X:
    return TGamepadButton::X;
  case SDL_CONTROLLER_BUTTON_Y:
    return TGamepadButton::Y;
  case SDL_CONTROLLER_BUTTON_BACK:
    return TGamepadButton::Back;
  case SDL_CONTROLLER_BUTTON_START:
    return TGamepadButton::Start;
  case SDL_CONTROLLER_BUTTON_LEFTSTICK:
    return TGamepadButton::LeftStick;
  case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
    return TGamepadButton::RightStick;
  case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    return TGamepadButton::LeftShoulder;
  case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
    return TGamepadButton::RightShoulder;
  case SDL_CONTROLLER_BUTTON_DPAD_UP:
    return TGamepadButton::DpadUp;
  case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    return TGamepadButton::DpadDown;
  case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    return TGamepadButton::DpadLeft;
  case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    return TGamepadButton::DpadRight;
  default:
    return std::nullopt; // the guide button, paddles, touchpad
  }
}

// The enumerator's value is the bit's position, so values must stay below 32 to fit TPad::Held.
std::uint32_t Bit(TGamepadButton button) {
  return 1u << unsigned(button);
}

} // namespace

TSdlGamepads::TSdlGamepads() {
  // On failure started_ stays false, which makes HandleEvent ignore events and the destructor skip
  // a quit that would have no matching init.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  started_ = true;
  for (int index = 0; index < SDL_NumJoysticks(); ++index)
    Open(index);
}

TSdlGamepads::~TSdlGamepads() {
  if (!started_) return;
  // Controllers are closed while the subsystem still runs; quitting it first would leave these
  // handles dangling.
  for (const TPad& pad : pads_)
    SDL_GameControllerClose(pad.Controller);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void TSdlGamepads::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // SDL also announces with an ADDED event the controllers already opened at start.
  if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return; // unplugged between the event and now
  TPad pad;
  pad.Controller = controller;
  // Later events name a controller by this instance id, which stays the same while it is
  // connected, whereas device indices shift as others come and go.
  pad.Id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  pads_.push_back(pad);
}

std::optional<TGamepadButton> GamepadButtonOf(Uint8 button) {
  return ButtonOf(button);
}

// The pointer leads into pads_, so it holds only until the next push_back or erase.
TSdlGamepads::TPad* TSdlGamepads::Find(SDL_JoystickID id) {
  for (TPad& pad : pads_)
    if (pad.Id == id) return &pad;
  return nullptr;
}

void TSdlGamepads::HandleEvent(TWindowRoot& form, const SDL_Event& event, TInputRecorder* recorder) {
  if (!started_) return;
  switch (event.type) {
  case SDL_CONTROLLERDEVICEADDED:
    Open(event.cdevice.which); // a device index here
    break;
  case SDL_CONTROLLERDEVICEREMOVED:
    if (TPad* pad = Find(event.cdevice.which)) {
      // The copy keeps the handle, sticks and held buttons, since the erase shifts later pads into
      // this slot or ends the vector before it.
      TPad gone = *pad;
      pads_.erase(pads_.begin() + (pad - pads_.data()));
      SDL_GameControllerClose(gone.Controller);
      gone.Sticks.Rest(form);
      // Stops once no higher bit is left: with Held at binary 101, buttons 0 and 2 are released, 1
      // is skipped, and the loop ends at b = 3.
      for (unsigned b = 0; gone.Held >> b; ++b)
        if (gone.Held & (1u << b)) form.GamepadButtonUp(TGamepadButton(b));
    }
    break;
  case SDL_CONTROLLERAXISMOTION:
    if (TPad* pad = Find(event.caxis.which))
      if (const auto axis = AxisOf(event.caxis.axis)) {
        // SDL's range is -32768 to 32767, so full left gives about -1.00003 and is clamped to -1,
        // while 32767 gives exactly 1.
        const float reading = std::max(-1.0f, float(event.caxis.value) / 32767.0f);
        // The reading is recorded before Sticks handles it, because playback passes it through a
        // TGamepadSticks of its own.
        if (recorder) recorder->PadAxis(*axis, reading);
        pad->Sticks.Read(form, *axis, reading);
      }
    break;
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP:
    if (TPad* pad = Find(event.cbutton.which))
      if (const auto button = ButtonOf(event.cbutton.button)) {
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        // A press already held or a release of a button not held stops here, so the toggle below
        // always moves Held to the event's state.
        if (down == bool(pad->Held & Bit(*button))) break; // nothing new
        pad->Held ^= Bit(*button);
        if (recorder) recorder->PadButton(*button, down);
        if (down)
          form.GamepadButtonDown(*button);
        else
          form.GamepadButtonUp(*button);
      }
    break;
  default:
    break;
  }
}
