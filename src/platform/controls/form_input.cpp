// The window's events other than the pointer's: each goes to the form's own handler, its error to
// the error box.
#include "platform/controls/form.h"

void TForm::KeyDown(char32_t key) {
  if (OnKeyDown) RunHandler([&] { OnKeyDown(this, key); });
}

void TForm::WindowStateChanged(TWindowEvent event) {
  if (OnWindowEvent) RunHandler([&] { OnWindowEvent(this, event); });
}

void TForm::KeyDown(const TKeyEvent& key) {
  if (OnKeyPressed) RunHandler([&] { OnKeyPressed(this, key); });
}

void TForm::KeyUp(const TKeyEvent& key) {
  if (OnKeyReleased) RunHandler([&] { OnKeyReleased(this, key); });
}

void TForm::GamepadAxis(TGamepadAxis axis, float value) {
  if (OnGamepadAxis) RunHandler([&] { OnGamepadAxis(this, axis, value); });
}

void TForm::GamepadButtonDown(TGamepadButton button) {
  if (OnGamepadButtonDown) RunHandler([&] { OnGamepadButtonDown(this, button); });
}

void TForm::GamepadButtonUp(TGamepadButton button) {
  if (OnGamepadButtonUp) RunHandler([&] { OnGamepadButtonUp(this, button); });
}
