// The window: root of the tree of controls, owner of everything in it, and the entry point of
// pointer events. The host (SDL program or replay tool) gives it its sizes and its events.
#pragma once

#include "platform/application/application.h"
#include "platform/controls/control.h"

#include <string>

class TComboBox;
class TViewport3D;

class TForm : public TControl {
public:
  explicit TForm(TApplication& application) : application_(application) {}

  TApplication& Application() const { return application_; }
  TForm* AsForm() override { return this; }

  std::string Caption;
  THandler OnCreate;

  // Client area, in pixels; the layout follows it.
  void SetClientSize(float width, float height) { SetSize(width, height); }
  float ClientWidth() const { return Width(); }
  float ClientHeight() const { return Height(); }
  // The whole window, frame and title bar included, as the windowing system reports it.
  int OuterWidth = 0, OuterHeight = 0;
  // The window took a new size (client area in pixels, whole window): the layout follows, then
  // OnResize fires, when either size changed. Its error goes to the error box.
  void Resize(float clientWidth, float clientHeight, int outerWidth, int outerHeight);
  THandler OnResize;

  // Something in the window changed and the next frame must show it.
  void Invalidate() { needsPaint_ = true; }
  bool NeedsPaint() const { return needsPaint_; }
  void Painted() { needsPaint_ = false; }

  // Pointer events in client pixels, routed to the control or 3D object they reach: the control
  // that took the press while a button is held, else an open drop-down list, else what lies under
  // the pointer.
  void MouseDown(TMouseButton button, TShiftState shift, float x, float y);
  void MouseMove(TShiftState shift, float x, float y);
  void MouseUp(TMouseButton button, TShiftState shift, float x, float y);
  // Whether a control holds a press (and so every move and the release) until the buttons are up.
  bool Pressing() const { return pressed_ != nullptr; }
  // Ends the press held, as its release would end it but without a click: the host calls it when
  // the window loses the pointer or the focus, or its release is known to be lost.
  void CancelPress(float x, float y);

  // The front-most shown, enabled control under the point that takes pointer events, or nullptr.
  // An open drop-down list lies over everything.
  TControl* ControlAt(float x, float y);
  // The front-most shown, enabled drop-down list that is open, or nullptr.
  TComboBox* DroppedDownCombo();
  // The pointer's shape at the point: that of the control that would take a press there, or for the
  // 3D view that of the 3D object under the pointer. While a button is held, that of the control (or
  // captured 3D object) holding the press; while a list is open, the arrow outside it.
  TCursor CursorAt(float x, float y);

private:
  void Guard(const std::function<void()>& handler);

  TApplication& application_;
  bool needsPaint_ = true;
  TControl* pressed_ = nullptr; // the control that took the last press, for clicks and capture
  TMouseButton pressedButton_ = TMouseButton::Left; // the button that started that press
};
