// The 3D view's one fixed camera and its perspective projection, in the world frame
// (+X right of the screen, -Y up the screen, +Z away from the viewer). Pure math, no drawing.
#pragma once

#include "platform/geometry/geometry.h"

// narrowest: a proportion (width / height) below which the view keeps the horizontal angle it has at
// that proportion, its vertical angle growing instead, so nothing is lost at the sides; at 0 the
// vertical angle holds at every proportion.
struct TViewCamera {
  static constexpr double FieldOfViewDegrees = 45; // vertical, at the narrowest proportion and wider
  static constexpr double NearPlane = 1, FarPlane = 1000;

  // The eye 20 units from the origin, tipped 20 degrees over it, looking at the origin.
  static TPoint3 Eye();
  static TPoint3 Right();   // the screen's right, in the world frame
  static TPoint3 Up();      // the screen's up
  static TPoint3 Forward(); // the viewing direction

  // A world point in the camera's frame: x right, y up, looking toward -z.
  static TPoint3 ToCamera(const TPoint3& world);
  // A world point to view pixels (y downward) for a width x height view.
  static void Project(const TPoint3& world, double width, double height, double& x, double& y,
                      double narrowest = 0);
  // The unit direction, in the world frame, of the ray from the eye through view pixel (x, y).
  static TPoint3 RayDirection(double x, double y, double width, double height, double narrowest = 0);
  // The projection's scale factors m11 and m22.
  static double M22(double width, double height, double narrowest = 0);
  static double M11(double width, double height, double narrowest = 0);
  // Whether a width x height view is narrower than `narrowest`.
  static bool Narrow(double width, double height, double narrowest);
};
