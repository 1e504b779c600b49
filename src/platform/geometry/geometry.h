// Points, vectors, quaternions and 4x4 matrices of the 3D scene, in single precision.
// Row-vector convention: a point p maps to p * M, so "A then B" is the matrix A * B.
// Knows nothing of the scene or of any graphics API.
#pragma once

#include <array>

// A 3D point: three floats. Sums, differences and products are component-wise, in float.
struct TPoint3D {
  float X = 0, Y = 0, Z = 0;

  TPoint3D operator+(const TPoint3D& o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
  TPoint3D operator-(const TPoint3D& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
  TPoint3D operator*(const TPoint3D& o) const { return {X * o.X, Y * o.Y, Z * o.Z}; }
  TPoint3D operator*(float f) const { return {X * f, Y * f, Z * f}; }
  bool operator==(const TPoint3D&) const = default;

  float Length() const;       // over the three components
  TPoint3D Normalize() const; // scaled by the float reciprocal of its length; a zero point stays zero
};

// A point in double precision: a world position carried between two objects' frames without the
// rounding that would make "back in my own frame" differ from where the object stands.
struct TPointD {
  double X = 0, Y = 0, Z = 0;
};

// A 3D vector: four floats. A point becomes a vector with W = 1.
struct TVector3D {
  float X = 0, Y = 0, Z = 0, W = 0;

  TVector3D() = default;
  TVector3D(float x, float y, float z, float w) : X(x), Y(y), Z(z), W(w) {}
  explicit TVector3D(const TPoint3D& p) : X(p.X), Y(p.Y), Z(p.Z), W(1) {}

  TVector3D operator*(float f) const { return {X * f, Y * f, Z * f, W * f}; }
  float Length() const; // over all four components
};

// A rotation as a unit quaternion, (X, Y, Z) the vector part, W the scalar part.
struct TQuaternion3D {
  float X = 0, Y = 0, Z = 0, W = 1;

  static TQuaternion3D Identity() { return {}; }
  static TQuaternion3D FromAxisAngle(const TPoint3D& unitAxis, double degrees);
  TQuaternion3D operator*(const TQuaternion3D& r) const; // Hamilton product, this first
  bool operator==(const TQuaternion3D&) const = default;
};

struct TMatrix3D {
  // Double elements: converting a point to a frame and back gives the float it started from.
  std::array<std::array<double, 4>, 4> M{}; // M[row][column]; translation in row 3

  static TMatrix3D Identity();
  static TMatrix3D Scaling(const TPoint3D& s);
  static TMatrix3D Translation(const TPoint3D& t);
  static TMatrix3D Rotation(const TQuaternion3D& q); // q need not be exactly unit length

  TMatrix3D operator*(const TMatrix3D& o) const;
  TMatrix3D Inverse() const; // general inverse; the identity when singular

  TPoint3D Transform(const TPoint3D& p) const;       // p * M with w = 1, divided by w, rounded to float
  TPointD TransformD(const TPointD& p) const;         // the same, kept in double
  TPoint3D TransformVector(const TPoint3D& v) const; // v * M with w = 0 (no translation)
};
