// The frames a player sees stay what they were: scenes of the home screen, a match, a drag, the
// options panel and its list and a result screen are drawn and held against reference frames
// recorded earlier (tests/gl/reference). A cheaper way of drawing may move a pixel by what no eye
// sees, never more: the mean difference of each channel stays within 2 of 255 and at most 1 % of the
// pixels differ by more than 24 in any channel.
//
// RONDELO_RECORD_FRAMES=DIR writes the frames drawn now into DIR instead of comparing them.
#include "gl_test_support.h"
#include "platform/render/png_writer.h"
#include "support/read_png.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

struct TFrameDifference {
  double MeanPerChannel[3] = {0, 0, 0};
  double FarOffShare = 0; // pixels off by more than 24 in some channel, over all pixels
};

TFrameDifference Compare(const TPixelImage& got, const TPixelImage& want) {
  TFrameDifference d;
  const std::size_t pixels = std::size_t(want.Width) * std::size_t(want.Height);
  std::size_t sums[3] = {0, 0, 0}, farOff = 0;
  for (std::size_t i = 0; i < pixels; ++i) {
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const int diff = std::abs(int(got.Pixels[i * 4 + c]) - int(want.Pixels[i * 4 + c]));
      sums[c] += std::size_t(diff);
      worst = std::max(worst, diff);
    }
    farOff += worst > 24;
  }
  for (std::size_t c = 0; c < 3; ++c)
    d.MeanPerChannel[c] = double(sums[c]) / double(pixels);
  d.FarOffShare = double(farOff) / double(pixels);
  return d;
}

// Each channel's difference times 8, for a person to see where two frames part.
TPixelImage DifferenceImage(const TPixelImage& got, const TPixelImage& want) {
  TPixelImage d = want;
  for (std::size_t i = 0; i < d.Pixels.size(); ++i)
    d.Pixels[i] = i % 4 == 3
                      ? 255
                      : std::uint8_t(std::min(255, 8 * std::abs(int(got.Pixels[i]) - int(want.Pixels[i]))));
  return d;
}

TPoint3 Centre(const TObject3D& o) {
  return o.AbsoluteMatrix().Transform({0, 0, 0});
}

class ReferenceFrames : public ::testing::Test {
protected:
  // Draws the scene's frame and records it or holds it against its reference.
  void Check(TGameRun& run, const std::string& name) {
    // The references are the software renderer's frames; another driver rasterizes and filters in
    // its own way.
    if (run.window.GlRenderer().find("llvmpipe") == std::string::npos)
      GTEST_SKIP() << "reference frames are llvmpipe's; this is " << run.window.GlRenderer();
    const TPixelImage frame = run.Frame();
    ASSERT_EQ(run.window.FailureCount(), 0u) << name;
    if (const char* record = std::getenv("RONDELO_RECORD_FRAMES"); record && *record) {
      std::string error;
      ASSERT_TRUE(WritePng(std::string(record) + "/" + name + ".png", frame, &error)) << error;
      return;
    }
    TPixelImage want;
    ASSERT_TRUE(ReadPng(std::string(RONDELO_GL_REFERENCE) + "/" + name + ".png", want)) << name;
    ASSERT_EQ(frame.Width, want.Width) << name;
    ASSERT_EQ(frame.Height, want.Height) << name;
    const TFrameDifference d = Compare(frame, want);
    std::printf("%-20s mean difference %.3f %.3f %.3f, %.3f %% of the pixels off by more than 24\n",
                name.c_str(), d.MeanPerChannel[0], d.MeanPerChannel[1], d.MeanPerChannel[2],
                d.FarOffShare * 100);
    bool within = d.FarOffShare <= 0.01;
    for (double mean : d.MeanPerChannel)
      within = within && mean <= 2.0;
    EXPECT_TRUE(within) << name << ": mean difference per channel " << d.MeanPerChannel[0] << ", "
                        << d.MeanPerChannel[1] << ", " << d.MeanPerChannel[2] << "; " << d.FarOffShare * 100
                        << " % of the pixels off by more than 24";
    if (!within) {
      WritePng(ArtifactPath("reference_" + name + "_now.png"), frame);
      WritePng(ArtifactPath("reference_" + name + "_difference.png"), DifferenceImage(frame, want));
    }
  }
};

TEST_F(ReferenceFrames, HomeScreenAtSeveralAnglesAndWithoutAntiAliasing) {
  TGameRun run(345, 540);
  ASSERT_TRUE(run.window.Ok()) << run.window.Error();
  TViewport3D& view = *run.form->affichage3D;
  // Total ticks from the start: the table rests, then turns ever further.
  for (const int ticks : {5, 45, 120, 260, 420}) {
    run.Ticks(ticks - int(run.host.Milliseconds() / 10));
    Check(run, "home_" + std::to_string(ticks));
  }
  view.SetMultisample(TMultisample::None);
  Check(run, "home_420_1_sample");
}

TEST_F(ReferenceFrames, HomeScreenTwiceTheSize) {
  TGameRun run(690, 1080);
  ASSERT_TRUE(run.window.Ok()) << run.window.Error();
  run.Ticks(150);
  Check(run, "home_150_x2");
}

TEST_F(ReferenceFrames, MatchAndADragOfThePaddle) {
  TGameRun run(345, 540);
  ASSERT_TRUE(run.window.Ok()) << run.window.Error();
  TfPrincipale& f = *run.form;
  run.Ticks(5);
  f.actJouerExecute(nullptr);
  run.Ticks(60);
  Check(run, "match");
  double x = 0, y = 0;
  run.Project(Centre(*f.raquetteJoueur), x, y);
  f.MouseDown(TPointerButton::Left, HeldLeftButton, float(x), float(y));
  for (int i = 1; i <= 20; ++i) {
    f.MouseMove(HeldLeftButton, float(x + 3 * i), float(y - 4 * i));
    run.Ticks(1);
  }
  Check(run, "drag");
  f.MouseUp(TPointerButton::Left, 0, float(x + 60), float(y - 80));
}

TEST_F(ReferenceFrames, OptionsPanelAndItsOpenList) {
  TGameRun run(345, 540);
  ASSERT_TRUE(run.window.Ok()) << run.window.Error();
  TfPrincipale& f = *run.form;
  run.Ticks(15); // after the first tick, as a player can open it: the result text is gone
  f.actOptionsExecute(nullptr);
  run.Ticks(60);
  Check(run, "options");
  f.cbMultisample->SetDroppedDown(true);
  const TRect item = f.cbMultisample->ItemRect(1);
  f.MouseMove(0, (item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2);
  run.Ticks(2);
  Check(run, "options_list");
}

TEST_F(ReferenceFrames, WonMatch) {
  TGameRun run(345, 540);
  ASSERT_TRUE(run.window.Ok()) << run.window.Error();
  TfPrincipale& f = *run.form;
  run.Ticks(5);
  f.actJouerExecute(nullptr);
  f.scoreJoueur = 7; // the next tick of the match ends it, won
  for (int i = 0; i < 100 && f.jeu != 4; ++i)
    run.Ticks(1);
  ASSERT_EQ(f.jeu, 4);
  run.Ticks(30);
  Check(run, "won");
}

} // namespace
