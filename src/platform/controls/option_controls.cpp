// Value rules, part geometry and mouse handling of the option controls.
#include "platform/controls/option_controls.h"

#include "platform/controls/window_root.h"

#include <algorithm>

namespace {

// Shown and enabled, with every ancestor: the window routes the moves of a press to its control
// even after the control, or the panel it sits on, was disabled or hidden by a handler.
bool TakesInput(const TWindowItem& control) {
  for (const TWindowItem* c = &control; c; c = c->ParentControl())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

} // namespace

// --- TTrackBar ------------------------------------------------------------------------------------

void TTrackBar::SetRange(float min, float max) {
  min_ = min;
  max_ = std::max(min, max);
  SetValue(value_);
}

void TTrackBar::SetValue(float value) {
  // NaN stays out: a value that compares with nothing is treated as the minimum.
  const float kept = !(value >= min_) ? min_ : (value > max_ ? max_ : value);
  if (kept == value_) return;
  value_ = kept;
  Changed();
}

TRect TTrackBar::TrackRect() const {
  const float half = ThumbWidth / 2;
  const float top = (Height() - TrackThickness) / 2;
  return {half, top, std::max(half, Width() - half), top + TrackThickness};
}

float TTrackBar::ThumbCentreX() const {
  const TRect track = TrackRect();
  if (!(max_ > min_)) return track.Left;
  return float(track.Left + double(track.Width()) * (double(value_) - min_) / (double(max_) - min_));
}

TRect TTrackBar::ThumbRect() const {
  const float centre = ThumbCentreX();
  return {centre - ThumbWidth / 2, 0, centre + ThumbWidth / 2, Height()};
}

float TTrackBar::ValueAt(float x) const {
  const TRect track = TrackRect();
  if (!(x > track.Left) || !(track.Width() > 0)) return min_;
  if (x >= track.Right) return max_; // exactly Max, whatever the rounding of the range
  return float(min_ + (double(max_) - min_) * (double(x) - track.Left) / track.Width());
}

void TTrackBar::MouseDown(TPointerButton button, THeldInputs, float x, float y) {
  if (button != TPointerButton::Left || !TakesInput(*this)) return;
  if (ThumbRect().Contains(x, y)) {
    grabOffset_ = x - ThumbCentreX(); // the thumb does not jump under the pointer
  } else {
    grabOffset_ = 0;
    SetValue(ValueAt(x));
  }
  tracking_ = true;
  Changed();
}

void TTrackBar::MouseMove(THeldInputs shift, float x, float) {
  if (!tracking_) return;
  // A release we never saw, or a handler that disabled us, ends the drag.
  if (!(shift & HeldLeftButton) || !TakesInput(*this)) return StopTracking();
  SetValue(ValueAt(x - grabOffset_));
}

void TTrackBar::MouseUp(TPointerButton button, THeldInputs, float, float) {
  if (button == TPointerButton::Left) StopTracking();
}

void TTrackBar::StopTracking() {
  if (!tracking_) return;
  tracking_ = false;
  Changed();
}

// --- TComboBox ------------------------------------------------------------------------------------

void TComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= int(Items.size()) || index == itemIndex_) return;
  itemIndex_ = index;
  Changed();
}

std::string TComboBox::SelectedText() const {
  return itemIndex_ >= 0 && itemIndex_ < int(Items.size()) ? Items[std::size_t(itemIndex_)] : std::string();
}

void TComboBox::SetDroppedDown(bool dropped) {
  if (dropped == DroppedDown) return;
  DroppedDown = dropped;
  hoverIndex_ = -1;
  pressedItem_ = -1;
  Changed();
}

TRect TComboBox::DropDownRect() const {
  const TRect box = AbsoluteRect();
  const float height = ItemHeight() * float(Items.size());
  const TWindowRoot* form = Form();
  if (form && box.Bottom + height > form->InnerHeight() && box.Top - height >= 0)
    return {box.Left, box.Top - height, box.Right, box.Top};
  return {box.Left, box.Bottom, box.Right, box.Bottom + height};
}

TRect TComboBox::ItemRect(int index) const {
  const TRect list = DropDownRect();
  const float top = list.Top + ItemHeight() * float(index);
  return {list.Left, top, list.Right, top + ItemHeight()};
}

int TComboBox::ItemAt(float x, float y) const {
  const TRect list = DropDownRect();
  if (!list.Contains(x, y) || !(ItemHeight() > 0)) return -1;
  return std::min(int((y - list.Top) / ItemHeight()), int(Items.size()) - 1);
}

void TComboBox::MouseDown(TPointerButton button, THeldInputs, float x, float y) {
  if (!DroppedDown) {
    swallowClick_ = false; // a press on the closed box: its click opens the list
    return;
  }
  const TRect box = AbsoluteRect();
  const float cx = box.Left + x, cy = box.Top + y;
  if (const int item = ItemAt(cx, cy); item >= 0) {
    if (button != TPointerButton::Left) return;
    pressedItem_ = item;
    swallowClick_ = true;
  } else if (box.Contains(cx, cy)) {
    if (button == TPointerButton::Left) swallowClick_ = false; // its click closes the list
  } else {
    // Outside: the press only closes the list, it reaches nothing below.
    SetDroppedDown(false);
    swallowClick_ = true;
  }
}

void TComboBox::MouseMove(THeldInputs, float x, float y) {
  if (!DroppedDown) return;
  const TRect box = AbsoluteRect();
  const int hover = ItemAt(box.Left + x, box.Top + y);
  if (hover == hoverIndex_) return;
  hoverIndex_ = hover;
  Changed();
}

void TComboBox::MouseUp(TPointerButton button, THeldInputs, float x, float y) {
  if (button != TPointerButton::Left || !DroppedDown || pressedItem_ < 0) return;
  pressedItem_ = -1;
  const TRect box = AbsoluteRect();
  // The item under the release wins, as when the pointer slides along the list with the button held.
  if (const int item = ItemAt(box.Left + x, box.Top + y); item >= 0) {
    SetItemIndex(item);
    SetDroppedDown(false);
  }
}

void TComboBox::Click() {
  if (swallowClick_) {
    swallowClick_ = false;
    return;
  }
  SetDroppedDown(!DroppedDown && !Items.empty());
  TWindowItem::Click();
}

// --- TCheckBox ------------------------------------------------------------------------------------

void TCheckBox::SetIsChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed();
  if (OnChange) OnChange(this);
}

TRect TCheckBox::BoxRect() const {
  const float side = std::min(BoxSize, Height());
  const float top = (Height() - side) / 2;
  return {0, top, side, top + side};
}

TRect TCheckBox::TextRect() const {
  const float left = std::min(BoxRect().Right + TextGap, Width());
  return {left, 0, Width(), Height()};
}

void TCheckBox::Click() {
  SetIsChecked(!checked_);
  TWindowItem::Click();
}
