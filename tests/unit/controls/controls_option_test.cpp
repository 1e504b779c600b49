// The option controls under the mouse: track bar drags, check box clicks, the drop-down list that
// lies over everything and takes every press while open, and the pointer's shape. Small forms on a
// headless host for each rule, and the real game window with its options panel on screen.
#include "platform/controls/window_root.h"
#include "platform/controls/option_controls.h"
#include "platform/application/headless_host.h"
#include "game/principale.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Presses, moves and releases as the window system reports them: the held buttons ride along in
// the set of held inputs of every event.
struct TMouse {
  TWindowRoot& Form;
  THeldInputs Held = 0;

  void Down(float x, float y, TPointerButton b = TPointerButton::Left) {
    Held |= ButtonFlag(b);
    Form.MouseDown(b, Held, x, y);
  }
  void Move(float x, float y) { Form.MouseMove(Held, x, y); }
  void Up(float x, float y, TPointerButton b = TPointerButton::Left) {
    Held &= ~ButtonFlag(b);
    Form.MouseUp(b, Held, x, y);
  }
  void Click(float x, float y, TPointerButton b = TPointerButton::Left) {
    Down(x, y, b);
    Up(x, y, b);
  }
  void Click(const TRect& r) { Click((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }
  // The window lost the pointer with the buttons held: the host ends the press for them.
  void Cancel(float x, float y) {
    Held = 0;
    Form.CancelPress(x, y);
  }
};

float CentreX(const TRect& r) {
  return (r.Left + r.Right) / 2;
}
float CentreY(const TRect& r) {
  return (r.Top + r.Bottom) / 2;
}

// A 400 x 300 window with a background that takes presses, as the panel's background does.
struct TSmallForm {
  THeadlessHost Host{"/nonexistent-rondelo-folder/", 1};
  TWindowRoot Form{Host.Application().Clock, Host.Application()};
  TMouse Mouse{Form};
  TRectangle* Background = nullptr;
  int BackgroundClicks = 0;

  TSmallForm() {
    Form.SetInnerSize(400, 300);
    Background = Form.Add<TRectangle>("Background");
    Background->Align = TPlacement::Fill;
    Background->OnClick = [this](TNode*) { ++BackgroundClicks; };
    Form.PlaceChildren();
  }
  template <class T> T* Add(float x, float y, float w, float h) {
    T* c = Background->Add<T>("c");
    c->SetBounds(x, y, w, h);
    return c;
  }
};

// --- Track bar ------------------------------------------------------------------------------------

// 112 wide, so the thumb's centre runs over the 100 pixels from x 6 to 106.
struct TTrackBarForm : TSmallForm {
  TTrackBar* Bar = Add<TTrackBar>(20, 30, 112, 20);
  TTrackBarForm() {
    Bar->SetRange(1, 3);
    Bar->SetValue(1);
  }
  float ClientX(float local) const { return 20 + local; }
};

TEST(ControlTrackBar, ThumbStaysInsideTheBarAndMapsLinearlyOntoTheRange) {
  TTrackBarForm f;
  TTrackBar& bar = *f.Bar;
  const TRect track = bar.TrackRect();
  EXPECT_FLOAT_EQ(track.Left, TTrackBar::ThumbWidth / 2);
  EXPECT_FLOAT_EQ(track.Right, bar.Width() - TTrackBar::ThumbWidth / 2);

  bar.SetValue(bar.Min());
  EXPECT_FLOAT_EQ(bar.ThumbRect().Left, 0);
  bar.SetValue(bar.Max());
  EXPECT_FLOAT_EQ(bar.ThumbRect().Right, bar.Width());

  const struct {
    float x, value;
  } points[] = {{-40, 1}, {6, 1}, {31, 1.5f}, {56, 2}, {81, 2.5f}, {106, 3}, {500, 3}};
  for (const auto& p : points) {
    EXPECT_FLOAT_EQ(bar.ValueAt(p.x), p.value) << p.x;
    if (p.x < 6 || p.x > 106) continue;
    bar.SetValue(p.value);
    EXPECT_NEAR(bar.ThumbCentreX(), p.x, 1e-4) << p.value; // drawn where it is hit
  }
}

TEST(ControlTrackBar, PressOnTheTrackMovesTheValueThereAndDragsFromThere) {
  TTrackBarForm f;
  f.Mouse.Down(f.ClientX(81), 40);
  EXPECT_FLOAT_EQ(f.Bar->Value(), 2.5f);
  EXPECT_TRUE(f.Bar->IsTracking());
  f.Mouse.Move(f.ClientX(31), 40);
  EXPECT_FLOAT_EQ(f.Bar->Value(), 1.5f);
  // Far off the bar, on both sides and below it: the value follows, held at the ends.
  f.Mouse.Move(-200, 290);
  EXPECT_FLOAT_EQ(f.Bar->Value(), 1);
  f.Mouse.Move(390, 5);
  EXPECT_FLOAT_EQ(f.Bar->Value(), 3);
  f.Mouse.Move(f.ClientX(56), 200);
  EXPECT_FLOAT_EQ(f.Bar->Value(), 2);
  f.Mouse.Up(f.ClientX(56), 200);
  EXPECT_FALSE(f.Bar->IsTracking());
  // Released: moves over the bar no longer drag it, and the release off the bar clicked nothing.
  f.Mouse.Move(f.ClientX(100), 40);
  EXPECT_FLOAT_EQ(f.Bar->Value(), 2);
  EXPECT_EQ(f.BackgroundClicks, 0);
}

TEST(ControlTrackBar, GrabbingTheThumbOffCentreDoesNotMakeItJump) {
  TTrackBarForm f;
  f.Bar->SetValue(2); // thumb centre at 56
  f.Mouse.Down(f.ClientX(60), 40);
  EXPECT_FLOAT_EQ(f.Bar->Value(), 2);
  f.Mouse.Move(f.ClientX(70), 40); // the centre follows to 66
  EXPECT_FLOAT_EQ(f.Bar->Value(), 2.2f);
  f.Mouse.Up(f.ClientX(70), 40);
}

TEST(ControlTrackBar, OnlyADragOfTheLeftButtonMovesTheValue) {
  // The right button neither sets nor drags.
  {
    TTrackBarForm f;
    f.Mouse.Down(f.ClientX(81), 40, TPointerButton::Right);
    f.Mouse.Move(f.ClientX(90), 40);
    f.Mouse.Up(f.ClientX(90), 40, TPointerButton::Right);
    EXPECT_FLOAT_EQ(f.Bar->Value(), 1);
  }
  // A move that reports the left button up ends the drag, as a release we never saw would.
  {
    TTrackBarForm f;
    f.Mouse.Down(f.ClientX(56), 40);
    f.Form.MouseMove(0, f.ClientX(100), 40);
    f.Mouse.Move(f.ClientX(100), 40);
    EXPECT_FLOAT_EQ(f.Bar->Value(), 2);
    EXPECT_FALSE(f.Bar->IsTracking());
  }
}

TEST(ControlTrackBar, ADisabledBarTakesNoInputAndDisablingEndsADrag) {
  {
    TTrackBarForm f;
    f.Bar->SetEnabled(false);
    f.Mouse.Down(f.ClientX(81), 40);
    f.Mouse.Move(f.ClientX(100), 40);
    f.Mouse.Up(f.ClientX(100), 40);
    EXPECT_FLOAT_EQ(f.Bar->Value(), 1);
  }
  // Disabled in the middle of a drag, by the bar itself or by its parent: the drag is over for good.
  for (bool parent : {false, true}) {
    TTrackBarForm f;
    TWindowItem& switched = parent ? static_cast<TWindowItem&>(*f.Background) : *f.Bar;
    f.Mouse.Down(f.ClientX(56), 40);
    switched.SetEnabled(false);
    f.Mouse.Move(f.ClientX(100), 40);
    switched.SetEnabled(true);
    f.Mouse.Move(f.ClientX(106), 40);
    f.Mouse.Up(f.ClientX(106), 40);
    EXPECT_FLOAT_EQ(f.Bar->Value(), 2) << parent;
  }
}

// --- Check box ------------------------------------------------------------------------------------

struct TCheckBoxForm : TSmallForm {
  TCheckBox* Box = Add<TCheckBox>(50, 40, 120, 19);
  int Changes = 0;
  TCheckBoxForm() {
    Box->Text = "Activer";
    Box->OnChange = [this](TNode*) { ++Changes; };
  }
};

TEST(ControlCheckBox, AClickAnywhereOnBoxOrTextToggles) {
  TCheckBoxForm f;
  const TRect r = f.Box->AbsoluteRect();
  const float points[] = {r.Left + CentreX(f.Box->BoxRect()), r.Left + CentreX(f.Box->TextRect()),
                          r.Right - 1};
  bool expected = false;
  for (float x : points) {
    f.Mouse.Click(x, CentreY(r));
    expected = !expected;
    EXPECT_EQ(f.Box->IsChecked(), expected) << x;
  }
  EXPECT_EQ(f.Changes, 3);
  EXPECT_EQ(f.BackgroundClicks, 0);
}

TEST(ControlCheckBox, WhatIsNotAClickLeavesItAlone) {
  const struct {
    const char* what;
    float downX, upX;
    TPointerButton button;
    bool enabled;
  } cases[] = {
      {"released off it", 60, 300, TPointerButton::Left, true},
      {"pressed off it, released on it", 300, 60, TPointerButton::Left, true},
      {"right button", 60, 60, TPointerButton::Right, true},
      {"disabled", 60, 60, TPointerButton::Left, false},
  };
  for (const auto& c : cases) {
    TCheckBoxForm f;
    f.Box->SetEnabled(c.enabled);
    f.Mouse.Down(c.downX, 50, c.button);
    f.Mouse.Up(c.upX, 50, c.button);
    EXPECT_FALSE(f.Box->IsChecked()) << c.what;
    EXPECT_EQ(f.Changes, 0) << c.what;
  }
}

TEST(ControlCheckBox, AChangeHandlerThatThrowsIsReportedAndTheWindowGoesOn) {
  TCheckBoxForm f;
  f.Box->OnChange = [](TNode*) { throw std::runtime_error("Capteur indisponible"); };
  f.Mouse.Click(f.Box->AbsoluteRect());
  ASSERT_EQ(f.Host.Errors().size(), 1u);
  EXPECT_EQ(f.Host.Errors()[0], "Capteur indisponible.");
  EXPECT_TRUE(f.Box->IsChecked()); // the state changed before the handler ran
  // The press was released with the rest: the next click is a click on what lies there.
  f.Mouse.Click(300, 200);
  EXPECT_EQ(f.BackgroundClicks, 1);
}

// --- Drop-down list -------------------------------------------------------------------------------

// The list opens over a button that lies below the box.
struct TComboForm : TSmallForm {
  TComboBox* Combo = Add<TComboBox>(100, 50, 160, 30);
  TImage* Below = Add<TImage>(100, 90, 160, 150);
  int BelowClicks = 0, BelowPresses = 0;
  TComboForm() {
    Combo->Items = {"Aucun", "2X", "4X"};
    Combo->SetItemIndex(0);
    Below->OnClick = [this](TNode*) { ++BelowClicks; };
    // The button moved to the front: only the open list may cover it.
    Background->AdoptChild(Background->ReleaseChild(Below));
    Form.PlaceChildren();
  }
  TRect Item(int i) const { return Combo->ItemRect(i); }
};

TEST(ControlComboBox, TheListLiesJustBelowTheBoxOneBoxHeightPerItem) {
  TComboForm f;
  const TRect box = f.Combo->AbsoluteRect();
  const TRect list = f.Combo->DropDownRect();
  EXPECT_FLOAT_EQ(list.Top, box.Bottom);
  EXPECT_FLOAT_EQ(list.Left, box.Left);
  EXPECT_FLOAT_EQ(list.Right, box.Right);
  EXPECT_FLOAT_EQ(list.Height(), 3 * box.Height());
  for (int i = 0; i < 3; ++i) {
    const TRect item = f.Item(i);
    EXPECT_FLOAT_EQ(item.Top, list.Top + float(i) * box.Height());
    EXPECT_EQ(f.Combo->ItemAt(item.Left + 1, item.Top + 0.5f), i);
    EXPECT_EQ(f.Combo->ItemAt(item.Right - 1, item.Bottom - 0.5f), i);
  }
  EXPECT_EQ(f.Combo->ItemAt(CentreX(list), list.Bottom), -1);
  EXPECT_EQ(f.Combo->ItemAt(list.Left - 1, CentreY(list)), -1);
  EXPECT_EQ(f.Combo->ItemAt(CentreX(box), CentreY(box)), -1);
}

TEST(ControlComboBox, NearTheWindowsBottomEdgeTheListOpensAboveTheBox) {
  TSmallForm f;
  TComboBox* combo = f.Add<TComboBox>(100, 250, 160, 30);
  combo->Items = {"Aucun", "2X", "4X"};
  const TRect list = combo->DropDownRect();
  EXPECT_FLOAT_EQ(list.Bottom, 250);
  EXPECT_FLOAT_EQ(list.Top, 160);
  f.Mouse.Click(combo->AbsoluteRect());
  f.Mouse.Click(CentreX(list), 165);
  EXPECT_EQ(combo->ItemIndex(), 0);
}

TEST(ControlComboBox, AClickOnTheBoxOpensAndClosesTheList) {
  TComboForm f;
  f.Mouse.Click(f.Combo->AbsoluteRect());
  EXPECT_TRUE(f.Combo->DroppedDown);
  f.Mouse.Click(f.Combo->AbsoluteRect());
  EXPECT_FALSE(f.Combo->DroppedDown);
  EXPECT_EQ(f.Combo->ItemIndex(), 0);
  // Pressed on the box but released off it: no click, still closed.
  f.Mouse.Down(CentreX(f.Combo->AbsoluteRect()), 60);
  f.Mouse.Up(350, 20);
  EXPECT_FALSE(f.Combo->DroppedDown);
}

TEST(ControlComboBox, AClickOnAnItemSelectsItAndClosesTheListOverWhatLiesBelow) {
  for (int i = 0; i < 3; ++i) {
    TComboForm f;
    f.Mouse.Click(f.Combo->AbsoluteRect());
    f.Mouse.Click(f.Item(i));
    EXPECT_EQ(f.Combo->ItemIndex(), i);
    EXPECT_FALSE(f.Combo->DroppedDown) << i;
    EXPECT_EQ(f.BelowClicks, 0) << i; // the button under the list saw nothing
  }
}

TEST(ControlComboBox, APressOutsideTheOpenListOnlyClosesIt) {
  TComboForm f;
  const TRect below = f.Below->AbsoluteRect();
  const float x = CentreX(below), y = below.Bottom - 10; // on the button, under no item
  ASSERT_EQ(f.Combo->ItemAt(x, y), -1);
  f.Mouse.Click(f.Combo->AbsoluteRect());
  f.Mouse.Click(x, y);
  EXPECT_FALSE(f.Combo->DroppedDown);
  EXPECT_EQ(f.BelowClicks, 0);
  EXPECT_EQ(f.BackgroundClicks, 0);
  EXPECT_EQ(f.Combo->ItemIndex(), 0);
  // Closed: the next click reaches the button.
  f.Mouse.Click(x, y);
  EXPECT_EQ(f.BelowClicks, 1);

  // A press outside that is released on the box does not open the list again.
  f.Mouse.Click(f.Combo->AbsoluteRect());
  f.Mouse.Down(350, 20);
  EXPECT_FALSE(f.Combo->DroppedDown);
  f.Mouse.Up(CentreX(f.Combo->AbsoluteRect()), 60);
  EXPECT_FALSE(f.Combo->DroppedDown);
  EXPECT_EQ(f.BackgroundClicks, 0);
}

TEST(ControlComboBox, ThePointerSlidingAlongTheListChoosesTheItemUnderTheRelease) {
  TComboForm f;
  f.Mouse.Click(f.Combo->AbsoluteRect());
  EXPECT_EQ(f.Combo->HoverIndex(), -1);
  f.Mouse.Move(CentreX(f.Item(1)), CentreY(f.Item(1)));
  EXPECT_EQ(f.Combo->HoverIndex(), 1);
  // Off the list, over the button and the background: nothing is hovered any more.
  f.Mouse.Move(CentreX(f.Below->AbsoluteRect()), f.Below->AbsoluteRect().Bottom - 10);
  EXPECT_EQ(f.Combo->HoverIndex(), -1);
  f.Mouse.Down(CentreX(f.Item(0)), CentreY(f.Item(0)));
  f.Mouse.Move(CentreX(f.Item(2)), CentreY(f.Item(2)));
  EXPECT_EQ(f.Combo->HoverIndex(), 2);
  f.Mouse.Up(CentreX(f.Item(2)), CentreY(f.Item(2)));
  EXPECT_EQ(f.Combo->ItemIndex(), 2);
  EXPECT_FALSE(f.Combo->DroppedDown);

  // Released off the list: nothing chosen, the list stays open for another try.
  f.Mouse.Click(f.Combo->AbsoluteRect());
  EXPECT_EQ(f.Combo->HoverIndex(), -1); // opened afresh: no stale highlight
  f.Mouse.Down(CentreX(f.Item(1)), CentreY(f.Item(1)));
  f.Mouse.Up(380, 280);
  EXPECT_TRUE(f.Combo->DroppedDown);
  EXPECT_EQ(f.Combo->ItemIndex(), 2);
}

// --- A press the window loses --------------------------------------------------------------------

// A press ended by the host (focus or pointer lost with the button held) ends what it started as
// its release would, but chooses, clicks and drags nothing, there or later.
TEST(ControlPressCancelled, EndsWhatThePressStartedWithoutAClick) {
  {
    TTrackBarForm f;
    f.Mouse.Down(f.ClientX(6), 40);
    f.Mouse.Move(f.ClientX(56), 40);
    EXPECT_FLOAT_EQ(f.Bar->Value(), 2);
    f.Mouse.Cancel(f.ClientX(56), 40);
    EXPECT_FALSE(f.Form.Pressing());
    f.Form.MouseMove(HeldLeftButton, f.ClientX(106), 40); // SDL may still think the button is held
    EXPECT_FLOAT_EQ(f.Bar->Value(), 2);
  }
  {
    TComboForm f;
    f.Mouse.Click(f.Combo->AbsoluteRect());
    f.Mouse.Down(CentreX(f.Item(2)), CentreY(f.Item(2)));
    f.Mouse.Cancel(CentreX(f.Item(2)), CentreY(f.Item(2)));
    EXPECT_EQ(f.Combo->ItemIndex(), 0);
    EXPECT_TRUE(f.Combo->DroppedDown);
  }
  {
    TSmallForm f;
    f.Mouse.Down(200, 150);
    f.Mouse.Cancel(200, 150);
    EXPECT_EQ(f.BackgroundClicks, 0);
    f.Mouse.Click(200, 150); // and the next press and release click as ever
    EXPECT_EQ(f.BackgroundClicks, 1);
  }
}

TEST(ControlPressCancelled, APressAfterAReleaseThatNeverCameIsTakenAsNew) {
  // A right press on the bar whose release happened while the window was away: the next press
  // reports the right button up. That stale capture ends, and the new press goes where it lands.
  TTrackBarForm f;
  f.Form.MouseDown(TPointerButton::Right, HeldRightButton, f.ClientX(56), 40);
  f.Mouse.Click(200, 150);
  EXPECT_EQ(f.BackgroundClicks, 1);
  EXPECT_FALSE(f.Form.Pressing());
  // A button still held while another is pressed is a chord: the first press keeps the capture.
  f.Form.MouseDown(TPointerButton::Right, HeldRightButton, f.ClientX(56), 40);
  f.Form.MouseDown(TPointerButton::Left, HeldRightButton | HeldLeftButton, 200, 150);
  f.Form.MouseUp(TPointerButton::Left, HeldRightButton, 200, 150);
  EXPECT_EQ(f.BackgroundClicks, 1);
  EXPECT_TRUE(f.Form.Pressing());
}

// --- Repaints ------------------------------------------------------------------------------------

TEST(ControlRepaint, WhatTheMouseChangesAsksForAFrameAndNothingElseDoes) {
  TComboForm f;
  TTrackBar* bar = f.Add<TTrackBar>(10, 260, 112, 20);
  TCheckBox* box = f.Add<TCheckBox>(200, 260, 120, 19);
  const TRect barRect = bar->AbsoluteRect();
  const float barY = CentreY(barRect);
  const TRect item1 = f.Item(1);
  const struct {
    const char* what;
    std::function<void()> act;
    bool repaints;
  } steps[] = {
      {"press on the track", [&] { f.Mouse.Down(barRect.Left + 60, barY); }, true},
      {"drag", [&] { f.Mouse.Move(barRect.Left + 80, barY); }, true},
      {"release", [&] { f.Mouse.Up(barRect.Left + 80, barY); }, true}, // the thumb is let go
      {"move over the released bar", [&] { f.Mouse.Move(barRect.Left + 20, barY); }, false},
      {"check box click", [&] { f.Mouse.Click(box->AbsoluteRect()); }, true},
      {"list opened", [&] { f.Mouse.Click(f.Combo->AbsoluteRect()); }, true},
      {"hover onto an item", [&] { f.Mouse.Move(CentreX(item1), item1.Top + 2); }, true},
      {"move within the same item", [&] { f.Mouse.Move(CentreX(item1), item1.Bottom - 2); }, false},
      {"item chosen", [&] { f.Mouse.Click(item1); }, true},
  };
  for (const auto& s : steps) {
    f.Form.Painted();
    s.act();
    EXPECT_EQ(f.Form.NeedsPaint(), s.repaints) << s.what;
  }
}

// --- Pointer shape --------------------------------------------------------------------------------

TEST(ControlCursor, ControlsShowTheirOwnCursorExceptAroundAnOpenList) {
  TComboForm f;
  f.Below->Cursor = TCursor::Hand;
  const TRect below = f.Below->AbsoluteRect();
  const float x = CentreX(below), y = below.Bottom - 10;
  EXPECT_EQ(f.Form.CursorAt(x, y), TCursor::Hand);
  EXPECT_EQ(f.Form.CursorAt(CentreX(f.Item(1)), CentreY(f.Item(1))), TCursor::Hand);
  EXPECT_EQ(f.Form.CursorAt(380, 280), TCursor::Default);
  // Open, the list covers the button, and a press on the rest of it would only close the list.
  f.Mouse.Click(f.Combo->AbsoluteRect());
  EXPECT_EQ(f.Form.CursorAt(CentreX(f.Item(1)), CentreY(f.Item(1))), TCursor::Default);
  EXPECT_EQ(f.Form.CursorAt(x, y), TCursor::Default);
  f.Combo->Cursor = TCursor::Hand;
  EXPECT_EQ(f.Form.CursorAt(CentreX(f.Item(1)), CentreY(f.Item(1))), TCursor::Hand);
  // A press keeps the shape of the control that took it.
  f.Mouse.Click(f.Combo->AbsoluteRect());
  f.Combo->Cursor = TCursor::Default;
  f.Mouse.Down(x, y);
  EXPECT_EQ(f.Form.CursorAt(380, 280), TCursor::Hand);
  f.Mouse.Up(380, 280);
  EXPECT_EQ(f.Form.CursorAt(380, 280), TCursor::Default);
}

// --- The game window's options panel --------------------------------------------------------------

// The real window 345 x 540, its panel opened and slid down to (7, 110).
struct TGameForm {
  THeadlessHost Host{"/nonexistent-rondelo-folder/", 12345};
  std::unique_ptr<TfPrincipale> Form = std::make_unique<TfPrincipale>(Host.Application());
  TfPrincipale& F = *Form;
  TMouse Mouse{*Form};

  TGameForm() {
    F.OuterWidth = 345;
    F.OuterHeight = 540;
    Host.Create(F);
  }
  void OpenPanel() {
    Host.Application().RunHandler([&] { F.actOptionsExecute(F.btnOptions); });
    for (int ms = 0; ms < 500; ms += 10)
      Host.TimerEvent(F);
  }
};

TEST(ControlCursor, TheHandShowsOverTheThreeImagesAndThePlayersPaddle) {
  TGameForm g;
  const TRect play = g.F.btnPlay->AbsoluteRect(), options = g.F.btnOptions->AbsoluteRect();
  EXPECT_EQ(g.F.CursorAt(CentreX(play), CentreY(play)), TCursor::Hand);
  EXPECT_EQ(g.F.CursorAt(CentreX(options), CentreY(options)), TCursor::Hand);
  EXPECT_EQ(g.F.CursorAt(172.5f, 25), TCursor::Default);  // the header between the images
  EXPECT_EQ(g.F.CursorAt(172.5f, 419), TCursor::Hand);    // the paddle at rest
  EXPECT_EQ(g.F.CursorAt(172.5f, 300), TCursor::Default); // the slab
  EXPECT_EQ(g.F.CursorAt(5, 520), TCursor::Default);      // empty view

  g.OpenPanel();
  const TRect ok = g.F.btnOk->AbsoluteRect();
  EXPECT_EQ(g.F.CursorAt(CentreX(ok), CentreY(ok)), TCursor::Hand);
  EXPECT_EQ(g.F.CursorAt(ok.Left - 20, CentreY(ok)), TCursor::Default); // the panel's background
}

TEST(ControlCursor, DraggingThePaddleKeepsTheHandOffThePaddle) {
  TGameForm g;
  g.Mouse.Down(172.5f, 419);
  ASSERT_NE(g.F.affichage3D->Captured(), nullptr);
  EXPECT_EQ(g.F.CursorAt(5, 520), TCursor::Hand);
  g.Mouse.Up(5, 520);
  EXPECT_EQ(g.F.CursorAt(5, 520), TCursor::Default);
}

TEST(ControlOptionsPanel, TheMouseSetsEveryOptionOnThePanel) {
  TGameForm g;
  g.OpenPanel();
  ASSERT_FLOAT_EQ(g.F.layOptions->Y(), 110);

  // Speed: dragged from its thumb to beyond the right end.
  const TRect speed = g.F.tbVitesse->AbsoluteRect();
  g.Mouse.Down(speed.Left + g.F.tbVitesse->ThumbCentreX(), CentreY(speed));
  g.Mouse.Move(speed.Right + 40, CentreY(speed) + 60);
  g.Mouse.Up(speed.Right + 40, CentreY(speed) + 60);
  EXPECT_FLOAT_EQ(g.F.tbVitesse->Value(), 3);

  // Strength: a press at the track's left end.
  const TRect strength = g.F.tbForceIA->AbsoluteRect();
  g.Mouse.Click(strength.Left + g.F.tbForceIA->TrackRect().Left, CentreY(strength));
  EXPECT_FLOAT_EQ(g.F.tbForceIA->Value(), 0.5f);

  // Sensitivity: disabled until "Activer" is checked.
  const TRect sensitivity = g.F.tbGyroSensibilite->AbsoluteRect();
  const float sensitivityEnd = sensitivity.Left + g.F.tbGyroSensibilite->TrackRect().Right;
  g.Mouse.Click(sensitivityEnd, CentreY(sensitivity));
  EXPECT_FLOAT_EQ(g.F.tbGyroSensibilite->Value(), 1.3f);
  g.Mouse.Click(g.F.cbGyroActive->AbsoluteRect());
  EXPECT_TRUE(g.F.cbGyroActive->IsChecked());
  EXPECT_TRUE(g.F.tbGyroSensibilite->Enabled());
  g.Mouse.Click(sensitivityEnd, CentreY(sensitivity));
  EXPECT_FLOAT_EQ(g.F.tbGyroSensibilite->Value(), 5);

  // Anti-aliasing: the list's last item lies over the OK image; choosing it does not close the panel.
  g.Mouse.Click(g.F.cbMultisample->AbsoluteRect());
  const TRect fourX = g.F.cbMultisample->ItemRect(2), ok = g.F.btnOk->AbsoluteRect();
  ASSERT_GT(fourX.Bottom, ok.Top);
  g.Mouse.Click(CentreX(fourX), fourX.Bottom - 2);
  EXPECT_EQ(g.F.cbMultisample->SelectedText(), "4X");
  EXPECT_FALSE(g.F.FloatAnimation1->Running());
  EXPECT_TRUE(g.F.aniBouclePrincipale->Pause);
}

TEST(ControlOptionsPanel, AClickOnOkWhileTheListIsOpenOnlyClosesTheList) {
  TGameForm g;
  g.OpenPanel();
  const TRect ok = g.F.btnOk->AbsoluteRect();
  g.Mouse.Click(g.F.cbMultisample->AbsoluteRect());
  ASSERT_EQ(g.F.cbMultisample->ItemAt(CentreX(ok), ok.Bottom - 5), -1);
  g.Mouse.Click(CentreX(ok), ok.Bottom - 5);
  EXPECT_FALSE(g.F.cbMultisample->DroppedDown);
  EXPECT_TRUE(g.F.aniBouclePrincipale->Pause);
  EXPECT_FLOAT_EQ(g.F.layOptions->Y(), 110);
  g.Mouse.Click(CentreX(ok), ok.Bottom - 5);
  EXPECT_FALSE(g.F.aniBouclePrincipale->Pause); // now it was OK
}

} // namespace
