// The view's camera (TViewCamera, scene/camera.h) as the matrices OpenGL draws with (column vectors,
// GLM), built from its basis and projection constants so drawing and picking can never disagree.
// Also turns the scene's row-vector matrices into GLM's. No GL calls here, so it is checked without
// a display.
#pragma once

#include "platform/geometry/geometry.h"

#include <glm/glm.hpp>

// World to camera: x along the camera's Right, y along its Up, looking toward -z (Forward).
glm::mat4 CameraViewMatrix();
// The standard GL perspective for a width x height view (aspect 1 when height is 0); a view narrower
// than `narrowest` keeps that proportion's horizontal angle (TViewCamera).
glm::mat4 CameraProjectionMatrix(double width, double height, double narrowest = 0);
// p * m (row vectors) as the same map on column vectors.
glm::mat4 ToColumnMajor(const TMatrix4& m);
