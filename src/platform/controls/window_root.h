// The window: root of the tree of controls, owner of everything in it, and the entry point of
// pointer events. The host (SDL program or replay tool) gives it its sizes and its events.
#pragma once

#include "platform/animation/animation.h"
#include "platform/controls/control.h"
#include "platform/controls/input_events.h"
#include "platform/core/handlers.h"

#include <string>

class TWindowRoot : public TWindowItem, public TTreeRoot {
public:
  // clock drives the window's animations; handlers runs every event handler raised in it.
  TWindowRoot(TAnimationClock& clock, THandlerRunner& handlers) : clock_(clock), handlers_(handlers) {}

  TWindowRoot* AsForm() override { return this; }
  TTreeRoot* AsTreeRoot() override { return this; }
  TAnimationClock& Clock() override { return clock_; }
  void RunHandler(const std::function<void()>& handler) override { handlers_.RunHandler(handler); }

  std::string Caption;
  THandler OnCreate;

  // Client area, in pixels; the layout follows it.
  void SetInnerSize(float width, float height) { SetSize(width, height); }
  float InnerWidth() const { return Width(); }
  float InnerHeight() const { return Height(); }
  // The whole window, frame and title bar included, as the windowing system reports it.
  int OuterWidth = 0, OuterHeight = 0;
  // The window took a new size (client area in pixels, whole window): the layout follows, then
  // OnResize fires, when either size changed. Its error goes to the error box.
  void Resize(float clientWidth, float clientHeight, int outerWidth, int outerHeight);
  THandler OnResize;

  // Something in the window changed and the next frame must show it.
  void Invalidate() override { needsPaint_ = true; }
  bool NeedsPaint() const { return needsPaint_; }
  void Painted() { needsPaint_ = false; }

  // Pointer events in client pixels, routed to the control or 3D object they reach: the control
  // that took the press while a button is held, else an open overlay (a drop-down list), else what
  // lies under the pointer.
  void MouseDown(TPointerButton button, THeldInputs shift, float x, float y) override;
  void MouseMove(THeldInputs shift, float x, float y) override;
  void MouseUp(TPointerButton button, THeldInputs shift, float x, float y) override;
  // Whether a control holds a press (and so every move and the release) until the buttons are up.
  bool Pressing() const { return pressed_ != nullptr; }
  // Ends the press held, as its release would end it but without a click: the host calls it when
  // the window loses the pointer or the focus, or its release is known to be lost; also when no
  // control holds a press, for a window that keeps presses of its own.
  virtual void CancelPress(float x, float y);

  // A key pressed (its repeats left out): the character it types, lower case, for a key that types
  // one. Its error goes to the error box.
  void KeyDown(char32_t key);
  std::function<void(TNode* Sender, char32_t Key)> OnKeyDown;
  // Every key pressed (its repeats left out) and released, named and placed (see TKeyEvent), typing
  // or not; the host then gives a key that types a character to KeyDown(char32_t) as well. Their
  // errors go to the error box.
  void KeyDown(const TKeyEvent& key);
  void KeyUp(const TKeyEvent& key);
  std::function<void(TNode* Sender, const TKeyEvent& Key)> OnKeyPressed;
  std::function<void(TNode* Sender, const TKeyEvent& Key)> OnKeyReleased;

  // A gamepad's stick moved (its value past the dead zone changed; see gamepad_sticks.h), or one of
  // its buttons went down or up. Their errors go to the error box.
  void GamepadAxis(TGamepadAxis axis, float value);
  void GamepadButtonDown(TGamepadButton button);
  void GamepadButtonUp(TGamepadButton button);
  std::function<void(TNode* Sender, TGamepadAxis Axis, float Value)> OnGamepadAxis;
  std::function<void(TNode* Sender, TGamepadButton Button)> OnGamepadButtonDown;
  std::function<void(TNode* Sender, TGamepadButton Button)> OnGamepadButtonUp;

  // The window was shown, hidden or minimised, or took or lost the focus, as the host saw it; when
  // it is hidden or loses the focus the host has ended the press held first (CancelPress). Its error
  // goes to the error box.
  void WindowStateChanged(TWindowEvent event);
  std::function<void(TNode* Sender, TWindowEvent Event)> OnWindowEvent;

  // Asks the host to end the program once the event under way is handled, as the window's close
  // button does.
  void Close() { closeRequested_ = true; }
  bool CloseRequested() const { return closeRequested_; }

  // The front-most shown, enabled control under the point that takes pointer events, or nullptr.
  // An open overlay lies over everything.
  TWindowItem* ControlAt(float x, float y);
  // The front-most shown, enabled control whose overlay is open, or nullptr.
  TWindowItem* OpenOverlay();
  // The pointer's shape at the point: that of the control that would take a press there (which may
  // say what lies under the pointer inside it). While a button is held, that of the control holding
  // the press; while an overlay is open, the arrow outside it.
  TCursor CursorAt(float x, float y);
  // The window's own shape as a control, for a const window; the one above is what the host asks.
  using TWindowItem::CursorAt;

private:
  TAnimationClock& clock_;
  THandlerRunner& handlers_;
  bool needsPaint_ = true;
  bool closeRequested_ = false;
  TWindowItem* pressed_ = nullptr; // the control that took the last press, for clicks and capture
  TPointerButton pressedButton_ = TPointerButton::Left; // the button that started that press
};
