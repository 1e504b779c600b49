// Layout and change notification of 2D controls.
#include "platform/controls/control.h"

void TWindowItem::Changed() {
  // A control not yet in a tree with a root has nothing to repaint, so its setters can be used
  // before it is attached.
  if (TTreeRoot* root = Root()) root->Invalidate();
}

void TWindowItem::ParentChanged() {
  // The whole parent is laid out, not just this control, because an aligned child's strip shifts
  // its siblings.
  if (TWindowItem* parent = ParentControl()) parent->PlaceChildren();
}

void TWindowItem::SetX(float x) {
  if (x == x_) return;
  x_ = x;
  Changed();
}

void TWindowItem::SetY(float y) {
  if (y == y_) return;
  y_ = y;
  Changed();
}

// Has no shortcut for equal values: the children are placed again on every call. The parent's
// layout is not run, so an aligned control keeps these bounds only until its parent next places
// its children.
void TWindowItem::SetBounds(float x, float y, float width, float height) {
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  PlaceChildren();
  Changed();
}

void TWindowItem::SetSize(float width, float height) {
  SetBounds(x_, y_, width, height);
}

void TWindowItem::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed();
}

void TWindowItem::SetOpacity(float opacity) {
  if (opacity == opacity_) return;
  opacity_ = opacity;
  Changed();
}

void TWindowItem::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
}

// Positions are relative, so the offsets of all ancestor controls are added up: a child at (10, 5)
// in a parent at (100, 50) starts at (110, 55).
TRect TWindowItem::AbsoluteRect() const {
  float left = x_, top = y_;
  for (TWindowItem* p = ParentControl(); p; p = p->ParentControl()) {
    left += p->x_;
    top += p->y_;
  }
  return {left, top, left + width_, top + height_};
}

// Opacities multiply up the tree: 0.5 inside a parent of 0.5 gives 0.25.
float TWindowItem::AbsoluteOpacity() const {
  float opacity = opacity_;
  for (TWindowItem* p = ParentControl(); p; p = p->ParentControl())
    opacity *= p->opacity_;
  return opacity;
}

// Strips are taken in child order, then Fill children get the rest. In 200 x 100, a Top child 20
// high followed by a Left child 50 wide, without margins, leaves Fill 150 x 80 at (50, 20). With
// Left first, it would get the full height instead. Fields are written directly, since the setters
// would ask for a repaint at each step.
void TWindowItem::PlaceChildren() {
  // The space left for aligned children, shrinking as top and bottom ones take their strips.
  float left = 0, top = 0, right = width_, bottom = height_;
  for (const auto& child : Children()) {
    TWindowItem* c = child->AsControl();
    // A hidden child takes no strip, and an unaligned one keeps its own position and size.
    if (!c || c->Align == TPlacement::None || !c->visible_) continue;
    const TMargins& m = c->Margins;
    switch (c->Align) {
    case TPlacement::Top:
      c->x_ = left + m.Left;
      c->y_ = top + m.Top;
      c->width_ = right - left - m.Left - m.Right;
      top += m.Top + c->height_ + m.Bottom;
      break;
    case TPlacement::Bottom:
      c->x_ = left + m.Left;
      // With bottom at 100, a height of 20 and margins of 5, the child lands at y 75 and the next
      // strip ends at 70.
      c->y_ = bottom - m.Bottom - c->height_;
      c->width_ = right - left - m.Left - m.Right;
      bottom -= m.Top + c->height_ + m.Bottom;
      break;
    case TPlacement::Left:
      c->x_ = left + m.Left;
      c->y_ = top + m.Top;
      c->height_ = bottom - top - m.Top - m.Bottom;
      left += m.Left + c->width_ + m.Right;
      break;
    case TPlacement::Right:
      c->x_ = right - m.Right - c->width_;
      c->y_ = top + m.Top;
      c->height_ = bottom - top - m.Top - m.Bottom;
      right -= m.Left + c->width_ + m.Right;
      break;
    case TPlacement::Fill:
      break; // takes what is left, below
    case TPlacement::None:
      break;
    }
  }
  for (const auto& child : Children()) {
    TWindowItem* c = child->AsControl();
    // Fill children take nothing from the space, so several share the same rectangle, and hidden
    // ones are sized too.
    if (!c || c->Align != TPlacement::Fill) continue;
    const TMargins& m = c->Margins;
    c->x_ = left + m.Left;
    c->y_ = top + m.Top;
    c->width_ = right - left - m.Left - m.Right;
    c->height_ = bottom - top - m.Top - m.Bottom;
  }
  // Runs last because a child's own layout needs its final size; unaligned children are visited as
  // well.
  for (const auto& child : Children())
    if (TWindowItem* c = child->AsControl()) c->PlaceChildren();
}

// The accessors capture this, so the returned property must not be used after the control is gone.
TFloatProperty TWindowItem::FindFloatProperty(std::string_view path) {
  if (path == "Position.X") return {[this] { return x_; }, [this](float v) { SetX(v); }};
  if (path == "Position.Y") return {[this] { return y_; }, [this](float v) { SetY(v); }};
  if (path == "Opacity") return {[this] { return opacity_; }, [this](float v) { SetOpacity(v); }};
  if (path == "RotationCenter.Y")
    return {[this] { return RotationCenterY; },
            [this](float v) {
              RotationCenterY = v;
              RotationCenterChanged();
            }};
  // An unknown path gives a property without accessors.
  return {};
}

void TLabel::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}
