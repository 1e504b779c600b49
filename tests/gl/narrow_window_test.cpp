// Windows narrower than the design's proportions keep the table's whole width in sight: its side
// columns show only what lies behind the table. At the design's proportions and wider the frame is
// exactly the one of a fixed vertical angle.
#include "gl_test_support.h"

#include <string>

namespace {

// A match under way in a window of that client size, the puck held in a near corner.
void StartMatch(TGameRun& run, int width, int height) {
  run.form->Resize(float(width), float(height), width, height);
  run.Ticks(5);
  run.form->actJouerExecute(nullptr);
  run.Ticks(60); // the loop's delay and the puck's fade-in
  ASSERT_TRUE(run.form->palet->Visible());
  run.form->aniBouclePrincipale->Pause = true;
  run.form->dmyPalet->Position.SetPoint({7.5f, 20, 0});
  run.form->raquetteJoueur->Position.SetPoint({-6.25f, 19, 0.5f});
}

// The first and last columns of two frames are the same.
bool SameSideColumns(const TPixelImage& a, const TPixelImage& b, int& row) {
  for (row = 0; row < a.Height; ++row)
    for (const int x : {0, a.Width - 1}) {
      const TRgba p = PixelAt(a, x, row), q = PixelAt(b, x, row);
      if (p.R != q.R || p.G != q.G || p.B != q.B) return false;
    }
  return true;
}

} // namespace

TEST(NarrowWindow, TheTablesSidesAndNearCornersStayInsideTheWindow) {
  const struct { int width, height; } sizes[] = {{345, 1040}, {400, 1000}, {600, 1040}};
  for (const auto& size : sizes) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    for (const double narrowest : {345.0 / 540, 0.0}) {
      TGameRun run(size.width, size.height);
      ASSERT_TRUE(run.window.Ok()) << run.window.Error();
      StartMatch(run, size.width, size.height);
      run.form->affichage3D->NarrowestAspect = narrowest;
      run.form->affichage3D->RequestRedraw();
      const TPixelImage match = run.Frame();
      if (narrowest > 0) run.window.SavePng(ArtifactPath("narrow_match_" + name + ".png"));
      run.form->dmyPrincipal->SetVisible(false);
      const TPixelImage empty = run.Frame();
      int row = 0;
      const bool same = SameSideColumns(match, empty, row);
      if (narrowest > 0)
        EXPECT_TRUE(same) << name << ": the table reaches a side column at row " << row;
      else
        EXPECT_FALSE(same) << name << ": with a fixed vertical angle the sides are cut off";
      EXPECT_EQ(run.window.FailureCount(), 0u) << name;
    }
  }
}

TEST(NarrowWindow, AtTheDesignsProportionsAndWiderTheFrameIsUnchanged) {
  const struct { int width, height; } sizes[] = {{345, 540}, {1920, 1080}};
  for (const auto& size : sizes) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    TPixelImage frames[2];
    for (int i = 0; i < 2; ++i) {
      TGameRun run(size.width, size.height);
      ASSERT_TRUE(run.window.Ok()) << run.window.Error();
      StartMatch(run, size.width, size.height);
      if (i == 1) run.form->affichage3D->NarrowestAspect = 0; // a fixed vertical angle
      run.form->affichage3D->RequestRedraw();
      frames[i] = run.Frame();
    }
    EXPECT_TRUE(frames[0].Pixels == frames[1].Pixels) << name;
  }
}
