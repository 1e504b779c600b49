// Products and camera matrices. The sums run as the renderer's library runs them (a matrix times a
// vector in two pairs, a product of matrices left to right); a test holds the two to the bit.
#include "platform/frame/frame_matrix.h"

#include "platform/scene/camera.h"

#include <cmath>
#include <cstddef>

// Column c of the result is a applied to column c of b. Float addition rounds at each step, so
// regrouping these terms can change the last bits.
TFrameMatrix operator*(const TFrameMatrix& a, const TFrameMatrix& b) {
  TFrameMatrix out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      out.M[c][r] =
          a.M[0][r] * b.M[c][0] + a.M[1][r] * b.M[c][1] + a.M[2][r] * b.M[c][2] + a.M[3][r] * b.M[c][3];
  return out;
}

TFrameVec4 operator*(const TFrameMatrix& m, const TFrameVec4& v) {
  const float in[4] = {v.X, v.Y, v.Z, v.W};
  float out[4];
  for (int r = 0; r < 4; ++r)
    out[r] = (m.M[0][r] * in[0] + m.M[1][r] * in[1]) + (m.M[2][r] * in[2] + m.M[3][r] * in[3]);
  return {out[0], out[1], out[2], out[3]};
}

// A row-vector translation sits in M[3][0..2], and the same indices name column 3 here, where a
// column vector needs it; swapping i and j would break it.
TFrameMatrix ColumnMajor(const TMatrix4& m) {
  // Row-vector M[row][col] is column-vector M^T, stored [col][row]: the same numbers.
  TFrameMatrix out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      out.M[i][j] = float(m.M[std::size_t(i)][std::size_t(j)]);
  return out;
}

TFrameMatrix CameraView() {
  const TPoint3 r = TViewCamera::Right(), u = TViewCamera::Up(), f = TViewCamera::Forward();
  const TPoint3 e = TViewCamera::Eye();
  const float right[3] = {r.X, r.Y, r.Z}, up[3] = {u.X, u.Y, u.Z}, back[3] = {-f.X, -f.Y, -f.Z};
  const float eye[3] = {e.X, e.Y, e.Z};
  const auto dot = [&](const float a[3]) { return a[0] * eye[0] + a[1] * eye[1] + a[2] * eye[2]; };
  TFrameMatrix view;
  // The camera's axes become the rows of the upper 3 x 3, which undoes the camera's rotation as
  // long as they are orthonormal.
  for (int k = 0; k < 3; ++k) {
    view.M[k][0] = right[k];
    view.M[k][1] = up[k];
    view.M[k][2] = back[k];
  }
  // Takes the eye to the origin: with the eye at (0, 0, 5) and back (0, 0, 1), the world's origin
  // lands at z = -5, in front of the camera.
  view.M[3][0] = -dot(right);
  view.M[3][1] = -dot(up);
  view.M[3][2] = -dot(back);
  return view;
}

TFrameMatrix CameraProjection(double width, double height, double narrowest) {
  const double aspect = height > 0 ? width / height : 1;
  // A narrow view gets its angle back from M22: for M22 = 2, tanHalf comes out near 0.5 and
  // M[1][1] near 2 again.
  const float fovy = TViewCamera::Narrow(width, height, narrowest)
                         ? float(2 * std::atan(1 / TViewCamera::M22(width, height, narrowest)))
                         : float(TViewCamera::FieldOfViewDegrees) * float(0.01745329251994329576923690768489);
  const float a = float(aspect), zNear = float(TViewCamera::NearPlane), zFar = float(TViewCamera::FarPlane);
  const float tanHalf = std::tan(fovy / 2.0f);
  TFrameMatrix p;
  p.M[0][0] = 1.0f / (a * tanHalf);
  p.M[1][1] = 1.0f / tanHalf;
  // With M[3][2], maps the near plane to -1 and the far one to 1 after the division by W. For
  // planes 1 and 3 the terms are -2 and -3: z = -3 gives 3 over W = 3.
  p.M[2][2] = -(zFar + zNear) / (zFar - zNear);
  p.M[2][3] = -1.0f;
  p.M[3][2] = -(2.0f * zFar * zNear) / (zFar - zNear);
  // The matrix starts as the identity; a 1 left here would make W = 1 - z instead of -z.
  p.M[3][3] = 0;
  return p;
}
