// Pointer routing: the holder of the capture first, then an open drop-down list, then the front-most
// control under the pointer; the 3D view passes what reaches it on to its scene.
#include "platform/controls/form.h"

#include "platform/controls/option_controls.h"
#include "platform/scene/viewport3d.h"

namespace {

// Later children lie in front, so the search runs backwards and tries a control's children before
// the control itself. A hidden or disabled control rules out its whole subtree. HitTest and the
// rectangle apply to the control alone, so a child can be hit outside its parent or inside one
// that ignores the pointer.
TControl* FrontMostAt(TControl* control, float x, float y) {
  if (!control->Visible() || !control->Enabled()) return nullptr;
  const auto& children = control->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (TControl* child = (*it)->AsControl())
      if (TControl* hit = FrontMostAt(child, x, y)) return hit;
  if (control->HitTest && control->AbsoluteRect().Contains(x, y)) return control;
  return nullptr;
}

// A list whose box or any ancestor below the form is hidden or disabled is not found, even while
// its DroppedDown is still true.
TComboBox* FrontMostDroppedDown(TControl* control) {
  if (!control->Visible() || !control->Enabled()) return nullptr;
  const auto& children = control->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (TControl* child = (*it)->AsControl())
      if (TComboBox* open = FrontMostDroppedDown(child)) return open;
  auto* combo = dynamic_cast<TComboBox*>(control);
  return combo && combo->DroppedDown ? combo : nullptr;
}

} // namespace

TComboBox* TForm::DroppedDownCombo() {
  const auto& children = Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (TControl* child = (*it)->AsControl())
      if (TComboBox* open = FrontMostDroppedDown(child)) return open;
  return nullptr;
}

TControl* TForm::ControlAt(float x, float y) {
  // The list lies outside its box's own rectangle, so the search below would miss it. A point off
  // the list goes through that normal search, which can still return the combo by its box.
  if (TComboBox* open = DroppedDownCombo(); open && open->DropDownRect().Contains(x, y)) return open;
  const auto& children = Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (TControl* child = (*it)->AsControl())
      if (TControl* hit = FrontMostAt(child, x, y)) return hit;
  return nullptr;
}

TCursor TForm::CursorAt(float x, float y) {
  TControl* target = pressed_;
  if (!target) {
    // An open list takes the next press wherever it lands; outside it that press only closes it.
    if (TComboBox* open = DroppedDownCombo())
      return ControlAt(x, y) == open ? open->Cursor : TCursor::Default;
    target = ControlAt(x, y);
  }
  if (!target) return TCursor::Default;
  if (auto* view = dynamic_cast<TViewport3D*>(target)) {
    if (const TObject3D* captured = view->Captured()) return captured->Cursor;
    // ObjectAt gets view-relative pixels: with the view's Left at 100, a pointer at x 130 is
    // passed as 30.
    const TRect r = view->AbsoluteRect();
    if (const TObject3D* object = view->ObjectAt(x - r.Left, y - r.Top).Object) return object->Cursor;
  }
  return target->Cursor;
}

void TForm::Resize(float clientWidth, float clientHeight, int outerWidth, int outerHeight) {
  if (clientWidth == Width() && clientHeight == Height() && outerWidth == OuterWidth &&
      outerHeight == OuterHeight)
    return;
  // All sizes are stored before OnResize runs, so its handler reads the new ones.
  SetClientSize(clientWidth, clientHeight);
  OuterWidth = outerWidth;
  OuterHeight = outerHeight;
  if (OnResize) Guard([&] { OnResize(this); });
}

void TForm::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    // A std::exception ends here and the caller carries on, so MouseUp can still go on to Click
    // after a failed handler. Other exception types pass through.
    application_.ShowException(e);
  }
}

void TForm::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
  // A second button pressed during a hold goes to the same control and leaves pressedButton_ at
  // the first.
  if (!pressed_) {
    pressedButton_ = button;
    pressed_ = DroppedDownCombo(); // an open list sees every press first
    if (!pressed_) pressed_ = ControlAt(x, y);
  }
  TControl* target = pressed_;
  if (!target) return;
  const TRect r = target->AbsoluteRect();
  Guard([&] { target->MouseDown(button, shift, x - r.Left, y - r.Top); });
}

void TForm::MouseMove(TShiftState shift, float x, float y) {
  TControl* target = pressed_;
  if (!target) target = DroppedDownCombo(); // so its hover follows the pointer, also off the list
  if (!target) target = ControlAt(x, y);
  if (!target) return;
  // During a capture the local point may lie outside the control: Left 100 and x 90 give -10.
  const TRect r = target->AbsoluteRect();
  Guard([&] { target->MouseMove(shift, x - r.Left, y - r.Top); });
}

void TForm::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
  TControl* target = pressed_;
  const unsigned held = shift & (ssLeft | ssRight | ssMiddle);
  // Cleared before the handlers run, so Pressing() is already false inside them after the last
  // release; target keeps the control for the calls below.
  if (!held) pressed_ = nullptr; // the last button is up: the capture ends
  if (!target) return;
  const TRect r = target->AbsoluteRect();
  Guard([&] { target->MouseUp(button, shift, x - r.Left, y - r.Top); });
  // The hit test runs after the control's MouseUp, so a control hidden or disabled by that handler
  // gets no click.
  if (button == TMouseButton::Left && ControlAt(x, y) == target) Guard([&] { target->Click(); });
}

void TForm::CancelPress(float x, float y) {
  TControl* target = pressed_;
  if (!target) return;
  // With the capture gone first, a late release finds no target and cannot click.
  pressed_ = nullptr;
  const TRect r = target->AbsoluteRect();
  Guard([&] { target->PressCancelled(pressedButton_, 0, x - r.Left, y - r.Top); });
}
