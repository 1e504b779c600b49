// The damaged region of a frame: rectangles clipped to the image, overlapping ones joined, few kept,
// as small as they are however much of the image they cover; told when that is most of it.
#include "platform/frame/damage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TDamageCase {
  const char* What;
  std::vector<TPixelRect> Added;
  std::vector<TPixelRect> Expected;
};

TEST(Damage, JoinsClipsAndBoundsTheRectanglesItKeeps) {
  const TDamageCase cases[] = {
      {"nothing", {}, {}},
      {"one inside", {{10, 10, 20, 20}}, {{10, 10, 20, 20}}},
      {"clipped to the image", {{-5, 90, 20, 130}}, {{0, 90, 20, 100}}},
      {"outside the image", {{200, 10, 220, 20}}, {}},
      {"empty", {{10, 10, 10, 30}}, {}},
      {"apart", {{0, 0, 10, 10}, {50, 50, 60, 60}}, {{0, 0, 10, 10}, {50, 50, 60, 60}}},
      {"overlapping become one", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
      {"touching become one", {{0, 0, 10, 10}, {11, 0, 20, 10}}, {{0, 0, 20, 10}}},
      {"a join that reaches a third joins it too",
       {{0, 0, 10, 10}, {30, 0, 40, 10}, {0, 20, 40, 30}, {5, 5, 35, 25}},
       {{0, 0, 40, 30}}},
      {"five far apart: the cheapest two joined",
       {{0, 0, 4, 4}, {20, 0, 24, 4}, {40, 0, 44, 4}, {60, 0, 64, 4}, {0, 90, 4, 94}},
       {{0, 0, 24, 4}, {40, 0, 44, 4}, {60, 0, 64, 4}, {0, 90, 4, 94}}},
      {"most of the image stays what changed", {{0, 0, 100, 70}}, {{0, 0, 100, 70}}},
  };
  for (const TDamageCase& c : cases) {
    TDamage damage;
    damage.Reset(100, 100);
    for (const TPixelRect& r : c.Added)
      damage.Add(r);
    EXPECT_EQ(damage.Rects(), c.Expected) << c.What;
    EXPECT_LE(damage.Rects().size(), std::size_t(TDamage::MaxRects)) << c.What;
    EXPECT_EQ(damage.Empty(), c.Expected.empty()) << c.What;
  }
}

TEST(Damage, AreaCountsEveryRectangle) {
  TDamage damage;
  damage.Reset(100, 100);
  EXPECT_EQ(damage.Area(), 0);
  damage.Add({0, 0, 100, 60});
  damage.Add({0, 90, 10, 100}); // apart from it, and counted with it
  EXPECT_EQ(damage.Rects().size(), 2u);
  EXPECT_EQ(damage.Area(), 6100);
  EXPECT_FALSE(damage.All());
}

TEST(Damage, AllMeansTheWholeImageAndResetForgetsIt) {
  TDamage damage;
  damage.Reset(64, 32);
  EXPECT_FALSE(damage.All());
  damage.AddAll();
  EXPECT_TRUE(damage.All());
  EXPECT_EQ(damage.Rects(), (std::vector<TPixelRect>{{0, 0, 64, 32}}));
  damage.Add({3, 3, 5, 5}); // already inside
  EXPECT_TRUE(damage.All());
  damage.Reset(64, 32);
  EXPECT_TRUE(damage.Empty());
}

} // namespace
