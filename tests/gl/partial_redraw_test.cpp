// Frames drawn in parts are the frames drawn whole. The game runs in one off-screen window, which
// redraws only what changed since its last frame; at moments chosen to change little or much (the
// puck's steps, a goal's fades, a new score, the options panel sliding and its list opening, another
// anti-aliasing level, the window resized), a second window that has never drawn draws the same form whole,
// and the two pictures must agree to the last bit.
#include "gl_test_support.h"

#include <functional>

namespace {

TEST(PartialRedraw, FramesDrawnInPartsAreTheFramesDrawnWhole) {
  TGameRun run(345, 540);
  ASSERT_TRUE(run.window.Ok()) << run.window.Error();
  TfPrincipale& f = *run.form;
  // The form's client size sets the scale factor of any window it is drawn into.
  auto compare = [&](const char* moment) {
    const TBitmap parts = run.Frame();
    TOffscreenWindow fresh(run.window.Width(), run.window.Height());
    fresh.Draw(f);
    const TBitmap whole = fresh.Pixels();
    ASSERT_EQ(parts.Pixels.size(), whole.Pixels.size()) << moment;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < parts.Pixels.size(); ++i)
      differing += parts.Pixels[i] != whole.Pixels[i];
    EXPECT_EQ(differing, 0u) << moment;
    if (differing) {
      run.window.SavePng(ArtifactPath(std::string("partial_") + moment + ".png"));
      fresh.SavePng(ArtifactPath(std::string("whole_") + moment + ".png"));
    }
  };

  auto resize = [&](int w, int h) {
    ASSERT_TRUE(run.window.SetSize(w, h));
    f.Resize(float(w), float(h), w, h);
  };

  struct TStep {
    const char* Moment;
    std::function<void()> Do;
  } steps[] = {
      {"home_turning", [&] { run.Ticks(20); }},
      {"serve",
       [&] {
         f.actJouerExecute(nullptr);
         run.Ticks(1);
       }},
      {"puck_steps", [&] { run.Ticks(25); }},
      {"more_steps", [&] { run.Ticks(3); }},
      {"grown",
       [&] {
         resize(600, 900);
         run.Ticks(1);
       }},
      {"grown_steps", [&] { run.Ticks(5); }},
      {"goal_fade",
       [&] {
         for (int i = 0; i < 400 && f.aniBouclePrincipale->Running(); ++i)
           run.Ticks(1);
         run.Ticks(20);
       }},
      {"new_score", [&] { run.Ticks(80); }},
      {"panel_sliding",
       [&] {
         f.actOptionsExecute(nullptr);
         run.Ticks(20);
       }},
      {"panel_open", [&] { run.Ticks(40); }},
      {"panel_recentred",
       [&] {
         resize(700, 540);
         run.Ticks(2);
       }},
      {"list_open",
       [&] {
         f.cbMultisample->SetDroppedDown(true);
         const TRect item = f.cbMultisample->ItemRect(1);
         f.MouseMove(0, (item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2);
         run.Ticks(2);
       }},
      {"list_closed",
       [&] {
         f.cbMultisample->SetDroppedDown(false);
         f.cbMultisample->SetItemIndex(0);
         run.Ticks(2);
       }},
      {"panel_leaving",
       [&] {
         f.btnOkClick(nullptr);
         run.Ticks(20);
       }},
      {"one_sample", [&] { run.Ticks(60); }},
      {"shrunk",
       [&] {
         resize(300, 400);
         run.Ticks(3);
       }},
      {"design_size_again",
       [&] {
         resize(345, 540);
         run.Ticks(3);
       }},
  };
  for (const TStep& step : steps) {
    step.Do();
    compare(step.Moment);
  }
  EXPECT_EQ(run.window.FailureCount(), 0u);
}

} // namespace
