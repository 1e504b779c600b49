// Frames drawn in parts are the frames drawn whole. The game runs in one off-screen window, which
// redraws only what changed since its last frame; at moments chosen to change little or much (the
// puck's steps, a goal's fades, a new score, the options panel sliding and its list opening, another
// anti-aliasing level, the window resized), a second window that has never drawn draws the same form whole,
// and the two pictures must agree to the last bit. Then every frame of long matches, at several
// sizes, scales and anti-aliasing levels, against a twin run that draws every frame whole.
#include "gl_test_support.h"

#include <functional>

namespace {

TEST(PartialRedraw, FramesDrawnInPartsAreTheFramesDrawnWhole) {
  TGameRun run(345, 540);
  ASSERT_TRUE(run.window.Ok()) << run.window.Error();
  TfPrincipale& f = *run.form;
  // The form's client size sets the scale factor of any window it is drawn into.
  auto compare = [&](const char* moment) {
    const TPixelImage parts = run.Frame();
    TOffscreenWindow fresh(run.window.Width(), run.window.Height());
    fresh.Draw(f);
    const TPixelImage whole = fresh.Pixels();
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

namespace {

// Every frame of long matches, drawn in parts, against the same run drawn whole at every frame:
// the two runs share a seed and see the same events, so their states agree tick by tick. The
// player's paddle sweeps from side to side on the arrow keys, so both ends of the table move. And
// the home screen, where the table turns: its image is drawn again every frame, cleared only
// around what was drawn before and what is drawn now.
struct TMatchCase {
  const char* Name;
  std::uint32_t Seed;
  int Width, Height; // client pixels
  double Scale;      // device pixels per client pixel
  TMultisample Samples;
  int Ticks;
  bool Match = true; // else the home screen
};

void PrintTo(const TMatchCase& c, std::ostream* os) {
  *os << c.Name;
}

class EveryFrame : public testing::TestWithParam<TMatchCase> {};

TEST_P(EveryFrame, IsTheFrameDrawnWhole) {
  const TMatchCase& c = GetParam();
  const int w = int(std::lround(c.Width * c.Scale)), h = int(std::lround(c.Height * c.Scale));
  TGameRun parts(w, h, c.Seed), whole(w, h, c.Seed);
  ASSERT_TRUE(parts.window.Ok()) << parts.window.Error();
  whole.window.DrawWhole();
  const TKeyEvent left{"Left", 80, 0}, right{"Right", 79, 0};
  for (TGameRun* run : {&parts, &whole}) {
    run->form->Resize(float(c.Width), float(c.Height), c.Width, c.Height);
    run->form->affichage3D->SetMultisample(c.Samples);
    run->Ticks(20);
    if (c.Match) run->form->actJouerExecute(nullptr);
  }
  int wrong = 0;
  for (int tick = 0; tick < c.Ticks && wrong < 3; ++tick) {
    for (TGameRun* run : {&parts, &whole}) {
      // Held for 70 ticks, then the other way after a rest of 20.
      if (c.Match && tick % 90 == 0) run->form->KeyDown(tick / 90 % 2 ? right : left);
      if (c.Match && tick % 90 == 70) run->form->KeyUp(tick / 90 % 2 ? right : left);
      run->Ticks(1);
    }
    const TPixelImage a = parts.window.Pixels(), b = whole.window.Pixels();
    ASSERT_EQ(a.Pixels.size(), b.Pixels.size());
    if (a.Pixels == b.Pixels) continue;
    ++wrong;
    std::size_t first = 0;
    while (a.Pixels[first] == b.Pixels[first])
      ++first;
    const int x = int(first / 4 % std::size_t(w)), y = int(first / 4 / std::size_t(w));
    ADD_FAILURE() << c.Name << ": tick " << tick << " differs first at (" << x << ", " << y
                  << "): " << PixelAt(a, x, y) << " drawn in parts, " << PixelAt(b, x, y) << " whole";
    const std::string at = std::string(c.Name) + "_" + std::to_string(tick) + ".png";
    parts.window.SavePng(ArtifactPath("parts_" + at));
    whole.window.SavePng(ArtifactPath("whole_" + at));
  }
  if (c.Match) {
    EXPECT_EQ(parts.form->jeu, 2) << "the match ended early: fewer ticks would test as much";
  }
}

INSTANTIATE_TEST_SUITE_P(
    LongMatches, EveryFrame,
    testing::Values(TMatchCase{"design_size", 5, 345, 540, 1, TMultisample::FourSamples, 900},
                    TMatchCase{"two_samples", 3, 345, 540, 1, TMultisample::TwoSamples, 600},
                    TMatchCase{"one_sample", 9, 420, 700, 1, TMultisample::None, 400},
                    TMatchCase{"tall", 7, 600, 900, 1, TMultisample::FourSamples, 400},
                    TMatchCase{"scale_two", 11, 345, 540, 2, TMultisample::FourSamples, 300},
                    TMatchCase{"home_wide", 2, 960, 540, 1, TMultisample::FourSamples, 300, false}),
    [](const auto& p) { return std::string(p.param.Name); });

} // namespace
