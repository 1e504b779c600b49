// The window's events other than the pointer's: each goes to the form's own handler, its error to
// the error box.
#include "platform/controls/form.h"

void TForm::KeyDown(char32_t key) {
  if (OnKeyDown) RunHandler([&] { OnKeyDown(this, key); });
}

void TForm::WindowStateChanged(TWindowEvent event) {
  if (OnWindowEvent) RunHandler([&] { OnWindowEvent(this, event); });
}
