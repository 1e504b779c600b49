// The option controls' state: track bar, drop-down list and check box. Values live here, where the
// game reads them; drawing and mouse handling are the renderer's and the window's.
#pragma once

#include "platform/controls/control.h"

#include <string>
#include <vector>

class TTrackBar : public TControl {
public:
  float Min() const { return min_; }
  float Max() const { return max_; }
  float Value() const { return value_; }
  void SetRange(float min, float max);
  void SetValue(float value); // kept within [Min, Max]

private:
  float min_ = 0, max_ = 10, value_ = 0;
};

class TComboBox : public TControl {
public:
  std::vector<std::string> Items;
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index); // -1 for none; out-of-range indexes are ignored
  std::string SelectedText() const;
  // The list is open, drawn over everything below the box.
  bool DroppedDown = false;

private:
  int itemIndex_ = -1;
};

class TCheckBox : public TControl {
public:
  std::string Text;
  bool IsChecked() const { return checked_; }
  void SetIsChecked(bool checked); // OnChange fires when the state changes, by a click or by code
  TNotifyEvent OnChange;

private:
  bool checked_ = false;
};
