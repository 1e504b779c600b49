// The game's own window drawn for real, as a player sees it: the home screen, a match after the
// serve, the options panel, at 1 and 2 device pixels per client pixel, and the anti-aliasing levels.
// Places are found through the scene's own transforms and camera; colours are judged as a person
// would name them (aquamarine, plum, muted coral), since exact shades depend on lighting.
#include "gl_test_support.h"

#include <string>

namespace {

bool Aquamarine(TRgba c) {
  return c.G > 150 && c.G > c.B && c.B > c.R + 40;
}
bool Plum(TRgba c) {
  return c.R > 120 && c.R > c.G + 30 && c.B > c.G + 30 && std::abs(c.R - c.B) < 40;
}
bool MutedCoral(TRgba c) {
  return c.R > 90 && c.R > c.G + 30 && c.G > c.B && c.R < 250;
}
bool Dark(TRgba c) {
  return std::max({c.R, c.G, c.B}) < 70;
}
bool Orange(TRgba c) {
  return c.R > 170 && c.R > c.G + 40 && c.G > c.B + 20;
}

// The background gradient (#FF0081B3 at the top, #FF040404 at the bottom) at client row y.
TRgba BackgroundAt(double y, double height) {
  const double t = (y + 0.5) / height; // 0 at the top edge
  auto mix = [&](int top, int bottom) { return int(std::lround(top + (bottom - top) * t)); };
  return {mix(0x00, 0x04), mix(0x81, 0x04), mix(0xB3, 0x04), 255};
}

// A point on the slab's top face, in the table's frame (X across, Y along, top face at Z = 1.5).
TPoint3 OnSlab(const TfPrincipale& f, float x, float y) {
  return f.dmyPrincipal->AbsoluteMatrix().Transform({x, y, 1.5f});
}

TPoint3 Centre(const TObject3D& o) {
  return o.AbsoluteMatrix().Transform({0, 0, 0});
}

bool AnyPixel(const TPixelImage& frame, const TRect& clientRect, double scale, bool (*is)(TRgba)) {
  for (int y = int(clientRect.Top * scale); y < int(clientRect.Bottom * scale); ++y)
    for (int x = int(clientRect.Left * scale); x < int(clientRect.Right * scale); ++x)
      if (is(PixelAt(frame, x, y))) return true;
  return false;
}

TEST(GameFrame, HomeScreenShowsTheTableTurningUnderTheHeader) {
  TGameRun run(345, 540);
  ASSERT_TRUE(run.window.Ok()) << run.window.Error();
  const TfPrincipale& f = *run.form;
  run.Ticks(5); // the main loop's delay still runs: the table rests
  const TPixelImage resting = run.Frame();
  run.window.SavePng(ArtifactPath("game_home_resting.png"));
  EXPECT_PRED1(MutedCoral, run.At(resting, OnSlab(f, 4, 4))) << "the slab";
  EXPECT_PRED1(Aquamarine, run.At(resting, Centre(*f.raquetteJoueur))) << "the player's paddle";
  ASSERT_NE(run.CpuPaddle(), nullptr);
  EXPECT_PRED1(Plum, run.At(resting, Centre(*run.CpuPaddle()))) << "the CPU's paddle";
  EXPECT_PRED1(Orange, PixelAt(resting, 170, 8)) << "the header's top";
  EXPECT_PRED1(Dark, PixelAt(resting, 170, 42)) << "the header's bottom";
  EXPECT_TRUE(AnyPixel(resting, f.btnPlay->AbsoluteRect(), 1, [](TRgba c) { return c.R > 200 && c.G > 200; }))
      << "the play icon";
  EXPECT_TRUE(AnyPixel(resting, f.btnOptions->AbsoluteRect(), 1, [](TRgba c) {
    return c.R > 200 && c.G > 200;
  })) << "the options icon";
  EXPECT_TRUE(AnyPixel(resting, f.lSiteWeb->AbsoluteRect(), 1, [](TRgba c) {
    return c.R > 180 && c.G > 180;
  })) << "the footer's text";

  run.Ticks(40);
  ASSERT_GT(f.dmyPrincipal->RotationAngle.Z(), 30) << "the home screen turns the table";
  const TPixelImage turned = run.Frame();
  run.window.SavePng(ArtifactPath("game_home_turned.png"));
  EXPECT_PRED1(MutedCoral, run.At(turned, OnSlab(f, 4, 4))) << "the slab, turned";
  EXPECT_PRED1(MutedCoral, run.At(turned, OnSlab(f, -5, -12))) << "the slab, turned";
  EXPECT_FALSE(Aquamarine(PixelAt(turned, 172, 419))) << "the paddle went round with the table";
  EXPECT_PRED1(Orange, PixelAt(turned, 170, 8)) << "the header stays";
  EXPECT_EQ(run.window.FailureCount(), 0u);
}

// Landmarks of a match in the table's resting orientation, at one scale factor.
void ExpectMatchLandmarks(TGameRun& run, const TPixelImage& frame, double scale) {
  const TfPrincipale& f = *run.form;
  EXPECT_PRED1(MutedCoral, run.At(frame, OnSlab(f, 4, 4))) << "the slab, scale " << scale;
  EXPECT_PRED1(Aquamarine, run.At(frame, Centre(*f.raquetteJoueur))) << "scale " << scale;
  EXPECT_PRED1(Plum, run.At(frame, Centre(*run.CpuPaddle()))) << "scale " << scale;
  // The slab's far edge runs along y 117 from x 86 to 259: slab just below it, background above;
  // looked at away from where the CPU's paddle glides to.
  const int edgeX = run.CpuPaddle()->Position.X() > 0 ? 110 : 235;
  EXPECT_PRED1(MutedCoral, PixelAt(frame, int(edgeX * scale), int(121 * scale))) << "scale " << scale;
  for (const auto& [x, y] : {std::pair{edgeX, 112}, std::pair{4, 80}, std::pair{6, 490}}) {
    const TRgba got = PixelAt(frame, int(x * scale), int(y * scale));
    EXPECT_LE(ChannelDistance(got, BackgroundAt(y, 540)), 4)
        << "background at (" << x << ", " << y << "), scale " << scale << ": " << got;
  }
  EXPECT_PRED1(Orange, PixelAt(frame, int(170 * scale), int(8 * scale))) << "scale " << scale;
  EXPECT_TRUE(AnyPixel(frame, f.lblScoreJoueur->AbsoluteRect(), scale, Aquamarine)) << "the player's score";
  EXPECT_TRUE(AnyPixel(frame, f.lblScoreCPU->AbsoluteRect(), scale, Plum)) << "the CPU's score";
  const TRgba puck = run.At(frame, Centre(*f.palet));
  EXPECT_GT(std::min({puck.R, puck.G, puck.B}), 150) << "the white puck: " << puck;
}

TEST(GameFrame, MatchShowsTheRestingTableScoresAndPuckAtEveryScale) {
  for (const int scale : {1, 2}) {
    TGameRun run(345 * scale, 540 * scale);
    ASSERT_TRUE(run.window.Ok()) << run.window.Error();
    run.Ticks(5);
    run.form->actJouerExecute(nullptr);
    run.Ticks(60); // the loop's delay and the puck's fade-in
    ASSERT_EQ(run.form->lblScoreJoueur->Text(), "0");
    ASSERT_TRUE(run.form->palet->Visible());
    const TPixelImage frame = run.Frame();
    run.window.SavePng(ArtifactPath("game_match_x" + std::to_string(scale) + ".png"));
    ExpectMatchLandmarks(run, frame, scale);
    EXPECT_EQ(run.window.FailureCount(), 0u);
  }
}

TEST(GameFrame, FourSamplesSmoothTheSlabsEdgesAndLeaveItsInsideAlone) {
  TGameRun run(345, 540);
  ASSERT_TRUE(run.window.Ok()) << run.window.Error();
  run.form->actJouerExecute(nullptr);
  run.Ticks(30);
  TViewport3D& view = *run.form->affichage3D;
  view.SetMultisample(TMultisample::None);
  const TPixelImage one = run.Frame();
  EXPECT_EQ(run.window.ViewSamples(), 1);
  run.window.SavePng(ArtifactPath("game_samples_1.png"));
  view.SetMultisample(TMultisample::TwoSamples);
  run.Frame();
  EXPECT_GE(run.window.ViewSamples(), 2);
  view.SetMultisample(TMultisample::FourSamples);
  const TPixelImage four = run.Frame();
  EXPECT_GE(run.window.ViewSamples(), 4);
  run.window.SavePng(ArtifactPath("game_samples_4.png"));

  // Along the slab's far edge (y about 117, x 90 to 255) the single-sample frame steps from slab
  // to background; with four samples the stair is blended.
  int blended = 0;
  for (int x = 95; x < 250; ++x)
    for (int y = 112; y < 123; ++y)
      if (ChannelDistance(PixelAt(one, x, y), PixelAt(four, x, y)) > 10) ++blended;
  EXPECT_GT(blended, 20) << "pixels the samples changed along the far edge";
  // Inside the slab nothing moves.
  for (const auto& [x, y] : {std::pair{172, 300}, std::pair{120, 200}, std::pair{230, 380}})
    EXPECT_LE(ChannelDistance(PixelAt(one, x, y), PixelAt(four, x, y)), 2) << x << ", " << y;
}

TEST(GameFrame, OptionsPanelShowsItsControlsAndTheOpenListOverEverything) {
  TGameRun run(345, 540);
  ASSERT_TRUE(run.window.Ok()) << run.window.Error();
  TfPrincipale& f = *run.form;
  run.Ticks(5);
  f.actOptionsExecute(nullptr);
  run.Ticks(60); // the slide
  ASSERT_EQ(f.layOptions->Y(), 110);
  TPixelImage frame = run.Frame();
  run.window.SavePng(ArtifactPath("game_options.png"));
  EXPECT_PRED1(Orange, PixelAt(frame, 172, 113)) << "the panel's top";
  const TRect box = f.cbMultisample->AbsoluteRect();
  const TRgba boxColour = PixelAt(frame, int(box.Left + 20), int(box.Bottom - 4));
  EXPECT_TRUE(std::abs(boxColour.R - boxColour.G) < 12 && std::abs(boxColour.G - boxColour.B) < 12 &&
              boxColour.R > 40 && boxColour.R < 120)
      << "the list's box is grey: " << boxColour;
  EXPECT_TRUE(AnyPixel(frame, f.tbVitesse->AbsoluteRect(), 1, [](TRgba c) {
    return c.R > 230 && c.G > 130 && c.B < 90;
  })) << "the speed bar's filled part glows";
  const TRect check = f.cbGyroActive->AbsoluteRect();
  auto glowing = [](TRgba c) { return c.R > 200 && c.G > 120 && c.G < 190 && c.B < 90; };
  const TRect tickZone{check.Left + 3, check.Top + 3, check.Left + 14, check.Bottom - 3};
  EXPECT_FALSE(AnyPixel(frame, tickZone, 1, +glowing)) << "no tick while unchecked";

  f.cbGyroActive->SetIsChecked(true);
  f.cbMultisample->SetDroppedDown(true);
  frame = run.Frame();
  run.window.SavePng(ArtifactPath("game_options_open_list.png"));
  // The open list covers the row below, the check box included.
  const TRect item = f.cbMultisample->ItemRect(1);
  EXPECT_GT(item.Bottom, check.Top) << "the list reaches over the check box's row";
  const TRgba under = PixelAt(frame, int(item.Left + 60), int(item.Top + item.Height() / 2));
  EXPECT_TRUE(std::abs(under.R - under.G) < 12 && std::abs(under.G - under.B) < 12)
      << "an item row: " << under;
  const TRgba highlighted =
      PixelAt(frame, int(f.cbMultisample->ItemRect(0).Left + 60), int(f.cbMultisample->ItemRect(0).Top + 3));
  EXPECT_PRED1(+glowing, highlighted) << "the selected item is highlighted";
  f.cbMultisample->SetDroppedDown(false);
  frame = run.Frame();
  EXPECT_TRUE(AnyPixel(frame, tickZone, 1, +glowing)) << "the tick once checked";
  EXPECT_EQ(run.window.FailureCount(), 0u);
}

TEST(GameFrame, WonMatchShowsTheResultTextInWhiteOverTheTable) {
  TGameRun run(345, 540);
  ASSERT_TRUE(run.window.Ok()) << run.window.Error();
  TfPrincipale& f = *run.form;
  f.actJouerExecute(nullptr);
  f.scoreJoueur = 7; // the next tick of the match ends it, won
  for (int i = 0; i < 100 && f.jeu != 4; ++i)
    run.Ticks(1);
  ASSERT_EQ(f.jeu, 4);
  run.Ticks(3); // a few degrees of tumble
  ASSERT_EQ(f.txtGagne->Text(), "Gagné :)");
  const TPixelImage frame = run.Frame();
  run.window.SavePng(ArtifactPath("game_won.png"));
  // The letters are 12 units per em in a half-size table: far wider than the 10-unit text box.
  double cx = 0, cy = 0;
  run.Project(Centre(*f.txtGagne), cx, cy);
  int white = 0, left = 345, right = 0;
  for (int y = int(cy) - 60; y < int(cy) + 60; ++y)
    for (int x = 0; x < 345; ++x)
      if (const TRgba c = PixelAt(frame, x, y); std::min({c.R, c.G, c.B}) > 190) {
        ++white;
        left = std::min(left, x), right = std::max(right, x);
      }
  EXPECT_GT(white, 800) << "lit letters around (" << cx << ", " << cy << ")";
  EXPECT_GT(right - left, 200) << "the line reaches well beyond the table's middle";
  EXPECT_NEAR((left + right) / 2.0, cx, 25) << "centred on the text object's origin";
}

} // namespace
