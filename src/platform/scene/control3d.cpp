// Transforms, rotation angles, copies and change requests of 3D objects.
#include "platform/scene/control3d.h"

#include "platform/scene/viewport3d.h"

#include <cmath>

namespace {

// An angle reduced into [0, 360).
double Reduce360(double a) {
  // Truncation keeps the sign, so 750 becomes 30 while -30 stays -30 and needs the step below to
  // become 330.
  a -= 360.0 * std::trunc(a / 360.0);
  if (a < 0) a += 360.0;
  return a;
}

} // namespace

// The owner is left alone, so a copied position goes on reporting to the object it belongs to. No
// redraw is requested here.
TPosition3D& TPosition3D::operator=(const TPosition3D& other) {
  point_ = other.point_;
  defaultValue_ = other.defaultValue_;
  return *this;
}

void TPosition3D::SetX(float x) {
  if (x == point_.X) return;
  point_.X = x;
  owner_.Changed();
}

void TPosition3D::SetY(float y) {
  if (y == point_.Y) return;
  point_.Y = y;
  owner_.Changed();
}

void TPosition3D::SetZ(float z) {
  if (z == point_.Z) return;
  point_.Z = z;
  owner_.Changed();
}

// Unlike the single-axis setters, this reports a change even when the point is the same.
void TPosition3D::SetPoint(const TPoint3D& p) {
  point_ = p;
  owner_.Changed();
}

float TRotationAngle3D::X() const {
  return owner_.shown_[0];
}
float TRotationAngle3D::Y() const {
  return owner_.shown_[1];
}
float TRotationAngle3D::Z() const {
  return owner_.shown_[2];
}
void TRotationAngle3D::SetX(float a) {
  owner_.ApplyRotationAngle(TControl3D::TAxis::X, a);
}
void TRotationAngle3D::SetY(float a) {
  owner_.ApplyRotationAngle(TControl3D::TAxis::Y, a);
}
void TRotationAngle3D::SetZ(float a) {
  owner_.ApplyRotationAngle(TControl3D::TAxis::Z, a);
}

// Each axis is a separate turn on top of the one before, so the order X, Y, Z affects the final
// orientation.
void TRotationAngle3D::SetPoint(const TPoint3D& a) {
  SetX(a.X);
  SetY(a.Y);
  SetZ(a.Z);
}

TControl3D::TControl3D(TShapeKind kind) : Position(*this), RotationAngle(*this), kind_(kind) {}

void TControl3D::SetSize(float width, float height, float depth) {
  width_ = width;
  height_ = height;
  depth_ = depth;
  Changed();
}

void TControl3D::SetOpacity(float opacity) {
  if (opacity == opacity_) return;
  opacity_ = opacity;
  Changed();
}

// Opacities multiply up the chain of 3D parents: 0.5 inside 0.5 gives 0.25.
float TControl3D::AbsoluteOpacity() const {
  const TControl3D* parent = ParentControl3D();
  return parent ? opacity_ * parent->AbsoluteOpacity() : opacity_;
}

void TControl3D::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Changed() ignores hidden objects, so it would miss the moment of hiding; the redraw is
  // requested directly.
  if (TViewport3D* view = Viewport()) view->RequestRedraw();
}

// Takes the orientation and its angles as given, without deriving one from the other. Later angle
// changes turn q by their difference from these angles.
void TControl3D::SetDesignOrientation(const TQuaternion3D& q, const TPoint3D& shownAngles) {
  quaternion_ = q;
  applied_[0] = shown_[0] = shownAngles.X;
  applied_[1] = shown_[1] = shownAngles.Y;
  applied_[2] = shown_[2] = shownAngles.Z;
  Changed();
}

// Angles are not turned into an orientation afresh; only the difference from the last applied
// angle is added as a turn. Going from 30 to 90 turns by 60, and going from 90 to 30 turns by 300,
// which ends in the same place.
void TControl3D::ApplyRotationAngle(TAxis axis, float angle) {
  const int i = int(axis);
  const double d = Reduce360(double(angle) - double(applied_[i]));
  // A difference of whole turns also stops here, leaving the stored angles as they were: after 0,
  // setting 360 still shows 0.
  if (d == 0) return;

  // The new turn is about the object's own axis, before its present orientation: q := q * r.
  static const TPoint3D axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  quaternion_ = quaternion_ * TQuaternion3D::FromAxisAngle(axes[i], d);
  // The applied angle is kept as asked and only the shown one is reduced: 400 is applied as 400
  // and shown as 40.
  applied_[i] = angle;
  shown_[i] = float(Reduce360(angle));

  // Turns about different axes need not cancel when their angles return to zero: X 90, Y 90, X 0,
  // Y 0 leaves the object turned. Resetting here makes three zero angles mean no rotation, and
  // also drops accumulated rounding error.
  if (std::fabs(shown_[0]) < 0.0001f && std::fabs(shown_[1]) < 0.0001f && std::fabs(shown_[2]) < 0.0001f) {
    quaternion_ = TQuaternion3D::Identity();
    for (int k = 0; k < 3; ++k)
      applied_[k] = shown_[k] = 0;
  }
  Changed();
}

TMatrix3D TControl3D::LocalMatrix() const {
  // The leftmost matrix applies first: scale, then rotation, then translation. Rotating before
  // scaling would skew an object with unequal scales, and translating earlier would scale and turn
  // its position. AbsoluteMatrix puts the parent on the right for the same reason.
  return TMatrix3D::Scaling(Scale) * TMatrix3D::Rotation(quaternion_) *
         TMatrix3D::Translation(Position.Point());
}

TMatrix3D TControl3D::AbsoluteMatrix() const {
  const TControl3D* parent = ParentControl3D();
  return parent ? LocalMatrix() * parent->AbsoluteMatrix() : LocalMatrix();
}

TPointD TControl3D::AbsolutePosition() const { return AbsoluteMatrix().TransformD({0, 0, 0}); }

TPoint3D TControl3D::AbsoluteToLocal(const TPointD& world) const {
  const TPointD local = AbsoluteMatrix().Inverse().TransformD(world);
  return {float(local.X), float(local.Y), float(local.Z)};
}

void TControl3D::ParentChanged() { FindViewport(); }

// The viewport is cached in each object, so the whole subtree must be refreshed when a parent
// changes. The parent's value is set before its children read it; an object outside any viewport
// gets null.
void TControl3D::FindViewport() {
  TControl3D* parent = ParentControl3D();
  viewport_ = parent ? parent->viewport_ : Parent() ? Parent()->AsViewport3D() : nullptr;
  for (const auto& child : Children())
    if (TControl3D* c = child->AsControl3D()) c->FindViewport();
}

// A change to a hidden object alters nothing on screen, so it costs no redraw. Only the object's
// own flag is checked, not its parents'.
void TControl3D::Changed() {
  if (!visible_) return;
  if (TViewport3D* view = Viewport()) view->RequestRedraw();
}

// CreateSame supplies the object and AssignTo, overridden by the derived classes, fills in its
// fields. 3D children are cloned recursively, other children are left out, and the copy is not
// added to a parent.
std::unique_ptr<TControl3D> TControl3D::Clone() const {
  std::unique_ptr<TControl3D> copy = CreateSame();
  AssignTo(*copy);
  for (const auto& child : Children())
    if (const TControl3D* child3d = child->AsControl3D()) copy->AddObject(child3d->Clone());
  return copy;
}

void TControl3D::AssignTo(TControl3D& copy) const {
  copy.Position = Position;
  copy.Scale = Scale;
  // Orientation and angles are copied directly, since replaying the angles through the setters
  // could give a different orientation.
  copy.quaternion_ = quaternion_;
  for (int k = 0; k < 3; ++k) {
    copy.applied_[k] = applied_[k];
    copy.shown_[k] = shown_[k];
  }
  copy.width_ = width_;
  copy.height_ = height_;
  copy.depth_ = depth_;
  copy.opacity_ = opacity_;
  copy.visible_ = visible_;
  copy.HitTest = HitTest;
  copy.AutoCapture = AutoCapture;
  copy.Cursor = Cursor;
  copy.MaterialSource = MaterialSource;
}

// The returned functions hold this pointer, so they must not be used after the object is gone.
// Writes go through the setters and so request redraws; an unknown path gives an empty property.
TFloatProperty TControl3D::FindFloatProperty(std::string_view path) {
  if (path == "Position.X") return {[this] { return Position.X(); }, [this](float v) { Position.SetX(v); }};
  if (path == "Position.Y") return {[this] { return Position.Y(); }, [this](float v) { Position.SetY(v); }};
  if (path == "Position.Z") return {[this] { return Position.Z(); }, [this](float v) { Position.SetZ(v); }};
  if (path == "Opacity") return {[this] { return opacity_; }, [this](float v) { SetOpacity(v); }};
  if (path == "RotationAngle.X")
    return {[this] { return RotationAngle.X(); }, [this](float v) { RotationAngle.SetX(v); }};
  if (path == "RotationAngle.Y")
    return {[this] { return RotationAngle.Y(); }, [this](float v) { RotationAngle.SetY(v); }};
  if (path == "RotationAngle.Z")
    return {[this] { return RotationAngle.Z(); }, [this](float v) { RotationAngle.SetZ(v); }};
  return {};
}

// A light shines along its own +Z axis. Normalising removes the length that the scales of the
// light and its parents bring in.
TPoint3D TLight::ShineDirection() const {
  return AbsoluteMatrix().TransformVector({0, 0, 1}).Normalize();
}

void TCylinder::AssignTo(TControl3D& copy) const {
  TControl3D::AssignTo(copy);
  // The cast requires copy to be a TCylinder; Clone relies on CreateSame for that.
  static_cast<TCylinder&>(copy).SubdivisionsAxes = SubdivisionsAxes;
}

void TStrokeCube::AssignTo(TControl3D& copy) const {
  TControl3D::AssignTo(copy);
  static_cast<TStrokeCube&>(copy).Color = Color;
}

void TText3D::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

void TText3D::AssignTo(TControl3D& copy) const {
  TControl3D::AssignTo(copy);
  // As with the other overrides, copy must be of this same class. The base call has already copied
  // MaterialSource, so only the back and shaft materials remain.
  auto& text = static_cast<TText3D&>(copy);
  text.text_ = text_;
  text.MaterialBackSource = MaterialBackSource;
  text.MaterialShaftSource = MaterialShaftSource;
}
