// The single-precision matrices a recorded frame holds: column vectors, stored column by column as
// GL takes them, with the products in the very order the renderer's math library forms them, so a
// frame recorded here draws and projects to the same bits. No GL and no math library here.
#pragma once

#include "platform/geometry/geometry.h"

struct TFrameVec2 {
  float X = 0, Y = 0;
  bool operator==(const TFrameVec2&) const = default;
};

struct TFrameVec4 {
  float X = 0, Y = 0, Z = 0, W = 0;
};

struct TFrameMatrix {
  float M[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}; // [column][row]
  bool operator==(const TFrameMatrix&) const = default;
};

TFrameMatrix operator*(const TFrameMatrix& a, const TFrameMatrix& b); // b first, then a
TFrameVec4 operator*(const TFrameMatrix& m, const TFrameVec4& v);

// p * m (row vectors, the scene's) as the same map on column vectors.
TFrameMatrix ColumnMajor(const TMatrix4& m);
// World to camera: x along the camera's Right, y along its Up, looking toward -z (Forward).
TFrameMatrix CameraView();
// The standard GL perspective for a width x height view (aspect 1 when height is 0); a view narrower
// than `narrowest` keeps that proportion's horizontal angle (TViewCamera).
TFrameMatrix CameraProjection(double width, double height, double narrowest = 0);
