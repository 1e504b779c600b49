// Points, vectors, quaternions and transforms: the arithmetic the game's rules rely on.
#include "platform/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Geometry, LengthsAndNormalising) {
  EXPECT_FLOAT_EQ(TVector4(1, 2, 2, 4).Length(), 5); // all four components
  EXPECT_FLOAT_EQ((TPoint3{3, 4, 0}).Length(), 5);
  EXPECT_EQ((TPoint3{0, 0, 0}).Normalize(), (TPoint3{0, 0, 0})); // a zero point stays zero
  const TPoint3 n = TPoint3{0, -1.2f, -0.5f}.Normalize();
  EXPECT_FLOAT_EQ(n.Y, -1.2f / 1.3f);
  EXPECT_FLOAT_EQ(n.Z, -0.5f / 1.3f);
}

TEST(Geometry, TransformThenInverseInDoubleGivesBackTheFloat) {
  // The table group's transform: converting a point out and back must not drift, or strict edge
  // tests in the table's frame would flip.
  const TMatrix4 m = TMatrix4::Scaling({0.5f, 0.5f, 0.5f}) *
                     TMatrix4::Rotation({-0.573576390743256f, 0, 0, 0.819151997566223f}) *
                     TMatrix4::Translation({0, 0, 6});
  for (const TPoint3 p : {TPoint3{2.25f, 19, 0}, TPoint3{-6.5f, -10, 0}, TPoint3{0, 17.75f, 0.5f}}) {
    const TPointD back = m.Inverse().TransformD(m.TransformD({p.X, p.Y, p.Z}));
    EXPECT_EQ(float(back.X), p.X);
    EXPECT_EQ(float(back.Y), p.Y);
    EXPECT_NEAR(back.Z, p.Z, 1e-12);
  }
}

TEST(Geometry, TableAxesInTheWorld) {
  const TMatrix4 r = TMatrix4::Rotation({-0.573576390743256f, 0, 0, 0.819151997566223f});
  const TPoint3 y = r.TransformVector({0, 1, 0});
  EXPECT_NEAR(y.Y, 0.3420, 1e-4); // toward the viewer and down the screen
  EXPECT_NEAR(y.Z, -0.9397, 1e-4);
}
