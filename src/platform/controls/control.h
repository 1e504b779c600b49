// 2D controls: rectangles in the window's client area, laid out by alignment, drawn over and
// around the 3D view. This file holds their state and layout only; the renderer draws them.
#pragma once

#include "platform/core/node.h"
#include "platform/core/values.h"

#include <cstdint>
#include <string>
#include <vector>

enum class TPlacement { None, Top, Bottom, Left, Right, Fill };
enum class TTextPlace { Start, Center, End };

// What a control is, for whoever walks the tree without RTTI at every frame (the painter).
enum class TControlKind { Other, Rectangle, RoundRect, Label, Image, View, TrackBar, ComboBox, CheckBox };

struct TMargins {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A fill: none, one colour, or a vertical gradient from the bottom edge to the top edge.
struct TFillStyle {
  enum class TKind { None, Solid, Gradient };
  TKind Kind = TKind::None;
  TColour Color = 0;
  TColour Bottom = 0, Top = 0; // gradient stops 0 and 1

  static TFillStyle Solid(TColour colour) {
    TFillStyle b;
    b.Kind = TKind::Solid;
    b.Color = colour;
    return b;
  }
  static TFillStyle Gradient(TColour bottom, TColour top) {
    TFillStyle b;
    b.Kind = TKind::Gradient;
    b.Bottom = bottom;
    b.Top = top;
    return b;
  }
};

struct TOutline {
  TColour Color = 0;
  float Thickness = 0; // no outline at 0
};

class TWindowItem : public TNode {
public:
  // Position relative to the parent control, in pixels.
  float X() const { return x_; }
  float Y() const { return y_; }
  void SetX(float x);
  void SetY(float y);
  float Width() const { return width_; }
  float Height() const { return height_; }
  void SetBounds(float x, float y, float width, float height);
  void SetSize(float width, float height);

  TPlacement Align = TPlacement::None;
  TMargins Margins;

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool OwnVisible() const override { return visible_; }
  float Opacity() const { return opacity_; }
  void SetOpacity(float opacity);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  bool HitTest = true; // takes pointer events itself
  TCursor Cursor = TCursor::Default;
  THandler OnClick;

  // Has no visible effect; the main loop animates it to have a property of the view change every tick.
  float RotationCenterX = 0.5f, RotationCenterY = 0.5f;

  // The control's rectangle in client pixels (after the last layout).
  TRect AbsoluteRect() const;
  float AbsoluteOpacity() const;
  TWindowItem* ParentControl() const { return Parent() ? Parent()->AsControl() : nullptr; }
  TWindowItem* AsControl() override { return this; }
  virtual TControlKind Kind() const { return TControlKind::Other; }

  // Places aligned children inside this control, then their children.
  void PlaceChildren();

  // Pointer input in the control's own pixels, as the window routes it. A control that takes a
  // press also gets the moves and the release until the button is released.
  virtual void MouseDown(TPointerButton, THeldInputs, float, float) {}
  virtual void MouseMove(THeldInputs, float, float) {}
  virtual void MouseUp(TPointerButton, THeldInputs, float, float) {}
  // The press ends without a release where the pointer is: the window lost the pointer or the
  // focus while a button was held. Ends what the press started as a release would, never clicks.
  virtual void PressCancelled(TPointerButton button, THeldInputs shift, float x, float y) {
    MouseUp(button, shift, x, y);
  }
  // The pointer's shape at (x, y) in the control's own pixels: its Cursor unless the control holds
  // things of their own (the 3D view's objects).
  virtual TCursor CursorAt(float, float) const { return Cursor; }
  // An open overlay (a drop-down list) lies over everything in OverlayRect (client pixels) and sees
  // every press first, wherever it lands.
  virtual bool OverlayOpen() const { return false; }
  virtual TRect OverlayRect() const { return {}; }
  // A left press and release on the control.
  virtual void Click() {
    if (OnClick) OnClick(this);
  }

  TFloatProperty FindFloatProperty(std::string_view path) override;

protected:
  void Changed(); // asks the window for a repaint
  void ParentChanged() override;
  virtual void RotationCenterChanged() { Changed(); }

private:
  float x_ = 0, y_ = 0, width_ = 100, height_ = 100;
  bool visible_ = true, enabled_ = true;
  float opacity_ = 1;
};

class TLayout : public TWindowItem {
public:
  TLayout() { HitTest = false; }
};

class TRectangle : public TWindowItem {
public:
  TControlKind Kind() const override { return TControlKind::Rectangle; }
  TFillStyle Fill;
  TOutline Stroke;
  float CornerRadius = 0; // a capsule uses half its height
};

class TRoundRect : public TRectangle {
public:
  TControlKind Kind() const override { return TControlKind::RoundRect; }
  TRoundRect() = default;
  float Radius() const { return Height() / 2 < Width() / 2 ? Height() / 2 : Width() / 2; }
};

struct TTextStyle {
  float Size = 12;
  bool Bold = false, Italic = false, Underline = false;
  TColour Color = 0; // 0: the style's label colour
  TTextPlace HorizontalPlace = TTextPlace::Start;
  TTextPlace VerticalPlace = TTextPlace::Center;
};

class TLabel : public TWindowItem {
public:
  TControlKind Kind() const override { return TControlKind::Label; }
  TLabel() { HitTest = false; }
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  TTextStyle TextStyle;

private:
  std::string text_;
};

class TImage : public TWindowItem {
public:
  TControlKind Kind() const override { return TControlKind::Image; }
  const TPixelImage* Bitmap = nullptr; // shown scaled to fit, proportions kept, centred
};
