// Single-precision geometry of the scene: the arithmetic rules the game's rules rely on.
#include "platform/geometry/geometry.h"

#include <cmath>

// Lengths, rotations and 4x4 transforms for row vectors. A rotation usually starts as an axis and
// angle, becomes a quaternion, then a matrix that is multiplied with others and applied to points.
// Vectors and quaternions compute in float, while matrices keep double until Transform or
// TransformVector rounds the result. Degenerate input yields a fallback value instead of an error.
float TPoint3::Length() const {
  return std::sqrt(X * X + Y * Y + Z * Z);
}

TPoint3 TPoint3::Normalize() const {
  const float length = Length();
  // Written as a negation so that a NaN length also returns the point unchanged.
  if (!(length > 0)) return *this;
  return *this * (1.0f / length);
}

float TVector4::Length() const {
  return std::sqrt(X * X + Y * Y + Z * Z + W * W);
}

// The axis must be unit length: a longer one alters the ratio of vector part to W, hence the
// angle, even after Rotation normalises. For 90 degrees, half is pi/4 and both s and W are about
// 0.7071.
TQuaternion TQuaternion::FromAxisAngle(const TPoint3& unitAxis, double degrees) {
  const double half = degrees * M_PI / 360.0;
  const float s = float(std::sin(half));
  return {unitAxis.X * s, unitAxis.Y * s, unitAxis.Z * s, float(std::cos(half))};
}

// As rotations, a * b turns by b first and then by a, so Rotation(a * b) matches Rotation(b) *
// Rotation(a), the reverse of the matrix order.
TQuaternion TQuaternion::operator*(const TQuaternion& r) const {
  return {
      W * r.X + X * r.W + Y * r.Z - Z * r.Y,
      W * r.Y - X * r.Z + Y * r.W + Z * r.X,
      W * r.Z + X * r.Y - Y * r.X + Z * r.W,
      W * r.W - X * r.X - Y * r.Y - Z * r.Z,
  };
}

TMatrix4 TMatrix4::Identity() {
  TMatrix4 m;
  for (int i = 0; i < 4; ++i)
    m.M[std::size_t(i)][std::size_t(i)] = 1;
  return m;
}

TMatrix4 TMatrix4::Scaling(const TPoint3& s) {
  TMatrix4 m = Identity();
  m.M[0][0] = s.X;
  m.M[1][1] = s.Y;
  m.M[2][2] = s.Z;
  return m;
}

TMatrix4 TMatrix4::Translation(const TPoint3& t) {
  TMatrix4 m = Identity();
  m.M[3][0] = t.X;
  m.M[3][1] = t.Y;
  m.M[3][2] = t.Z;
  return m;
}

TMatrix4 TMatrix4::Rotation(const TQuaternion& q) {
  // Built from the normalised quaternion so that float drift in q never scales the object.
  const double n = std::sqrt(double(q.X) * q.X + double(q.Y) * q.Y + double(q.Z) * q.Z + double(q.W) * q.W);
  if (!(n > 0)) return Identity();
  const double x = q.X / n, y = q.Y / n, z = q.Z / n, w = q.W / n;
  TMatrix4 m = Identity();
  // Row-vector form: row i is the image of axis i.
  m.M[0][0] = 1 - 2 * (y * y + z * z);
  m.M[0][1] = 2 * (x * y + w * z);
  m.M[0][2] = 2 * (x * z - w * y);
  m.M[1][0] = 2 * (x * y - w * z);
  m.M[1][1] = 1 - 2 * (x * x + z * z);
  m.M[1][2] = 2 * (y * z + w * x);
  m.M[2][0] = 2 * (x * z + w * y);
  m.M[2][1] = 2 * (y * z - w * x);
  m.M[2][2] = 1 - 2 * (x * x + y * y);
  return m;
}

// Order matters: Translation by 1 in x times Scaling by 2 sends the origin to x = 2, the opposite
// order to x = 1.
TMatrix4 TMatrix4::operator*(const TMatrix4& o) const {
  TMatrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += M[std::size_t(i)][std::size_t(k)] * o.M[std::size_t(k)][std::size_t(j)];
      r.M[std::size_t(i)][std::size_t(j)] = sum;
    }
  return r;
}

TMatrix4 TMatrix4::Inverse() const {
  // Gauss-Jordan in double: the scene's matrices are small and well conditioned.
  double a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = M[std::size_t(i)][std::size_t(j)];
      a[i][j + 4] = i == j ? 1 : 0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    // Taking the largest remaining entry avoids dividing by a zero or tiny diagonal element and
    // limits rounding error.
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (std::fabs(a[pivot][col]) < 1e-30) return Identity();
    if (pivot != col)
      for (int j = 0; j < 8; ++j)
        std::swap(a[col][j], a[pivot][j]);
    const double inv = 1.0 / a[col][col];
    for (int j = 0; j < 8; ++j)
      a[col][j] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      // Copied first, because the loop below overwrites a[r][col] when j reaches col.
      const double f = a[r][col];
      if (f == 0) continue;
      for (int j = 0; j < 8; ++j)
        a[r][j] -= f * a[col][j];
    }
  }
  // The left half is now the identity, and the right half holds the inverse.
  TMatrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.M[std::size_t(i)][std::size_t(j)] = a[i][j + 4];
  return r;
}

TPoint3 TMatrix4::Transform(const TPoint3& p) const {
  const TPointD d = TransformD({p.X, p.Y, p.Z});
  return {float(d.X), float(d.Y), float(d.Z)};
}

TPointD TMatrix4::TransformD(const TPointD& p) const {
  const double x = p.X * M[0][0] + p.Y * M[1][0] + p.Z * M[2][0] + M[3][0];
  const double y = p.X * M[0][1] + p.Y * M[1][1] + p.Z * M[2][1] + M[3][1];
  const double z = p.X * M[0][2] + p.Y * M[1][2] + p.Z * M[2][2] + M[3][2];
  const double w = p.X * M[0][3] + p.Y * M[1][3] + p.Z * M[2][3] + M[3][3];
  // With w this near zero the division would blow up, so the undivided coordinates are returned.
  // Matrices built from scaling, rotation and translation give w = 1.
  if (std::fabs(w) < 0.0001) return {x, y, z};
  return {x / w, y / w, z / w};
}

TPoint3 TMatrix4::TransformVector(const TPoint3& v) const {
  return {float(v.X * M[0][0] + v.Y * M[1][0] + v.Z * M[2][0]),
          float(v.X * M[0][1] + v.Y * M[1][1] + v.Z * M[2][1]),
          float(v.X * M[0][2] + v.Y * M[1][2] + v.Z * M[2][2])};
}
