// Pointer routing: the holder of the capture first, then the front-most control under the pointer;
// the 3D view passes what reaches it on to its scene.
#include "platform/controls/form.h"

#include "platform/scene/viewport3d.h"

namespace {

TControl* FrontMostAt(TControl* control, float x, float y) {
  if (!control->Visible() || !control->Enabled()) return nullptr;
  const auto& children = control->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto* child = dynamic_cast<TControl*>(it->get()))
      if (TControl* hit = FrontMostAt(child, x, y)) return hit;
  if (control->HitTest && control->AbsoluteRect().Contains(x, y)) return control;
  return nullptr;
}

} // namespace

TControl* TForm::ControlAt(float x, float y) {
  const auto& children = Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto* child = dynamic_cast<TControl*>(it->get()))
      if (TControl* hit = FrontMostAt(child, x, y)) return hit;
  return nullptr;
}

void TForm::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    application_.ShowException(e);
  }
}

void TForm::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
  if (!pressed_) pressed_ = ControlAt(x, y);
  TControl* target = pressed_;
  if (!target) return;
  const TRectF r = target->AbsoluteRect();
  Guard([&] { target->MouseDown(button, shift, x - r.Left, y - r.Top); });
}

void TForm::MouseMove(TShiftState shift, float x, float y) {
  TControl* target = pressed_ ? pressed_ : ControlAt(x, y);
  if (!target) return;
  const TRectF r = target->AbsoluteRect();
  Guard([&] { target->MouseMove(shift, x - r.Left, y - r.Top); });
}

void TForm::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
  TControl* target = pressed_;
  const unsigned held = shift & (ssLeft | ssRight | ssMiddle);
  if (!held) pressed_ = nullptr; // the last button is up: the capture ends
  if (!target) return;
  const TRectF r = target->AbsoluteRect();
  Guard([&] { target->MouseUp(button, shift, x - r.Left, y - r.Top); });
  if (button == TMouseButton::Left && ControlAt(x, y) == target) Guard([&] { target->Click(); });
}
