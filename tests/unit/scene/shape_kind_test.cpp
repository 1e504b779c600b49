// Each 3D object's kind, and what goes by it: its copies, the unit mesh it is drawn with, and how a
// press through the view reaches it. A bare view, no window.
#include "platform/scene/camera.h"
#include "platform/scene/meshes.h"
#include "platform/scene/viewport3d.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr float ViewWidth = 345, ViewHeight = 540;

struct TShapeCase {
  const char* What;
  std::function<std::unique_ptr<TObject3D>()> Make;
  TShapeKind Kind;
  const TUnitMesh* UnitMesh;
  bool HitInTheMiddle; // a ray through the object's centre
  bool HitNearACorner; // a ray through its box's front face, just inside one corner
};

template <class T> std::unique_ptr<TObject3D> Make() {
  return std::make_unique<T>();
}

std::unique_ptr<TObject3D> CylinderOf(int segments) {
  auto cylinder = std::make_unique<TCylinder>();
  cylinder->SegmentsAround = segments;
  return cylinder;
}

const TShapeCase Shapes[] = {
    {"dummy", Make<TDummy>, TShapeKind::Dummy, nullptr, false, false},
    {"light", Make<TLight>, TShapeKind::Light, nullptr, false, false},
    {"cube", Make<TCube>, TShapeKind::Cube, &UnitCubeMesh(), true, true},
    {"round cube", Make<TRoundCube>, TShapeKind::RoundCube, &UnitRoundCubeMesh(), true, false},
    {"cylinder", [] { return CylinderOf(12); }, TShapeKind::Cylinder, &UnitCylinderMesh(12), true, false},
    {"plane", Make<TPlane>, TShapeKind::Plane, &UnitPlaneMesh(), true, false},
    {"stroke cube", Make<TStrokeCube>, TShapeKind::StrokeCube, &UnitWireCubeMesh(), true, true},
    {"3D text", Make<TText3D>, TShapeKind::Text3D, nullptr, true, true},
};

TEST(ShapeKind, EachObjectHasItsKindAndItsCopiesKeepIt) {
  for (const TShapeCase& c : Shapes) {
    const std::unique_ptr<TObject3D> object = c.Make();
    EXPECT_EQ(object->Kind(), c.Kind) << c.What;
    EXPECT_EQ(object->Clone()->Kind(), c.Kind) << c.What;
  }
}

TEST(ShapeKind, TheUnitMeshGoesByTheKind) {
  for (const TShapeCase& c : Shapes)
    EXPECT_EQ(UnitMeshOf(*c.Make()), c.UnitMesh) << c.What;
  // The cylinder's mesh follows its segments, with at least three of them.
  EXPECT_EQ(UnitMeshOf(*CylinderOf(40)), &UnitCylinderMesh(40));
  EXPECT_NE(UnitMeshOf(*CylinderOf(40)), UnitMeshOf(*CylinderOf(12)));
  EXPECT_EQ(UnitMeshOf(*CylinderOf(1)), &UnitCylinderMesh(3));
}

// One object, 2 units each way, at the world's origin, where the camera looks.
struct TOneObjectView {
  TViewport3D View;
  TObject3D* Object = nullptr;

  explicit TOneObjectView(std::unique_ptr<TObject3D> object) {
    View.SetBounds(0, 0, ViewWidth, ViewHeight);
    object->SetSize(2, 2, 2);
    object->HitTest = true; // even the kinds that are made without it
    Object = object.get();
    View.AdoptChild(std::move(object));
  }

  TObject3D* At(const TPoint3& world) const {
    double x = 0, y = 0;
    TViewCamera::Project(world, ViewWidth, ViewHeight, x, y);
    return View.ObjectAt(float(x), float(y)).Object;
  }
};

TEST(ShapeKind, APressReachesAnObjectByTheShapeOfItsKind) {
  // Near a corner of the face toward the viewer: inside the box, outside the rounded cube, the
  // cylinder's circle and the plane through the middle.
  const TPoint3 middle{0, 0, 0}, nearCorner{0.99f, 0.99f, -1};
  for (const TShapeCase& c : Shapes) {
    const TOneObjectView view(c.Make());
    EXPECT_EQ(view.At(middle), c.HitInTheMiddle ? view.Object : nullptr) << c.What;
    EXPECT_EQ(view.At(nearCorner), c.HitNearACorner ? view.Object : nullptr) << c.What;
  }
}

TEST(ShapeKind, AHiddenObjectOrOneWithoutHitTestIsNeverReached) {
  TOneObjectView hidden(Make<TCube>());
  hidden.Object->SetVisible(false);
  EXPECT_EQ(hidden.At({0, 0, 0}), nullptr);
  TOneObjectView untouchable(Make<TCube>());
  untouchable.Object->HitTest = false;
  EXPECT_EQ(untouchable.At({0, 0, 0}), nullptr);
}

} // namespace
