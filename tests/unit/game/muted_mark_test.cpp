// The muted speaker in the header: there exactly while the sound is off, clear of the play image,
// the scores and the gear at every window width.
#include "game_harness.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TEST(MutedMark, ShownWhileTheSoundIsOffAndClearOfTheHeadersControls) {
  TTempFolder folder;
  TGame game(folder.Path.string());
  TfPrincipale& f = game.F();
  EXPECT_EQ(f.imgMuet, nullptr); // nothing made while the sound was never off
  f.KeyDown(U'm');
  ASSERT_NE(f.imgMuet, nullptr);
  EXPECT_TRUE(f.imgMuet->Visible());
  for (const int width : {345, 500, 1200}) {
    f.Resize(float(width), 540, width, 540);
    const TRect mark = f.imgMuet->AbsoluteRect(), header = f.RoundRect1->AbsoluteRect();
    SCOPED_TRACE(width);
    EXPECT_TRUE(mark.Left >= header.Left && mark.Right <= header.Right && mark.Top >= header.Top &&
                mark.Bottom <= header.Bottom);
    for (const TWindowItem* c :
         {static_cast<TWindowItem*>(f.btnPlay), static_cast<TWindowItem*>(f.lblScoreJoueur),
          static_cast<TWindowItem*>(f.btnOptions)})
      EXPECT_FALSE(Overlap(mark, c->AbsoluteRect())) << c->Name;
    // The CPU's score is written from the left of its label: two digits of 22 px stay clear.
    EXPECT_GT(mark.Left, f.lblScoreCPU->AbsoluteRect().Left + 40);
  }
  f.KeyDown(U'm');
  EXPECT_FALSE(f.imgMuet->Visible());
}

TEST(MutedMark, ShownFromTheStartWhenTheSoundWasLeftOff) {
  TTempFolder folder;
  std::ofstream(folder.Path / "options.ini") << "[OPTIONS]\r\nSon=0\r\n";
  TGame game(folder.Path.string());
  ASSERT_NE(game.F().imgMuet, nullptr);
  EXPECT_TRUE(game.F().imgMuet->Visible());
  // Drawn in code like the other icons: inked, smoothed, clear around.
  const TPixelImage& icon = game.F().MutedIcon;
  ASSERT_EQ(icon.Width, 96);
  int inked = 0, partly = 0;
  for (std::size_t i = 3; i < icon.Pixels.size(); i += 4) {
    inked += icon.Pixels[i] == 255;
    partly += icon.Pixels[i] > 0 && icon.Pixels[i] < 255;
  }
  EXPECT_GT(inked, 500);
  EXPECT_GT(partly, 50);
  EXPECT_EQ(icon.Pixels[3], 0);
}

} // namespace
