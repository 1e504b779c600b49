// The first pictures after start: the result text stands visible in the form's state until the main
// loop's first tick, and no picture may show it. The host shows the window only once the start-up
// animations are under way; before that frames are traversed but never drawn.
#include "gl_test_support.h"

#include <vector>

namespace {

// White pixels in a band around where the result text's origin lands (the header and the footer,
// which hold white icons and text, lie outside it).
int WhiteAroundResultText(TGameRun& run, const TPixelImage& frame) {
  double cx = 0, cy = 0;
  run.Project(run.form->txtGagne->AbsoluteMatrix().Transform({0, 0, 0}), cx, cy);
  int white = 0;
  for (int y = int(cy) - 60; y < int(cy) + 60; ++y)
    for (int x = 0; x < frame.Width; ++x)
      if (const TRgba c = PixelAt(frame, x, y); std::min({c.R, c.G, c.B}) > 190) ++white;
  return white;
}

TEST(FirstFrame, NoPictureBeforeTheFirstTickAndNoneShowsTheResultText) {
  TGameRun run(345, 540);
  ASSERT_TRUE(run.window.Ok()) << run.window.Error();
  TfPrincipale& f = *run.form;
  ASSERT_TRUE(f.txtGagne->Visible()) << "the design's text stands until the first tick";

  struct TPicture {
    long long Milliseconds;
    int White;
  };
  std::vector<TPicture> pictures;
  run.host.Painter = [&](TWindowRoot& form) {
    run.window.Draw(form);
    pictures.push_back({run.host.Milliseconds(), WhiteAroundResultText(run, run.window.Pixels())});
    if (pictures.size() == 1) run.window.SavePng(ArtifactPath("first_frame.png"));
  };
  long long firstTick = -1;
  for (int i = 0; i < 20; ++i) {
    run.Ticks(1);
    if (firstTick < 0 && !f.txtGagne->Visible()) firstTick = run.host.Milliseconds();
  }
  ASSERT_GE(firstTick, 100) << "the main loop's delay";

  ASSERT_FALSE(pictures.empty()) << "the window was never drawn";
  EXPECT_EQ(pictures.front().Milliseconds, firstTick) << "the first picture is the first tick's";
  for (const TPicture& picture : pictures)
    EXPECT_LT(picture.White, 50) << "white letters in the picture at " << picture.Milliseconds << " ms";

  // The same frame drawn by hand at time 0 shows the text (what the window must never show): the
  // measure above would see it.
  TGameRun early(345, 540);
  EXPECT_GT(WhiteAroundResultText(early, early.Frame()), 800);
  early.window.SavePng(ArtifactPath("first_frame_before_tick.png"));
}

} // namespace
