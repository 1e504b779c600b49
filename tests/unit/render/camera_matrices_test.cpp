// The GL camera matrices against the scene's own projection and the landmarks a player sees: where
// the slab's ends, the paddle and the world's axes land in a 345 x 540 view. Pure math, no window.
#include "platform/render/camera_matrices.h"
#include "platform/scene/camera.h"
#include "game/principale.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace {

constexpr double ViewWidth = 345, ViewHeight = 540;

// World point to view pixels (y down) through the matrices the renderer draws with.
glm::dvec2 ThroughGl(const TPoint3& p, double width = ViewWidth, double height = ViewHeight,
                     double narrowest = 0) {
  const glm::vec4 clip =
      CameraProjectionMatrix(width, height, narrowest) * CameraViewMatrix() * glm::vec4(p.X, p.Y, p.Z, 1.0f);
  const double nx = clip.x / clip.w, ny = clip.y / clip.w;
  return {(nx + 1) / 2 * width, (1 - ny) / 2 * height};
}

// Wide, at the narrowest proportion and narrower, where the horizontal angle is kept.
TEST(CameraMatrices, AgreeWithTheScenesProjectionOverTheWholeTable) {
  const double narrowest = ViewWidth / ViewHeight;
  const struct {
    double width, height, narrowest;
  } views[] = {{ViewWidth, ViewHeight, 0},
               {ViewWidth, ViewHeight, narrowest},
               {1920, 1080, narrowest},
               {345, 1040, narrowest},
               {400, 1000, narrowest},
               {600, 1040, narrowest},
               {345, 1040, 0}};
  for (const auto& v : views)
    for (float x = -12; x <= 12; x += 3)
      for (float y = -10; y <= 10; y += 2.5f)
        for (float z = -8; z <= 14; z += 5.5f) {
          double ex = 0, ey = 0;
          TViewCamera::Project({x, y, z}, v.width, v.height, ex, ey, v.narrowest);
          const glm::dvec2 got = ThroughGl({x, y, z}, v.width, v.height, v.narrowest);
          EXPECT_NEAR(got.x, ex, 0.01) << v.width << "x" << v.height << ": " << x << " " << y << " " << z;
          EXPECT_NEAR(got.y, ey, 0.01) << v.width << "x" << v.height << ": " << x << " " << y << " " << z;
        }
}

// At the narrowest proportion and wider, the projection is the plain one of a fixed vertical angle,
// to the bit; narrower, the horizontal angle of the narrowest proportion holds.
TEST(CameraMatrices, ANarrowViewKeepsTheHorizontalAngleAndAWideOneIsUntouched) {
  const double narrowest = ViewWidth / ViewHeight;
  const glm::mat4 plain = glm::perspective(glm::radians(45.0f), float(ViewWidth / ViewHeight), 1.0f, 1000.0f);
  EXPECT_EQ(CameraProjectionMatrix(ViewWidth, ViewHeight, narrowest), plain);
  EXPECT_EQ(CameraProjectionMatrix(1920, 1080, narrowest), CameraProjectionMatrix(1920, 1080));
  for (const double height : {541.0, 1040.0, 2000.0}) {
    const glm::mat4 m = CameraProjectionMatrix(ViewWidth, height, narrowest);
    EXPECT_NEAR(m[0][0], plain[0][0], 1e-5) << height;                       // the same across
    EXPECT_NEAR(m[1][1], plain[1][1] * ViewHeight / height, 1e-5) << height; // wider up and down
    EXPECT_NEAR(TViewCamera::M11(ViewWidth, height, narrowest), TViewCamera::M11(ViewWidth, ViewHeight),
                1e-12);
  }
}

TEST(CameraMatrices, ToColumnMajorMapsPointsLikeTheRowVectorMatrix) {
  const TMatrix4 m = TMatrix4::Scaling({2, 3, 0.5f}) *
                     TMatrix4::Rotation(TQuaternion::FromAxisAngle({0.6f, 0, 0.8f}, 37)) *
                     TMatrix4::Translation({1, -2, 6});
  for (const TPoint3 p : {TPoint3{0, 0, 0}, TPoint3{1, 2, 3}, TPoint3{-4, 0.5f, 9}}) {
    const TPoint3 expected = m.Transform(p);
    const glm::vec4 got = ToColumnMajor(m) * glm::vec4(p.X, p.Y, p.Z, 1);
    EXPECT_NEAR(got.x, expected.X, 1e-4);
    EXPECT_NEAR(got.y, expected.Y, 1e-4);
    EXPECT_NEAR(got.z, expected.Z, 1e-4);
    EXPECT_FLOAT_EQ(got.w, 1);
  }
}

TEST(CameraMatrices, PutTheTablesLandmarksWhereThePlayerSeesThem) {
  TProgramServices application([] { return 0.0; });
  TfPrincipale form(application); // the design's resting table; no start-up needed
  // The slab's top face is its unit box's z = -0.5 face (up from the table is -Z).
  const TMatrix4 slab = TMatrix4::Scaling({form.base->Width(), form.base->Height(), form.base->Depth()}) *
                        form.base->AbsoluteMatrix();
  struct TLandmark {
    const char* What;
    TPoint3 World;
    double X, Y, Tolerance;
  } landmarks[] = {
      {"player's edge, left", slab.Transform({-0.5f, 0.5f, -0.5f}), 14, 445, 1.5},
      {"player's edge, right", slab.Transform({0.5f, 0.5f, -0.5f}), 331, 445, 1.5},
      {"CPU's edge, left", slab.Transform({-0.5f, -0.5f, -0.5f}), 86, 117, 1.5},
      {"CPU's edge, right", slab.Transform({0.5f, -0.5f, -0.5f}), 259, 117, 1.5},
      {"paddle's centre", form.raquetteJoueur->AbsoluteMatrix().Transform({0, 0, 0}), 172.5, 419, 1.5},
      {"world origin", {0, 0, 0}, 172.5, 270, 0.01},
  };
  for (const TLandmark& l : landmarks) {
    const glm::dvec2 got = ThroughGl(l.World);
    EXPECT_NEAR(got.x, l.X, l.Tolerance) << l.What;
    EXPECT_NEAR(got.y, l.Y, l.Tolerance) << l.What;
  }
  const glm::dvec2 origin = ThroughGl({0, 0, 0}), plusX = ThroughGl({1, 0, 0}),
                   minusY = ThroughGl({0, -1, 0});
  EXPECT_GT(plusX.x, origin.x + 5) << "+X is to the right";
  EXPECT_NEAR(plusX.y, origin.y, 0.01);
  EXPECT_LT(minusY.y, origin.y - 5) << "-Y is up the screen";
  EXPECT_NEAR(minusY.x, origin.x, 0.01);
}

} // namespace
