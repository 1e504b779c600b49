// 3D objects of the retained scene: a transform (scale, then rotation, then translation by Position,
// relative to the parent), a size, opacity, visibility, hit-testing, a material, pointer and render
// events. Changes ask the view for a redraw. Knows nothing of how objects are drawn.
#pragma once

#include "platform/controls/control.h"
#include "platform/geometry/geometry.h"
#include "platform/core/node.h"

#include <cstdint>
#include <memory>
#include <string>

class TObject3D;
class TViewport3D;
class TRenderContext; // the drawing context handed to render events; opaque to the scene

// What a 3D object is, fixed when it is made. Picking, the choice of unit mesh and drawing all go by
// it, so the three can never sort an object differently.
enum class TShapeKind : std::uint8_t { Dummy, Light, Cube, RoundCube, Cylinder, Plane, StrokeCube, Text3D };

using TRenderHandler = std::function<void(TNode* Sender, TRenderContext* Context)>;
using TPointerHandler3D = std::function<void(TNode* Sender, TPointerButton Button, THeldInputs Shift, float X,
                                             float Y, TVector4 RayPos, TVector4 RayDir)>;
using TPointerMoveHandler3D =
    std::function<void(TNode* Sender, THeldInputs Shift, float X, float Y, TVector4 RayPos, TVector4 RayDir)>;

// A lit material: colours (ARGB) and an optional texture multiplied in.
class TLightMaterialSource : public TNode {
public:
  TColour Diffuse = 0xFFFFFFFF;
  TColour Ambient = 0xFF202020;
  TColour Emissive = 0x00000000;
  TColour Specular = 0xFF606060;
  int Shininess = 30;
  const TPixelImage* Texture = nullptr;
};

// An object's position: a point, plus a spare default-value slot that the scene never uses.
class TPosition {
public:
  explicit TPosition(TObject3D& owner) : owner_(owner) {}
  TPosition(const TPosition&) = delete;
  TPosition& operator=(const TPosition& other); // copies the values, keeps the owner

  float X() const { return point_.X; }
  float Y() const { return point_.Y; }
  float Z() const { return point_.Z; }
  void SetX(float x); // a change only when the value differs
  void SetY(float y);
  void SetZ(float z);
  TPoint3 Point() const { return point_; }
  void SetPoint(const TPoint3& p); // always a change: one redraw request

  TPoint3 DefaultValue() const { return defaultValue_; }
  void SetDefaultValue(const TPoint3& v) { defaultValue_ = v; }

private:
  TObject3D& owner_;
  TPoint3 point_;
  TPoint3 defaultValue_;
};

// The three rotation angles in degrees. Each assignment turns the stored quaternion by the difference
// to the value last applied, about the object's own axis (see TObject3D::ApplyRotationAngle).
class TRotationAngles {
public:
  explicit TRotationAngles(TObject3D& owner) : owner_(owner) {}
  TRotationAngles(const TRotationAngles&) = delete;
  TRotationAngles& operator=(const TRotationAngles&) = delete;

  float X() const; // the shown angle, in [0, 360)
  float Y() const;
  float Z() const;
  void SetX(float a);
  void SetY(float a);
  void SetZ(float a);
  TPoint3 Point() const { return {X(), Y(), Z()}; }
  void SetPoint(const TPoint3& a); // X, then Y, then Z

private:
  TObject3D& owner_;
};

class TObject3D : public TNode {
public:
  explicit TObject3D(TShapeKind kind);

  TShapeKind Kind() const { return kind_; }

  TPosition Position;
  TRotationAngles RotationAngle;
  TPoint3 Scale{1, 1, 1};

  float Width() const { return width_; }
  float Height() const { return height_; }
  float Depth() const { return depth_; }
  void SetSize(float width, float height, float depth);

  float Opacity() const { return opacity_; }
  void SetOpacity(float opacity);
  float AbsoluteOpacity() const; // Opacity times the parent's absolute opacity

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool OwnVisible() const override { return visible_; }

  bool HitTest = true;
  bool AutoCapture = false; // a press captures the pointer until the button is released
  TCursor Cursor = TCursor::Default;
  TLightMaterialSource* MaterialSource = nullptr; // not owned: the form's material sources

  THandler OnClick;
  TPointerHandler3D OnMouseDown, OnMouseUp;
  TPointerMoveHandler3D OnMouseMove;
  TRenderHandler OnRender;

  // Orientation as a unit quaternion and the angle last applied per axis.
  TQuaternion Quaternion() const { return quaternion_; }
  // Design-time orientation: the stored quaternion and the angles shown with it.
  void SetDesignOrientation(const TQuaternion& q, const TPoint3& shownAngles);

  TMatrix4 LocalMatrix() const;                   // scale, then rotate, then translate
  TMatrix4 AbsoluteMatrix() const;                // local, then the parents' up to the view (the world frame)
  TPointD AbsolutePosition() const;               // the object's origin in the world frame
  TPoint3 InOwnFrame(const TPointD& world) const; // a world point in this object's frame
  TObject3D* ParentControl3D() const { return Parent() ? Parent()->AsObject3D() : nullptr; }
  TObject3D* AsObject3D() override { return this; }
  TViewport3D* Viewport() const { return viewport_; } // the view the object is drawn in, if any

  // A copy: same type and settings, copies of the children; no name, no handlers, no parent.
  std::unique_ptr<TObject3D> Clone() const;

  TFloatProperty FindFloatProperty(std::string_view path) override;

  // Asks the view for a redraw, unless the object is hidden.
  void Changed();

protected:
  virtual std::unique_ptr<TObject3D> CreateSame() const = 0;
  void ParentChanged() override;
  // Copies the settings of this type; derived classes add theirs and call the base.
  virtual void AssignTo(TObject3D& copy) const;

private:
  friend class TRotationAngles;
  enum class TAxis { X, Y, Z };
  void ApplyRotationAngle(TAxis axis, float angle);

  void FindViewport(); // for this object and those beneath it, after a move in the tree

  const TShapeKind kind_;
  TViewport3D* viewport_ = nullptr;
  float width_ = 1, height_ = 1, depth_ = 1;
  float opacity_ = 1;
  bool visible_ = true;
  TQuaternion quaternion_;
  float applied_[3] = {0, 0, 0}; // the angle last applied, per axis
  float shown_[3] = {0, 0, 0};   // the angle shown, in [0, 360)
};

// Helper so each shape declares its kind and its copy in one line.
template <class Derived, TShapeKind K> class TShape3D : public TObject3D {
public:
  TShape3D() : TObject3D(K) {}

protected:
  std::unique_ptr<TObject3D> CreateSame() const override { return std::make_unique<Derived>(); }
};

class TDummy : public TShape3D<TDummy, TShapeKind::Dummy> {
public:
  TDummy() { HitTest = false; }
};

class TLight : public TShape3D<TLight, TShapeKind::Light> {
public:
  TLight() { HitTest = false; }
  TColour Color = 0xFFFFFFFF;
  bool Enabled = true;
  // A directional light shines along its own +Z axis.
  TPoint3 ShineDirection() const;
};

class TCube : public TShape3D<TCube, TShapeKind::Cube> {};
class TRoundCube : public TShape3D<TRoundCube, TShapeKind::RoundCube> {};

class TCylinder : public TShape3D<TCylinder, TShapeKind::Cylinder> {
public:
  int SegmentsAround = 32;

protected:
  void AssignTo(TObject3D& copy) const override;
};

class TPlane : public TShape3D<TPlane, TShapeKind::Plane> {};

class TStrokeCube : public TShape3D<TStrokeCube, TShapeKind::StrokeCube> {
public:
  TColour Color = 0xFF000000;

protected:
  void AssignTo(TObject3D& copy) const override;
};

class TText3D : public TShape3D<TText3D, TShapeKind::Text3D> {
public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  TLightMaterialSource* BackFaceMaterial = nullptr;
  TLightMaterialSource* SideWallMaterial = nullptr;

protected:
  void AssignTo(TObject3D& copy) const override;

private:
  std::string text_;
};
