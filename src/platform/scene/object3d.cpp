// Transforms, rotation angles, copies and change requests of 3D objects.
#include "platform/scene/object3d.h"

#include "platform/scene/viewport3d.h"

#include <cmath>

namespace {

// An angle reduced into [0, 360).
double Reduce360(double a) {
  // trunc rounds towards zero, so a negative angle stays negative here and needs the step below:
  // -390 becomes -30, then 330.
  a -= 360.0 * std::trunc(a / 360.0);
  if (a < 0) a += 360.0;
  return a;
}

} // namespace

// The owner is a reference and stays. No redraw is requested, so AssignTo can fill a copy quietly.
TPosition& TPosition::operator=(const TPosition& other) {
  point_ = other.point_;
  defaultValue_ = other.defaultValue_;
  return *this;
}

void TPosition::SetX(float x) {
  if (x == point_.X) return;
  point_.X = x;
  owner_.Changed();
}

void TPosition::SetY(float y) {
  if (y == point_.Y) return;
  point_.Y = y;
  owner_.Changed();
}

void TPosition::SetZ(float z) {
  if (z == point_.Z) return;
  point_.Z = z;
  owner_.Changed();
}

void TPosition::SetPoint(const TPoint3& p) {
  point_ = p;
  owner_.Changed();
}

float TRotationAngles::X() const {
  return owner_.shown_[0];
}
float TRotationAngles::Y() const {
  return owner_.shown_[1];
}
float TRotationAngles::Z() const {
  return owner_.shown_[2];
}
void TRotationAngles::SetX(float a) {
  owner_.ApplyRotationAngle(TObject3D::TAxis::X, a);
}
void TRotationAngles::SetY(float a) {
  owner_.ApplyRotationAngle(TObject3D::TAxis::Y, a);
}
void TRotationAngles::SetZ(float a) {
  owner_.ApplyRotationAngle(TObject3D::TAxis::Z, a);
}

// The order counts: each turn is about an axis the earlier ones may have moved, so another order
// can give another orientation.
void TRotationAngles::SetPoint(const TPoint3& a) {
  SetX(a.X);
  SetY(a.Y);
  SetZ(a.Z);
}

TObject3D::TObject3D(TShapeKind kind) : Position(*this), RotationAngle(*this), kind_(kind) {}

void TObject3D::SetSize(float width, float height, float depth) {
  width_ = width;
  height_ = height;
  depth_ = depth;
  Changed();
}

void TObject3D::SetOpacity(float opacity) {
  if (opacity == opacity_) return;
  opacity_ = opacity;
  Changed();
}

float TObject3D::AbsoluteOpacity() const {
  const TObject3D* parent = ParentControl3D();
  return parent ? opacity_ * parent->AbsoluteOpacity() : opacity_;
}

// Goes to the view directly, because Changed() is silent once visible_ is false and hiding would
// not be redrawn.
void TObject3D::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (TViewport3D* view = Viewport()) view->RequestRedraw();
}

// The angles are taken as given, not checked against q. Later turns are measured from them: with
// 30 shown for X, setting 50 turns by 20.
void TObject3D::SetDesignOrientation(const TQuaternion& q, const TPoint3& shownAngles) {
  quaternion_ = q;
  applied_[0] = shown_[0] = shownAngles.X;
  applied_[1] = shown_[1] = shownAngles.Y;
  applied_[2] = shown_[2] = shownAngles.Z;
  Changed();
}

void TObject3D::ApplyRotationAngle(TAxis axis, float angle) {
  const int i = int(axis);
  // The turn still to make: from 350 to 10 it is -340, reduced to 20. Going from 10 to 370 leaves
  // 0 and changes nothing.
  const double d = Reduce360(double(angle) - double(applied_[i]));
  if (d == 0) return;

  // The new turn is about the object's own axis, before its present orientation: q := q * r.
  static const TPoint3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  quaternion_ = quaternion_ * TQuaternion::FromAxisAngle(axes[i], d);
  // applied_ keeps the raw angle as the base for the next difference, shown_ the reduced one:
  // going from 0 to 370 stores 370 and 10.
  applied_[i] = angle;
  shown_[i] = float(Reduce360(angle));

  // Turns about different axes don't cancel by undoing the angles alone: X 90, Y 90, X 0, Y 0
  // would leave the object tilted. When all three angles are back near 0, the orientation is reset
  // outright, which also clears rounding drift.
  if (std::fabs(shown_[0]) < 0.0001f && std::fabs(shown_[1]) < 0.0001f && std::fabs(shown_[2]) < 0.0001f) {
    quaternion_ = TQuaternion::Identity();
    for (int k = 0; k < 3; ++k)
      applied_[k] = shown_[k] = 0;
  }
  Changed();
}

// The leftmost matrix acts first. Width, height and depth are not in it, so they don't stretch the
// children.
TMatrix4 TObject3D::LocalMatrix() const {
  return TMatrix4::Scaling(Scale) * TMatrix4::Rotation(quaternion_) * TMatrix4::Translation(Position.Point());
}

TMatrix4 TObject3D::AbsoluteMatrix() const {
  const TObject3D* parent = ParentControl3D();
  return parent ? LocalMatrix() * parent->AbsoluteMatrix() : LocalMatrix();
}

TPointD TObject3D::AbsolutePosition() const {
  return AbsoluteMatrix().TransformD({0, 0, 0});
}

TPoint3 TObject3D::InOwnFrame(const TPointD& world) const {
  const TPointD local = AbsoluteMatrix().Inverse().TransformD(world);
  return {float(local.X), float(local.Y), float(local.Z)};
}

void TObject3D::ParentChanged() {
  FindViewport();
}

void TObject3D::FindViewport() {
  TObject3D* parent = ParentControl3D();
  // A 3D parent's view is inherited, so a parent must be settled before its children, as the
  // recursion does. Otherwise the direct parent itself must be a view, or there is none.
  viewport_ = parent ? parent->viewport_ : Parent() ? Parent()->AsViewport3D() : nullptr;
  for (const auto& child : Children())
    if (TObject3D* c = child->AsObject3D()) c->FindViewport();
}

void TObject3D::Changed() {
  if (!visible_) return;
  if (TViewport3D* view = Viewport()) view->RequestRedraw();
}

// CreateSame picks the type and the virtual AssignTo fills it in; 3D children are cloned in order,
// others are left out.
std::unique_ptr<TObject3D> TObject3D::Clone() const {
  std::unique_ptr<TObject3D> copy = CreateSame();
  AssignTo(*copy);
  for (const auto& child : Children())
    if (const TObject3D* child3d = child->AsObject3D()) copy->AdoptChild(child3d->Clone());
  return copy;
}

void TObject3D::AssignTo(TObject3D& copy) const {
  copy.Position = Position;
  copy.Scale = Scale;
  // Quaternion and applied angles belong together: without the latter, the next angle set on the
  // copy would turn it by the wrong amount.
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

// The returned functions hold a bare this, so they must not be called after the object is gone.
// Writes go through the setters and their redraw requests; an unknown path gives a property that
// tests false.
TFloatProperty TObject3D::FindFloatProperty(std::string_view path) {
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

TPoint3 TLight::ShineDirection() const {
  return AbsoluteMatrix().TransformVector({0, 0, 1}).Normalize();
}

void TCylinder::AssignTo(TObject3D& copy) const {
  TObject3D::AssignTo(copy);
  // The cast holds because Clone passes an object made by this one's own CreateSame.
  static_cast<TCylinder&>(copy).SegmentsAround = SegmentsAround;
}

void TStrokeCube::AssignTo(TObject3D& copy) const {
  TObject3D::AssignTo(copy);
  static_cast<TStrokeCube&>(copy).Color = Color;
}

void TText3D::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

void TText3D::AssignTo(TObject3D& copy) const {
  TObject3D::AssignTo(copy);
  auto& text = static_cast<TText3D&>(copy);
  // Set past SetText, so no redraw is requested; the materials below are shared, not duplicated.
  text.text_ = text_;
  text.BackFaceMaterial = BackFaceMaterial;
  text.SideWallMaterial = SideWallMaterial;
}
