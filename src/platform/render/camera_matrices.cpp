// Camera matrices. The view matrix is the camera basis as rows, then the eye moved to the origin.
#include "platform/render/camera_matrices.h"

#include "platform/scene/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

glm::mat4 CameraViewMatrix() {
  const TPoint3 r = TViewCamera::Right(), u = TViewCamera::Up(), f = TViewCamera::Forward();
  const TPoint3 e = TViewCamera::Eye();
  const glm::vec3 right(r.X, r.Y, r.Z), up(u.X, u.Y, u.Z), back(-f.X, -f.Y, -f.Z), eye(e.X, e.Y, e.Z);
  glm::mat4 view(1.0f);
  for (int k = 0; k < 3; ++k) { // GLM indexes [column][row]
    view[k][0] = right[k];
    view[k][1] = up[k];
    view[k][2] = back[k];
  }
  view[3][0] = -glm::dot(right, eye);
  view[3][1] = -glm::dot(up, eye);
  view[3][2] = -glm::dot(back, eye);
  return view;
}

glm::mat4 CameraProjectionMatrix(double width, double height, double narrowest) {
  const double aspect = height > 0 ? width / height : 1;
  const float fovy = TViewCamera::Narrow(width, height, narrowest)
                         ? float(2 * std::atan(1 / TViewCamera::M22(width, height, narrowest)))
                         : glm::radians(float(TViewCamera::FieldOfViewDegrees));
  return glm::perspective(fovy, float(aspect), float(TViewCamera::NearPlane), float(TViewCamera::FarPlane));
}

glm::mat4 ToColumnMajor(const TMatrix4& m) {
  // Row-vector M[row][col] is column-vector M^T, which GLM stores as [col][row]: the same numbers.
  glm::mat4 out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      out[i][j] = float(m.M[std::size_t(i)][std::size_t(j)]);
  return out;
}
