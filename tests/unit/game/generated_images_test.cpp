// The images the design makes in code: the table's stone, light warm grey with its mottling and
// grain, the same on every run; the icons, the same on every run and drawn where their grids say.
#include "game/principale_images.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Two of each, made one after the other: the same pixels every time.
struct TImages {
  TPixelImage TableImage = MakeTableImage(), PlayIcon = MakePlayIcon(), OptionsIcon = MakeOptionsIcon(),
              OkIcon = MakeOkIcon();
};
struct TForms {
  TImages first, second;
};

TEST(GeneratedImages, TheTableIsLightWarmGreyStoneAndTheSameEveryTime) {
  TForms forms;
  const TPixelImage& table = forms.first.TableImage;
  ASSERT_EQ(table.Width, 714);
  ASSERT_EQ(table.Height, 682);
  ASSERT_EQ(table.Pixels.size(), std::size_t(714 * 682 * 4));
  double sum[3] = {0, 0, 0};
  int lowest = 255, highest = 0;
  std::size_t opaque = 0;
  for (std::size_t i = 0; i < table.Pixels.size(); i += 4) {
    for (int k = 0; k < 3; ++k) {
      const int v = table.Pixels[i + std::size_t(k)];
      sum[k] += v;
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    opaque += table.Pixels[i + 3] == 255;
  }
  const double n = double(table.Pixels.size() / 4);
  const double mean[3] = {sum[0] / n, sum[1] / n, sum[2] / n};
  const double expected[3] = {219, 214, 207};
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(mean[k], expected[k], 2.0) << "channel " << k;
  EXPECT_GT(mean[0], mean[1]) << "warm: more red than green";
  EXPECT_GT(mean[1], mean[2]) << "warm: more green than blue";
  EXPECT_GE(lowest, 162);
  EXPECT_LE(highest, 249);
  EXPECT_GT(highest - lowest, 20) << "mottled and grained, not flat";
  EXPECT_EQ(opaque, table.Pixels.size() / 4);
  EXPECT_EQ(forms.second.TableImage.Pixels, table.Pixels) << "deterministic";
}

TEST(GeneratedImages, TheIconsAreTheSameEveryTimeAndInkedInsideTheirGrid) {
  TForms forms;
  const std::pair<const TPixelImage*, const TPixelImage*> icons[] = {
      {&forms.first.PlayIcon, &forms.second.PlayIcon},
      {&forms.first.OptionsIcon, &forms.second.OptionsIcon},
      {&forms.first.OkIcon, &forms.second.OkIcon},
  };
  for (const auto& [icon, again] : icons) {
    ASSERT_EQ(icon->Width, 96);
    ASSERT_EQ(icon->Height, 96);
    EXPECT_EQ(icon->Pixels, again->Pixels);
    int inked = 0, partly = 0;
    for (std::size_t i = 3; i < icon->Pixels.size(); i += 4) {
      inked += icon->Pixels[i] == 255;
      partly += icon->Pixels[i] > 0 && icon->Pixels[i] < 255;
    }
    EXPECT_GT(inked, 500) << "solid strokes";
    EXPECT_GT(partly, 50) << "smoothed edges";
    EXPECT_EQ(icon->Pixels[3], 0) << "a clear corner";
  }
  // The gear's hole and its teeth's tips: clear in the middle, inked on the ring, clear past the teeth.
  const TPixelImage& gear = forms.first.OptionsIcon;
  auto alpha = [&](int x, int y) { return gear.Pixels[(std::size_t(y) * 96 + std::size_t(x)) * 4 + 3]; };
  EXPECT_EQ(alpha(48, 48), 0);
  EXPECT_EQ(alpha(48 + 24, 48), 255);
  EXPECT_EQ(alpha(48 + 47, 48), 0);
}

} // namespace
