// Points, vectors, quaternions and 4x4 matrices of the 3D scene, in single precision.
// Row-vector convention: a point p maps to p * M, so "A then B" is the matrix A * B.
// Knows nothing of the scene or of any graphics API.
#pragma once

#include <array>

// A 3D point: three floats. Sums, differences and products are component-wise, in float.
struct TPoint3 {
  float X = 0, Y = 0, Z = 0;

  TPoint3 operator+(const TPoint3& o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
  TPoint3 operator-(const TPoint3& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
  TPoint3 operator*(const TPoint3& o) const { return {X * o.X, Y * o.Y, Z * o.Z}; }
  TPoint3 operator*(float f) const { return {X * f, Y * f, Z * f}; }
  bool operator==(const TPoint3&) const = default;

  float Length() const;      // over the three components
  TPoint3 Normalize() const; // scaled by the float reciprocal of its length; a zero point stays zero
};

// A point in double precision: a world position carried between two objects' frames without the
// rounding that would make "back in my own frame" differ from where the object stands.
struct TPointD {
  double X = 0, Y = 0, Z = 0;
};

// A 3D vector: four floats. A point becomes a vector with W = 1.
struct TVector4 {
  float X = 0, Y = 0, Z = 0, W = 0;

  TVector4() = default;
  TVector4(float x, float y, float z, float w) : X(x), Y(y), Z(z), W(w) {}
  explicit TVector4(const TPoint3& p) : X(p.X), Y(p.Y), Z(p.Z), W(1) {}

  TVector4 operator*(float f) const { return {X * f, Y * f, Z * f, W * f}; }
  float Length() const; // over all four components
};

// A rotation as a unit quaternion, (X, Y, Z) the vector part, W the scalar part.
struct TQuaternion {
  float X = 0, Y = 0, Z = 0, W = 1;

  static TQuaternion Identity() { return {}; }
  static TQuaternion FromAxisAngle(const TPoint3& unitAxis, double degrees);
  TQuaternion operator*(const TQuaternion& r) const; // Hamilton product, this first
  bool operator==(const TQuaternion&) const = default;
};

struct TMatrix4 {
  // Double elements: converting a point to a frame and back gives the float it started from.
  std::array<std::array<double, 4>, 4> M{}; // M[row][column]; translation in row 3

  static TMatrix4 Identity();
  static TMatrix4 Scaling(const TPoint3& s);
  static TMatrix4 Translation(const TPoint3& t);
  static TMatrix4 Rotation(const TQuaternion& q); // q need not be exactly unit length

  TMatrix4 operator*(const TMatrix4& o) const;
  TMatrix4 Inverse() const; // general inverse; the identity when singular

  TPoint3 Transform(const TPoint3& p) const;       // p * M with w = 1, divided by w, rounded to float
  TPointD TransformD(const TPointD& p) const;      // the same, kept in double
  TPoint3 TransformVector(const TPoint3& v) const; // v * M with w = 0 (no translation)
};
