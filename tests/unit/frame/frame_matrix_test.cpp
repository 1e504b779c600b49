// The frame's own matrices against the math library's: the camera and the products come out the same
// to the bit, since the renderer draws with the frame's and pixels must not move.
#include "platform/frame/frame_matrix.h"
#include "platform/render/camera_matrices.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// Compares bytes rather than values, so 0 and -0 count as different and a NaN matches only a NaN
// with the same bits. Both types are indexed column first, then row.
bool SameBits(const TFrameMatrix& ours, const glm::mat4& theirs) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::memcmp(&ours.M[c][r], &theirs[c][r], sizeof(float)) != 0) return false;
  return true;
}

glm::mat4 ToGlm(const TFrameMatrix& m) {
  glm::mat4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      out[c][r] = m.M[c][r];
  return out;
}

TEST(FrameMatrix, TheCameraIsTheRenderersToTheBit) {
  EXPECT_TRUE(SameBits(CameraView(), CameraViewMatrix()));
  // The first two views differ only in Narrowest, so both ways of fitting the width are compared
  // at one size. The height of 0 checks that an empty view is handled alike on both sides.
  const struct {
    double Width, Height, Narrowest;
  } views[] = {{345, 487, 0},     {345, 487, 0.6}, {200, 700, 0.6},
               {1920, 1000, 0.6}, {100, 0, 0},     {333.5, 250.25, 0}};
  for (const auto& v : views) {
    const TFrameMatrix p = CameraProjection(v.Width, v.Height, v.Narrowest);
    EXPECT_TRUE(SameBits(p, CameraProjectionMatrix(v.Width, v.Height, v.Narrowest)))
        << v.Width << " x " << v.Height;
    EXPECT_TRUE(SameBits(p * CameraView(),
                         CameraProjectionMatrix(v.Width, v.Height, v.Narrowest) * CameraViewMatrix()))
        << v.Width << " x " << v.Height;
  }
}

TEST(FrameMatrix, ProductsAndPointsAreTheRenderersToTheBit) {
  // The fixed seed repeats the same numbers on each run, so the round printed by a failed
  // assertion can be reached again.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-40, 40);
  for (int round = 0; round < 200; ++round) {
    TFrameMatrix a, b;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        a.M[c][r] = value(random), b.M[c][r] = value(random);
    const TFrameVec4 v{value(random), value(random), value(random), 1};
    ASSERT_TRUE(SameBits(a * b, ToGlm(a) * ToGlm(b))) << round;
    const TFrameVec4 ours = a * v;
    const glm::vec4 theirs = ToGlm(a) * glm::vec4(v.X, v.Y, v.Z, v.W);
    // Comparing the whole struct at once needs TFrameVec4 to be four floats in the order X, Y, Z,
    // W, with no padding.
    ASSERT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << round;
  }
  // Dividing by 3 in double gives values finer than a float can hold, so both conversions have to
  // round the same way.
  TMatrix4 m = TMatrix4::Identity();
  for (auto& row : m.M)
    for (double& e : row)
      e = double(value(random)) / 3;
  EXPECT_TRUE(SameBits(ColumnMajor(m), ToColumnMajor(m)));
}

} // namespace
