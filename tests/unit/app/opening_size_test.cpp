// The window's opening size and place: the design's size at the screen's scale when it fits the work
// area with its frame; else the largest of its proportions that fits, never below the least size.
#include "platform/app/opening_size.h"

#include <gtest/gtest.h>

namespace {

TEST(OpeningSize, FitsTheWorkAreaWithItsFrameNeverBelowTheLeastSize) {
  const TWindowFrame openbox{1, 1, 20, 5};
  const struct {
    const char* name;
    float units;
    TScreenArea work;
    TWindowFrame frame;
    TOpening want;
  } cases[] = {
      {"fits: the design's size, centred with its frame", 1, {0, 0, 800, 600}, openbox, {227, 37, 345, 540}},
      {"no frame known", 1, {0, 0, 800, 600}, {}, {227, 30, 345, 540}},
      {"too short: the least width, as tall as the work area allows",
       1,
       {0, 0, 800, 500},
       openbox,
       {227, 20, 345, 475}},
      {"1.5 on 1366 x 768", 1.5f, {0, 0, 1366, 768}, openbox, {424, 20, 518, 743}},
      {"2 on 1920 x 1080 under a 30-pixel panel", 2, {0, 30, 1920, 1050}, openbox, {615, 50, 690, 1025}},
      {"the least size does not fit: it, with its title bar on the screen",
       2,
       {0, 0, 800, 600},
       openbox,
       {55, 20, 690, 800}},
      {"a second screen to the right", 1, {1920, 0, 800, 500}, openbox, {2147, 20, 345, 475}},
  };
  for (const auto& c : cases) {
    const TOpening o = OpeningFor(345, 540, 345, 400, c.units, c.work, c.frame);
    EXPECT_EQ(o.X, c.want.X) << c.name;
    EXPECT_EQ(o.Y, c.want.Y) << c.name;
    EXPECT_EQ(o.Width, c.want.Width) << c.name;
    EXPECT_EQ(o.Height, c.want.Height) << c.name;
  }
}

TEST(OpeningSize, KeepsTheDesignsProportionsWhileTheyStayAboveTheLeastSize) {
  // A narrower least size: the window shrinks as a whole, width and height alike.
  const TOpening o = OpeningFor(345, 540, 200, 300, 1, {0, 0, 1000, 400}, {0, 0, 0, 0});
  EXPECT_EQ(o.Height, 400);
  EXPECT_EQ(o.Width, 255); // 345 x 400 / 540, rounded down
  // Too narrow for the design: the width sets the scale.
  const TOpening n = OpeningFor(345, 540, 200, 300, 1, {0, 0, 300, 1000}, {0, 0, 0, 0});
  EXPECT_EQ(n.Width, 300);
  EXPECT_EQ(n.Height, 469);
}

} // namespace
