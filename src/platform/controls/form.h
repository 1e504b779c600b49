// The window: root of the tree of controls, owner of everything in it, and the entry point of
// pointer events. The host (SDL program or replay tool) gives it its sizes and its events.
#pragma once

#include "platform/application.h"
#include "platform/controls/control.h"

#include <string>

class TViewport3D;

class TForm : public TControl {
public:
  explicit TForm(TApplication& application) : application_(application) {}

  TApplication& Application() const { return application_; }
  TForm* AsForm() override { return this; }

  std::string Caption;
  TNotifyEvent OnCreate;

  // Client area, in pixels; the layout follows it.
  void SetClientSize(float width, float height) { SetSize(width, height); }
  float ClientWidth() const { return Width(); }
  float ClientHeight() const { return Height(); }
  // The whole window, frame and title bar included, as the windowing system reports it.
  int OuterWidth = 0, OuterHeight = 0;

  // Something in the window changed and the next frame must show it.
  void Invalidate() { needsPaint_ = true; }
  bool NeedsPaint() const { return needsPaint_; }
  void Painted() { needsPaint_ = false; }

  // Pointer events in client pixels, routed to the control or 3D object they reach.
  void MouseDown(TMouseButton button, TShiftState shift, float x, float y);
  void MouseMove(TShiftState shift, float x, float y);
  void MouseUp(TMouseButton button, TShiftState shift, float x, float y);

  // The front-most shown control under the point that takes pointer events, or nullptr.
  TControl* ControlAt(float x, float y);

private:
  void Guard(const std::function<void()>& handler);

  TApplication& application_;
  bool needsPaint_ = true;
  TControl* pressed_ = nullptr; // the control that took the last press, for clicks and capture
};
