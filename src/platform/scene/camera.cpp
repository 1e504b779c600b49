// The fixed camera: an eye at (0, 0, -20) under a holder turned -20 degrees about X.
#include "platform/scene/camera.h"

#include <cmath>

namespace {
const double Tilt = 20 * M_PI / 180;
}

// About (0, -6.84, -18.79): negative Y is up, so the eye sits above the origin and in front of it.
TPoint3 TViewCamera::Eye() {
  return {0, float(-20 * std::sin(Tilt)), float(-20 * std::cos(Tilt))};
}
TPoint3 TViewCamera::Right() {
  return {1, 0, 0};
}
TPoint3 TViewCamera::Up() {
  return {0, float(-std::cos(Tilt)), float(std::sin(Tilt))};
}
TPoint3 TViewCamera::Forward() {
  return {0, float(std::sin(Tilt)), float(std::cos(Tilt))};
}

// Subtracts the eye, then projects onto the camera's axes. The world origin comes out as (0, 0,
// -20), so points ahead have a negative Z.
TPoint3 TViewCamera::ToCamera(const TPoint3& world) {
  const double dx = double(world.X) - 0;
  const double dy = double(world.Y) + 20 * std::sin(Tilt);
  const double dz = double(world.Z) + 20 * std::cos(Tilt);
  // Camera axes: right (1,0,0), up (0,-cos,sin), back (0,-sin,-cos).
  return {float(dx), float(-std::cos(Tilt) * dy + std::sin(Tilt) * dz),
          float(-std::sin(Tilt) * dy - std::cos(Tilt) * dz)};
}

namespace {
double Aspect(double width, double height) {
  return height > 0 ? width / height : 1;
}
double VerticalScale() {
  // Half of 45 degrees gives 1 / tan(22.5), about 2.414.
  return 1 / std::tan(TViewCamera::FieldOfViewDegrees / 2 * M_PI / 180);
}
} // namespace

bool TViewCamera::Narrow(double width, double height, double narrowest) {
  return Aspect(width, height) < narrowest;
}

// M11 equals M22 divided by the aspect in both branches, so shapes keep their proportions. With
// aspect 1 and narrowest 2, both factors are about 1.207.
double TViewCamera::M22(double width, double height, double narrowest) {
  if (Narrow(width, height, narrowest)) return VerticalScale() * Aspect(width, height) / narrowest;
  return VerticalScale();
}

double TViewCamera::M11(double width, double height, double narrowest) {
  if (Narrow(width, height, narrowest)) return VerticalScale() / narrowest;
  return VerticalScale() / Aspect(width, height);
}

// The point must lie ahead of the eye, as its depth is a divisor.
void TViewCamera::Project(const TPoint3& world, double width, double height, double& x, double& y,
                          double narrowest) {
  const TPoint3 c = ToCamera(world);
  x = (1 + c.X / -double(c.Z) * M11(width, height, narrowest)) * width / 2;
  y = (1 - c.Y / -double(c.Z) * M22(width, height, narrowest)) * height / 2;
}

// Undoes Project for a point at depth 1, so width and height must not be zero. The view's centre
// pixel gives cx = cy = 0 and hence Forward().
TPoint3 TViewCamera::RayDirection(double x, double y, double width, double height, double narrowest) {
  const double cx = (2 * x / width - 1) / M11(width, height, narrowest);
  const double cy = (1 - 2 * y / height) / M22(width, height, narrowest);
  const double cz = -1;
  // Back to the world: right * cx + up * cy + back * cz.
  const double s = std::sin(Tilt), c = std::cos(Tilt);
  const TPoint3 d{float(cx), float(-c * cy - s * cz), float(s * cy - c * cz)};
  return d.Normalize();
}
