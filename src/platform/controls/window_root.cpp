// Pointer routing: the holder of the capture first, then an open drop-down list, then the front-most
// control under the pointer; the 3D view passes what reaches it on to its scene.
#include "platform/controls/window_root.h"

namespace {

TWindowItem* FrontMostAt(TWindowItem* control, float x, float y) {
  if (!control->Visible() || !control->Enabled()) return nullptr;
  const auto& children = control->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (TWindowItem* child = (*it)->AsControl())
      if (TWindowItem* hit = FrontMostAt(child, x, y)) return hit;
  if (control->HitTest && control->AbsoluteRect().Contains(x, y)) return control;
  return nullptr;
}

TWindowItem* FrontMostOverlay(TWindowItem* control) {
  if (!control->Visible() || !control->Enabled()) return nullptr;
  const auto& children = control->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (TWindowItem* child = (*it)->AsControl())
      if (TWindowItem* open = FrontMostOverlay(child)) return open;
  return control->OverlayOpen() ? control : nullptr;
}

} // namespace

TWindowItem* TWindowRoot::OpenOverlay() {
  const auto& children = Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (TWindowItem* child = (*it)->AsControl())
      if (TWindowItem* open = FrontMostOverlay(child)) return open;
  return nullptr;
}

TWindowItem* TWindowRoot::ControlAt(float x, float y) {
  if (TWindowItem* open = OpenOverlay(); open && open->OverlayRect().Contains(x, y)) return open;
  const auto& children = Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (TWindowItem* child = (*it)->AsControl())
      if (TWindowItem* hit = FrontMostAt(child, x, y)) return hit;
  return nullptr;
}

TCursor TWindowRoot::CursorAt(float x, float y) {
  TWindowItem* target = pressed_;
  if (!target) {
    // An open list takes the next press wherever it lands; outside it that press only closes it.
    if (TWindowItem* open = OpenOverlay()) return ControlAt(x, y) == open ? open->Cursor : TCursor::Default;
    target = ControlAt(x, y);
  }
  if (!target) return TCursor::Default;
  const TRect r = target->AbsoluteRect();
  return target->CursorAt(x - r.Left, y - r.Top);
}

void TWindowRoot::Resize(float clientWidth, float clientHeight, int outerWidth, int outerHeight) {
  if (clientWidth == Width() && clientHeight == Height() && outerWidth == OuterWidth &&
      outerHeight == OuterHeight)
    return;
  SetInnerSize(clientWidth, clientHeight);
  OuterWidth = outerWidth;
  OuterHeight = outerHeight;
  if (OnResize) RunHandler([&] { OnResize(this); });
}

void TWindowRoot::MouseDown(TPointerButton button, THeldInputs shift, float x, float y) {
  // The button that started the capture is no longer held: its release never reached us (it
  // happened while the window was away). End that press so this one is not swallowed by it.
  if (pressed_ && !(shift & ButtonFlag(pressedButton_))) CancelPress(x, y);
  if (!pressed_) {
    pressedButton_ = button;
    pressed_ = OpenOverlay(); // an open list sees every press first
    if (!pressed_) pressed_ = ControlAt(x, y);
  }
  TWindowItem* target = pressed_;
  if (!target) return;
  const TRect r = target->AbsoluteRect();
  RunHandler([&] { target->MouseDown(button, shift, x - r.Left, y - r.Top); });
}

void TWindowRoot::MouseMove(THeldInputs shift, float x, float y) {
  TWindowItem* target = pressed_;
  if (!target) target = OpenOverlay(); // so its hover follows the pointer, also off the list
  if (!target) target = ControlAt(x, y);
  if (!target) return;
  const TRect r = target->AbsoluteRect();
  RunHandler([&] { target->MouseMove(shift, x - r.Left, y - r.Top); });
}

void TWindowRoot::MouseUp(TPointerButton button, THeldInputs shift, float x, float y) {
  TWindowItem* target = pressed_;
  const unsigned held = shift & (HeldLeftButton | HeldRightButton | HeldMiddleButton);
  if (!held) pressed_ = nullptr; // the last button is up: the capture ends
  if (!target) return;
  const TRect r = target->AbsoluteRect();
  RunHandler([&] { target->MouseUp(button, shift, x - r.Left, y - r.Top); });
  if (button == TPointerButton::Left && ControlAt(x, y) == target) RunHandler([&] { target->Click(); });
}

void TWindowRoot::CancelPress(float x, float y) {
  TWindowItem* target = pressed_;
  if (!target) return;
  pressed_ = nullptr;
  const TRect r = target->AbsoluteRect();
  RunHandler([&] { target->PressCancelled(pressedButton_, 0, x - r.Left, y - r.Top); });
}
