// The option controls: track bar, drop-down list and check box. Values live here, where the game
// reads them, together with the mouse handling and the geometry of their parts, so that the renderer
// draws each part exactly where the pointer hits it. No drawing here.
#pragma once

#include "platform/controls/control.h"

#include <string>
#include <vector>

// A horizontal, continuous track bar. Geometry, in the control's own pixels:
// - the thumb is ThumbWidth wide and as high as the control; its centre runs along TrackRect(),
//   from TrackRect().Left (Min) to TrackRect().Right (Max), linearly, so that the thumb stays inside
//   the control at both ends;
// - TrackRect() is the groove: ThumbWidth / 2 in from each side, TrackThickness high, centred
//   vertically.
// A left press on the thumb drags it, keeping the point where it was grabbed under the pointer; a left
// press elsewhere on the control moves the thumb's centre there and drags from there. The drag
// follows the pointer outside the control until the left button is released.
class TTrackBar : public TWindowItem {
public:
  TControlKind Kind() const override { return TControlKind::TrackBar; }
  static constexpr float ThumbWidth = 12;
  static constexpr float TrackThickness = 4;

  float Min() const { return min_; }
  float Max() const { return max_; }
  float Value() const { return value_; }
  void SetRange(float min, float max);
  void SetValue(float value); // kept within [Min, Max]

  TRect TrackRect() const;
  float ThumbCentreX() const;   // where Value sits on the track
  TRect ThumbRect() const;      // the thumb's hit zone, the whole height of the control
  float ValueAt(float x) const; // the value whose thumb centre is at x, kept within [Min, Max]
  bool IsTracking() const { return tracking_; } // the thumb is being dragged

  void MouseDown(TPointerButton button, THeldInputs shift, float x, float y) override;
  void MouseMove(THeldInputs shift, float x, float y) override;
  void MouseUp(TPointerButton button, THeldInputs shift, float x, float y) override;

private:
  void StopTracking();

  float min_ = 0, max_ = 10, value_ = 0;
  bool tracking_ = false;
  float grabOffset_ = 0; // pointer x minus thumb centre at the press
};

// A drop-down list. A left click on the box opens or closes the list. The open list lies just below
// the box (or just above it when it would run past the window's bottom edge and fits above), as wide
// as the box, one item per row of the box's height, over everything else. While it is open the window
// gives it every press and every move: a click on an item selects that item and closes the list; a
// press anywhere outside the list and the box closes the list and goes no further.
// Geometry, in client pixels: DropDownRect(), ItemRect(i), ItemAt(x, y).
class TComboBox : public TWindowItem {
public:
  TControlKind Kind() const override { return TControlKind::ComboBox; }
  std::vector<std::string> Items;
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index); // -1 for none; out-of-range indexes are ignored
  std::string SelectedText() const;
  // The list is open, drawn over everything.
  bool DroppedDown = false;
  void SetDroppedDown(bool dropped); // opens or closes the list, with a repaint

  float ItemHeight() const { return Height(); }
  // Where the list lies when open, whether or not it is open now.
  TRect DropDownRect() const;
  TRect ItemRect(int index) const;
  int ItemAt(float x, float y) const;            // the item whose row holds the point, or -1
  int HoverIndex() const { return hoverIndex_; } // the item under the pointer while open, or -1

  void MouseDown(TPointerButton button, THeldInputs shift, float x, float y) override;
  void MouseMove(THeldInputs shift, float x, float y) override;
  void MouseUp(TPointerButton button, THeldInputs shift, float x, float y) override;
  void PressCancelled(TPointerButton, THeldInputs, float, float) override { pressedItem_ = -1; }
  bool OverlayOpen() const override { return DroppedDown; }
  TRect OverlayRect() const override { return DropDownRect(); }
  void Click() override;

private:
  int itemIndex_ = -1;
  int hoverIndex_ = -1;
  int pressedItem_ = -1;      // the item the last left press landed on, while open
  bool swallowClick_ = false; // the press closed the list or chose an item: its click toggles nothing
};

// A check box. A left click anywhere on it, box or text, toggles it. The box is a square at the left,
// centred vertically; the text starts BoxSize + TextGap from the left. In the control's own pixels.
class TCheckBox : public TWindowItem {
public:
  TControlKind Kind() const override { return TControlKind::CheckBox; }
  static constexpr float BoxSize = 16;
  static constexpr float TextGap = 5;

  std::string Text;
  bool IsChecked() const { return checked_; }
  void SetIsChecked(bool checked); // OnChange fires when the state changes, by a click or by code
  THandler OnChange;

  TRect BoxRect() const;
  TRect TextRect() const;

  void Click() override;

private:
  bool checked_ = false;
};
