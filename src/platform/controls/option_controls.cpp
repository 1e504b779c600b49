// Value rules of the option controls.
#include "platform/controls/option_controls.h"

#include <algorithm>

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

void TComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= int(Items.size()) || index == itemIndex_) return;
  itemIndex_ = index;
  Changed();
}

std::string TComboBox::SelectedText() const {
  return itemIndex_ >= 0 && itemIndex_ < int(Items.size()) ? Items[itemIndex_] : std::string();
}

void TCheckBox::SetIsChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed();
  if (OnChange) OnChange(this);
}
