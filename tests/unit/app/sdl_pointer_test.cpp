// The window's pointer fed SDL events built here, on a seat that stands for the window system: every
// press paired with one release, a press ended (never left waiting) when the window loses the
// focus, hides or is minimised or another client takes the pointer, the capture held exactly while
// a button is, the server's buttons on X11, a release SDL lost found on the server, the window made
// again only with no button down, and the cursor's shape.
#include "platform/app/sdl_pointer.h"

#include "platform/application/headless_host.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::string ButtonName(TPointerButton b) {
  return b == TPointerButton::Left ? "Left" : b == TPointerButton::Right ? "Right" : "Middle";
}

std::string Buttons(THeldInputs s) {
  std::string held;
  if (s & HeldLeftButton) held += "L";
  if (s & HeldRightButton) held += "R";
  if (s & HeldMiddleButton) held += "M";
  return held.empty() ? "-" : held;
}

// A form that says what it heard, one line an event: "down Left 10,20 L", "cancel 5,6".
class THearingForm : public TWindowRoot {
public:
  using TWindowRoot::TWindowRoot;
  std::vector<std::string> Heard;
  void MouseDown(TPointerButton b, THeldInputs s, float x, float y) override {
    Heard.push_back("down " + ButtonName(b) + " " + At(x, y) + " " + Buttons(s));
    TWindowRoot::MouseDown(b, s, x, y);
  }
  void MouseUp(TPointerButton b, THeldInputs s, float x, float y) override {
    Heard.push_back("up " + ButtonName(b) + " " + At(x, y) + " " + Buttons(s));
    TWindowRoot::MouseUp(b, s, x, y);
  }
  void MouseMove(THeldInputs s, float x, float y) override {
    Heard.push_back("move " + At(x, y) + " " + Buttons(s));
    TWindowRoot::MouseMove(s, x, y);
  }
  void CancelPress(float x, float y) override {
    Heard.push_back("cancel " + At(x, y));
    TWindowRoot::CancelPress(x, y);
  }
  std::vector<std::string> Take() { return std::exchange(Heard, {}); }

private:
  static std::string At(float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
};

// The window system as the pointer sees it. Server: where the server has the pointer and its
// buttons. A window-system event (SDL_SYSWMEVENT) is the server's button NextButton, or a grab by
// another client when TakenAway.
struct TFakeSeat final : TPointerSeat {
  TPointerState Server;
  bool Capturing = false, CaptureRefused = false, Moving = false, TakenAway = false;
  std::optional<TServerButton> NextButton;
  bool OverWindow = true, HasCursors = true;
  int OverX = 0, OverY = 0;
  std::vector<TCursor> Shown;

  TPointerState Query() override { return Server; }
  void Capture(bool on) override { Capturing = on && !CaptureRefused; }
  bool Captured() override { return Capturing; }
  bool MovePending() override { return Moving; }
  void ClientSize(int& w, int& h) override { w = 400, h = 300; }
  bool ServerButton(const SDL_Event& e, TServerButton& b) override {
    if (e.type != SDL_SYSWMEVENT || !NextButton) return false;
    b = *std::exchange(NextButton, std::nullopt);
    return true;
  }
  bool TakesPointerAway(const SDL_Event& e) override { return e.type == SDL_SYSWMEVENT && TakenAway; }
  bool Over(int& x, int& y) override {
    x = OverX, y = OverY;
    return OverWindow;
  }
  bool ShowCursor(TCursor c) override {
    if (!HasCursors) return false;
    Shown.push_back(c);
    return true;
  }
};

SDL_Event ButtonEvent(bool down, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x, e.button.y = y;
  return e;
}
SDL_Event Press(Uint8 button, int x, int y) {
  return ButtonEvent(true, button, x, y);
}
SDL_Event Release(Uint8 button, int x, int y) {
  return ButtonEvent(false, button, x, y);
}
SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x, e.motion.y = y;
  return e;
}
SDL_Event WindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}
SDL_Event SystemEvent() {
  SDL_Event e{};
  e.type = SDL_SYSWMEVENT;
  return e;
}

class SdlPointer : public ::testing::Test {
protected:
  SdlPointer() {
    form.SetInnerSize(400, 300);
    button = form.Add<TRectangle>("button");
    button->SetBounds(100, 100, 50, 50);
    button->Cursor = TCursor::Hand;
    button->OnClick = [this](TNode*) { ++clicks; };
    form.PlaceChildren();
  }
  void Feed(const SDL_Event& e) { pointer.HandleEvent(form, e); }
  // A press of the left button on the window's button, seen by SDL and the server alike.
  void PressButton() {
    seat.Server = {120, 120, SDL_BUTTON_LMASK};
    Feed(Press(SDL_BUTTON_LEFT, 120, 120));
  }

  THeadlessHost host{"/nonexistent-rondelo-folder/", 1};
  THearingForm form{host.Application().Clock, host.Application()};
  TRectangle* button = nullptr;
  int clicks = 0;
  TFakeSeat seat;
  TSdlPointer pointer{seat, host.Application().Recorder, true};
};

} // namespace

TEST_F(SdlPointer, EachPressIsPairedWithItsReleaseAndTheCaptureLastsWhileAButtonIsHeld) {
  Feed(Press(SDL_BUTTON_LEFT, 120, 120));
  EXPECT_TRUE(seat.Capturing);
  Feed(Motion(130, 125));
  Feed(Press(SDL_BUTTON_RIGHT, 130, 125));
  Feed(Release(SDL_BUTTON_LEFT, 131, 126));
  EXPECT_TRUE(seat.Capturing) << "the right button is still held";
  EXPECT_EQ(pointer.Held(), Uint32(SDL_BUTTON_RMASK));
  Feed(Release(SDL_BUTTON_RIGHT, 132, 127));
  EXPECT_FALSE(seat.Capturing);
  EXPECT_EQ(form.Take(),
            (std::vector<std::string>{"down Left 120,120 L", "move 130,125 L", "down Right 130,125 LR",
                                      "up Left 131,126 R", "up Right 132,127 -"}));
  EXPECT_EQ(clicks, 1);
  Feed(Press(4, 10, 10)); // the wheel's buttons are not presses
  EXPECT_TRUE(form.Take().empty());
  EXPECT_FALSE(seat.Capturing);
}

// The window hidden, minimised or unfocused, or the pointer taken by another client's grab, while
// the paddle is dragged: the form must not wait for a release that may never come to it.
TEST_F(SdlPointer, APressEndsWhenTheWindowLosesThePointerAndItsLateReleaseBelongsToNothing) {
  struct TCase {
    const char* what;
    SDL_Event event;
    bool takenAway;
  };
  const TCase cases[] = {
      {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false},
      {"hidden", WindowEvent(SDL_WINDOWEVENT_HIDDEN), false},
      {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), false},
      {"another client's grab", SystemEvent(), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    PressButton();
    ASSERT_TRUE(form.Pressing());
    form.Take();
    seat.Server = {300, 40, SDL_BUTTON_LMASK}; // where the server has it now
    seat.TakenAway = c.takenAway;
    Feed(c.event);
    seat.TakenAway = false;
    EXPECT_EQ(form.Take(), std::vector<std::string>{"cancel 300,40"});
    EXPECT_FALSE(form.Pressing());
    EXPECT_FALSE(seat.Capturing);
    EXPECT_EQ(pointer.Shift() & (HeldLeftButton | HeldRightButton | HeldMiddleButton), 0u);
    // Back in the window, the release comes: no click, nothing for the form.
    Feed(Release(SDL_BUTTON_LEFT, 120, 120));
    EXPECT_TRUE(form.Take().empty());
    EXPECT_EQ(clicks, 0);
  }
  // The next press is a press of its own, and its release clicks.
  PressButton();
  Feed(Release(SDL_BUTTON_LEFT, 121, 121));
  EXPECT_EQ(form.Take(), (std::vector<std::string>{"down Left 120,120 L", "up Left 121,121 -"}));
  EXPECT_EQ(clicks, 1);
  // Events that take nothing away end nothing.
  PressButton();
  for (Uint8 e : {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED})
    Feed(WindowEvent(e));
  Feed(SystemEvent());
  EXPECT_TRUE(form.Pressing());
}

TEST_F(SdlPointer, WithoutAServerToAskAnEndedPressEndsWhereThePointerWasLastSeen) {
  TSdlPointer wayland{seat, host.Application().Recorder, false};
  wayland.HandleEvent(form, Press(SDL_BUTTON_LEFT, 120, 120));
  wayland.HandleEvent(form, Motion(140, 110));
  seat.Server = {300, 40, SDL_BUTTON_LMASK}; // nobody asks
  form.Take();
  wayland.HandleEvent(form, WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_EQ(form.Take(), std::vector<std::string>{"cancel 140,110"});
  // Nor is the server asked for a release SDL missed: the compositor's grab sends it.
  wayland.HandleEvent(form, Press(SDL_BUTTON_LEFT, 120, 120));
  seat.Server.Buttons = 0;
  wayland.FollowHeld(form);
  EXPECT_EQ(wayland.Held(), Uint32(SDL_BUTTON_LMASK));
}

// SDL drops a press of a button it believes still held (after missing its release): on X11 the
// server's own presses and releases are taken, and SDL's are not, or each would come twice.
TEST_F(SdlPointer, OnX11ThePressesAndReleasesAreTheServersOwn) {
  pointer.SetButtonsFromServer(true);
  Feed(Press(SDL_BUTTON_LEFT, 120, 120));
  EXPECT_TRUE(form.Take().empty());
  seat.NextButton = TServerButton{SDL_BUTTON_LEFT, true, 120, 120};
  Feed(SystemEvent());
  Feed(Release(SDL_BUTTON_LEFT, 121, 121));
  seat.NextButton = TServerButton{SDL_BUTTON_LEFT, false, 122, 122};
  Feed(SystemEvent());
  EXPECT_EQ(form.Take(), (std::vector<std::string>{"down Left 120,120 L", "up Left 122,122 -"}));
  EXPECT_EQ(clicks, 1);
}

// A release SDL never passed on (outside the window, the capture refused to an unfocused window)
// is found on the server after the batch of events; meanwhile the drag follows the pointer outside.
TEST_F(SdlPointer, AReleaseSdlLostIsGivenWhereTheServerSawIt) {
  seat.CaptureRefused = true;
  PressButton();
  form.Take();
  seat.Server = {450, 120, SDL_BUTTON_LMASK}; // outside, held
  seat.Moving = true;                         // a move still on its way: it says more than the server
  pointer.FollowHeld(form);
  EXPECT_TRUE(form.Take().empty());
  seat.Moving = false;
  pointer.FollowHeld(form);
  pointer.FollowHeld(form); // nothing new: said once
  EXPECT_EQ(form.Take(), std::vector<std::string>{"move 450,120 L"});
  seat.Server = {460, 130, 0};
  pointer.FollowHeld(form);
  EXPECT_EQ(form.Take(), (std::vector<std::string>{"move 460,130 L", "up Left 460,130 -"}));
  EXPECT_EQ(pointer.Held(), 0u);
  Feed(Release(SDL_BUTTON_LEFT, 400, 130)); // SDL's own, late: already given
  EXPECT_TRUE(form.Take().empty());
  // While SDL holds the capture it reports the moves outside itself.
  seat.CaptureRefused = false;
  PressButton();
  form.Take();
  seat.Server = {450, 120, SDL_BUTTON_LMASK};
  pointer.FollowHeld(form);
  EXPECT_TRUE(form.Take().empty());
}

// The window is made again (more drawing threads) only while no button is down on the server, ours
// or the manager's; a press the form held when its window went ends, and whatever the new window
// says of that button afterwards belongs to nothing.
TEST_F(SdlPointer, AWindowMadeAgainWaitsForTheServersButtonsAndEndsThePressItHeld) {
  seat.Server = {0, 0, SDL_BUTTON_RMASK}; // the manager's drag of the window's corner
  EXPECT_TRUE(pointer.ServerHoldsButton());
  seat.Server = {0, 0, 0};
  EXPECT_FALSE(pointer.ServerHoldsButton());

  pointer.SetButtonsFromServer(true);
  seat.NextButton = TServerButton{SDL_BUTTON_LEFT, true, 120, 120};
  seat.Server = {120, 120, SDL_BUTTON_LMASK};
  Feed(SystemEvent());
  EXPECT_TRUE(pointer.ServerHoldsButton());
  seat.Server = {120, 120, 0}; // its release was lost with the old window
  form.Take();
  pointer.EndPress(form); // the window goes
  EXPECT_EQ(form.Take(), std::vector<std::string>{"cancel 120,120"});
  pointer.SetButtonsFromServer(true); // the new window
  seat.NextButton = TServerButton{SDL_BUTTON_LEFT, false, 120, 120};
  Feed(SystemEvent());
  pointer.FollowHeld(form);
  EXPECT_TRUE(form.Take().empty());
  EXPECT_EQ(clicks, 0);
}

TEST_F(SdlPointer, TheCursorTakesTheShapeOfWhatLiesUnderItAndIsSetOnlyWhenItChanges) {
  pointer.SetUnits(2); // a scaled X11 desktop: window pixels are twice the form's
  seat.OverX = 250, seat.OverY = 250;
  pointer.UpdateCursor(form);
  pointer.UpdateCursor(form);
  EXPECT_EQ(seat.Shown, std::vector<TCursor>{TCursor::Hand});
  seat.OverX = 20, seat.OverY = 20;
  pointer.UpdateCursor(form);
  seat.OverX = 250, seat.OverY = 250;
  seat.OverWindow = false; // over another window
  pointer.UpdateCursor(form);
  EXPECT_EQ(seat.Shown, (std::vector<TCursor>{TCursor::Hand, TCursor::Default}));
  // A window made again shows the arrow: the hand is set on it anew.
  seat.OverWindow = true;
  pointer.UpdateCursor(form);
  pointer.CursorForgotten();
  seat.HasCursors = false; // not made yet
  pointer.UpdateCursor(form);
  seat.HasCursors = true;
  pointer.UpdateCursor(form);
  EXPECT_EQ(seat.Shown,
            (std::vector<TCursor>{TCursor::Hand, TCursor::Default, TCursor::Hand, TCursor::Hand}));
}

TEST_F(SdlPointer, APressARecordedRunTakesReachesTheFormNeitherDownNorUp) {
  bool playing = true;
  int taken = 0;
  pointer.PressTaken = [&] { return playing && ++taken; };
  PressButton();
  EXPECT_FALSE(seat.Capturing);
  playing = false; // the press stopped the run
  Feed(Release(SDL_BUTTON_LEFT, 120, 120));
  EXPECT_TRUE(form.Take().empty());
  EXPECT_EQ(taken, 1);
  PressButton();
  EXPECT_EQ(form.Take(), std::vector<std::string>{"down Left 120,120 L"});
}
