// The window's events other than the pointer's: each goes to the form's own handler, its error to
// the error box.
#include "platform/controls/window_root.h"

void TWindowRoot::KeyDown(char32_t key) {
  if (OnKeyDown) RunHandler([&] { OnKeyDown(this, key); });
}

void TWindowRoot::WindowStateChanged(TWindowEvent event) {
  if (OnWindowEvent) RunHandler([&] { OnWindowEvent(this, event); });
}

void TWindowRoot::KeyDown(const TKeyEvent& key) {
  if (OnKeyPressed) RunHandler([&] { OnKeyPressed(this, key); });
}

void TWindowRoot::KeyUp(const TKeyEvent& key) {
  if (OnKeyReleased) RunHandler([&] { OnKeyReleased(this, key); });
}

void TWindowRoot::GamepadAxis(TGamepadAxis axis, float value) {
  if (OnGamepadAxis) RunHandler([&] { OnGamepadAxis(this, axis, value); });
}

void TWindowRoot::GamepadButtonDown(TGamepadButton button) {
  if (OnGamepadButtonDown) RunHandler([&] { OnGamepadButtonDown(this, button); });
}

void TWindowRoot::GamepadButtonUp(TGamepadButton button) {
  if (OnGamepadButtonUp) RunHandler([&] { OnGamepadButtonUp(this, button); });
}
