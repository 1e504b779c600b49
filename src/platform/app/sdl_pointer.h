// The pointer in the game window: presses and releases paired for the form, a press ended when the
// window loses the pointer or the focus, the capture while a button is held, the X server's own
// buttons on X11, the pointer followed outside the window during a drag, and the cursor's shape.
// What it asks of the window system goes through a TPointerSeat, so that it runs on events alone.
#pragma once

#include "platform/app/x11_window.h"
#include "platform/application/input_recorder.h"
#include "platform/controls/window_root.h"

#include <SDL.h>

#include <functional>

// The window's side of the pointer.
class TPointerSeat {
public:
  virtual ~TPointerSeat() = default;
  // The pointer as the server sees it now, relative to the window.
  virtual TPointerState Query() = 0;
  // Asks for the pointer's moves and release outside the window while a button is held, or gives
  // them up.
  virtual void Capture(bool on) = 0;
  virtual bool Captured() = 0;
  // Whether a move the window system said is still waiting to be dispatched.
  virtual bool MovePending() = 0;
  virtual void ClientSize(int& w, int& h) = 0;
  // The event is the server's own press or release on the window (X11; SDL_SYSWMEVENT).
  virtual bool ServerButton(const SDL_Event& event, TServerButton& button) = 0;
  // The event says another client took the pointer or the keyboard from the window.
  virtual bool TakesPointerAway(const SDL_Event& event) = 0;
  // Where the pointer is when it is over the window; false when it is over none of ours.
  virtual bool Over(int& x, int& y) = 0;
  // Gives the pointer that shape; false when the shapes could not be made.
  virtual bool ShowCursor(TCursor cursor) = 0;
};

// The real window's seat: SDL's pointer and the X server's, for whichever window window() gives.
class TSdlPointerSeat final : public TPointerSeat {
public:
  explicit TSdlPointerSeat(std::function<SDL_Window*()> window) : window_(std::move(window)) {}
  ~TSdlPointerSeat() override { FreeCursors(); }
  TSdlPointerSeat(const TSdlPointerSeat&) = delete;
  TSdlPointerSeat& operator=(const TSdlPointerSeat&) = delete;

  // The cursors are made with the video subsystem, and go before it does.
  void MakeCursors();
  void FreeCursors();

  TPointerState Query() override;
  void Capture(bool on) override;
  bool Captured() override;
  bool MovePending() override;
  void ClientSize(int& w, int& h) override;
  bool ServerButton(const SDL_Event& event, TServerButton& button) override;
  bool TakesPointerAway(const SDL_Event& event) override;
  bool Over(int& x, int& y) override;
  bool ShowCursor(TCursor cursor) override;

private:
  std::function<SDL_Window*()> window_;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
};

class TSdlPointer {
public:
  // units: window coordinates per logical pixel (SetUnits). onX11: the server can be asked where
  // the pointer is; elsewhere (Wayland) nobody says where it went once it left.
  TSdlPointer(TPointerSeat& seat, TInputRecorder& recorder, bool onX11)
      : seat_(seat), recorder_(recorder), onX11_(onX11) {}

  void SetUnits(float units) { units_ = units; }
  // Presses and releases read from the server's events (SDL_SYSWMEVENT) rather than SDL's own. SDL
  // drops a press of a button it believes still held, which it does after missing that button's
  // release: that press and its click would be lost.
  void SetButtonsFromServer(bool on) { fromServer_ = on; }
  // Set while a recorded run plays: returns true when the run took the press (held, let go or
  // stopped), which then reaches the form no further.
  std::function<bool()> PressTaken;

  // Acts on the pointer's events: buttons, moves, the server's buttons and grabs, and the window
  // hidden, minimised or unfocused (the press ends). Returns whether the event was the pointer's.
  bool HandleEvent(TWindowRoot& form, const SDL_Event& event);

  // The window lost the pointer or the focus, or is going: whatever press is held ends, as its
  // release would end it (the dragged paddle glides home), without a click; its late release
  // belongs to nothing.
  void EndPress(TWindowRoot& form);
  // While a press is held, after every batch of events: the pointer read from the server (X11).
  void FollowHeld(TWindowRoot& form);
  // The pointer takes the shape of what lies under it; checked after every event and timer event,
  // since the panel slides and the paddle moves under a pointer that stays still.
  void UpdateCursor(TWindowRoot& form);
  // A window made anew shows the default shape until told otherwise.
  void CursorForgotten() { shown_ = TCursor::Default; }

  // The buttons held and the keyboard's modifiers, as the form must see them.
  THeldInputs Shift() const;
  // SDL_BUTTON masks of the presses the form got and whose releases it did not.
  Uint32 Held() const { return held_; }
  // Whether a button is down on the server now, ours or not (a drag of the window's corner).
  bool ServerHoldsButton() { return seat_.Query().Buttons != 0; }

private:
  void Press(TWindowRoot& form, Uint8 sdlButton, int x, int y);
  void Release(TWindowRoot& form, Uint8 sdlButton, int x, int y);
  void GiveRelease(TWindowRoot& form, TPointerButton button, THeldInputs shift, int x, int y);
  void Move(TWindowRoot& form, int x, int y);

  TPointerSeat& seat_;
  TInputRecorder& recorder_;
  bool onX11_ = false;
  bool fromServer_ = false;
  float units_ = 1;
  // Held: the buttons whose presses the form got and whose releases it did not; the form's shift
  // state says these, never SDL's state, which can miss a release. Ended: buttons whose press was
  // ended for them (cancelled, or released because SDL lost the release): their release may still
  // come later, and belongs to nothing.
  Uint32 held_ = 0, ended_ = 0;
  int x_ = 0, y_ = 0; // where the form last heard of it, in window coordinates
  TCursor shown_ = TCursor::Default;
};
