/*
 * Checks both halves of finding a screen's scale: reading a dpi out of X resource text, and
 * turning a dpi into a scale. The reader answers 0 when it finds no usable value, and the scale
 * for 0 is 1.
 */
#include "platform/application/screen_scale.h"

#include <gtest/gtest.h>

// The scale is dpi / 96 to the nearest quarter: 110 gives 1.146, so 1.25, while 106 gives 1.104,
// so 1.
TEST(ScreenScale, DesktopResolutionsGiveQuarterSteps) {
  const struct {
    double Dpi;
    float Scale;
  } cases[] = {{96, 1},  {144, 1.5f}, {192, 2},    {288, 3}, {120, 1.25f}, {168, 1.75f}, {110, 1.25f},
               {100, 1}, {106, 1},    {72, 0.75f}, {384, 4}, {0, 1},       {-96, 1},     {5, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(ScaleForDpi(c.Dpi), c.Scale) << c.Dpi << " dpi";
}

TEST(ScreenScale, ReadsXftDpiAmongOtherResources) {
  const struct {
    const char* Resources;
    double Dpi;
  } cases[] = {
      {"Xft.dpi:\t192\n", 192},
      {"Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
      {"Xft.dpi: 120", 120},                  // no final newline
      {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192}, // the last one counts
      {"Xft.dpi:\t96.5\n", 96.5},
      {"Xft.dpis:\t192\nXXft.dpi:\t192\n", 0}, // other names
      {"Xcursor.size:\t48\n", 0},
      {"Xft.dpi:\tlarge\n", 0},
      {"Xft.dpi:\t-1\n", 0},
      {"", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(XftDpiIn(c.Resources), c.Dpi) << c.Resources;
}
