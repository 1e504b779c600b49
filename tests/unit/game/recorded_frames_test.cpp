// The game's frames as the headless recorder makes them, with no display: which views are recorded,
// where a frame's damage lies, and the options panel's layout where the reference frames show it.
#include "game_harness.h"
#include "platform/frame/frame_recorder.h"
#include "platform/scene/meshes.h"
#include "support/read_png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct TRecordedGame : TGame {
  TFrameRecorder Recorder;
  // A frame of the window at scale device pixels per logical pixel, as a seen window records it.
  const TFrameRecords& Record(float scale = 1) {
    return Recorder.RecordFrame(
        *Form, {int(std::lround(Form->InnerWidth() * scale)), int(std::lround(Form->InnerHeight() * scale))});
  }
  const TViewRecord& View() { return *Recorder.Records().Find(*Form->affichage3D); }
};

bool Covered(const TDamage& damage, int x, int y) {
  for (const TPixelRect& r : damage.Rects())
    if (r.X0 <= x && x < r.X1 && r.Y0 <= y && y < r.Y1) return true;
  return false;
}

// The eight corners of the object's mesh box on the view's image (scale 1), projected as picking
// projects them: not through the frame's own matrices.
std::vector<TPoint3> BoxCornersOnImage(const TObject3D& object, const TViewport3D& view) {
  const TUnitMesh& mesh = *UnitMeshOf(object);
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (const TMeshVertex& v : mesh.Vertices) {
    const float p[3] = {v.PX, v.PY, v.PZ};
    for (int k = 0; k < 3; ++k)
      lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
  }
  std::vector<TPoint3> corners;
  for (int corner = 0; corner < 8; ++corner) {
    const TPoint3 local{(corner & 1 ? hi[0] : lo[0]) * object.Width(),
                        (corner & 2 ? hi[1] : lo[1]) * object.Height(),
                        (corner & 4 ? hi[2] : lo[2]) * object.Depth()};
    double x = 0, y = 0;
    TViewCamera::Project(object.AbsoluteMatrix().Transform(local), view.Width(), view.Height(), x, y,
                         view.NarrowestAspect);
    corners.push_back({float(x), float(y), 0});
  }
  return corners;
}

TEST(RecordedFrames, AFrameWhereNothingChangedHasNoDamage) {
  TRecordedGame g;
  g.StartMatch();
  g.Record();
  ASSERT_TRUE(g.View().Recorded);
  // No event since: the view did not ask, nothing is recorded.
  const TFrameRecords& still = g.Record();
  EXPECT_FALSE(g.View().Recorded);
  EXPECT_TRUE(still.ViewDamage.Empty());
  EXPECT_TRUE(still.Damage.Empty()); // the window's, the controls' part included
  // Asked for, but the scene is the same: recorded, and still nothing to redraw.
  g.F().affichage3D->RequestRedraw();
  const TFrameRecords& same = g.Record();
  ASSERT_TRUE(g.View().Recorded);
  EXPECT_TRUE(g.View().Damage.Empty());
  EXPECT_TRUE(same.Damage.Empty());
}

TEST(RecordedFrames, AMovingPaddlesDamageHoldsItsWholeBoxBeforeAndAfterCornersIncluded) {
  // Moves along the table, across it, and both at once, the paddle turned so its corners stick out.
  const struct {
    const char* What;
    float Dx, Dy, Turn;
  } cases[] = {
      {"across", 4, 0, 0},
      {"along", 0, -5, 0},
      {"both", -3, -6, 0},
      {"turned", 2, -3, 30},
  };
  for (const auto& c : cases) {
    TRecordedGame g;
    g.StartMatch();
    TObject3D& paddle = *g.F().raquetteJoueur;
    const TViewport3D& view = *g.F().affichage3D;
    if (c.Turn != 0) paddle.RotationAngle.SetZ(c.Turn);
    g.Record();
    const std::vector<TPoint3> before = BoxCornersOnImage(paddle, view);
    const TPoint3 at = paddle.Position.Point();
    paddle.Position.SetPoint({at.X + c.Dx, at.Y + c.Dy, at.Z});
    g.Record();
    ASSERT_TRUE(g.View().Recorded) << c.What;
    const TDamage& damage = g.View().Damage;
    std::vector<TPoint3> corners = BoxCornersOnImage(paddle, view);
    corners.insert(corners.end(), before.begin(), before.end());
    for (const TPoint3& p : corners)
      EXPECT_TRUE(Covered(damage, int(std::floor(p.X)), int(std::floor(p.Y))))
          << c.What << ": corner at " << p.X << ", " << p.Y << " left out";
    // Only the paddle moved: the rest of the image is kept.
    EXPECT_LT(damage.Area() * 4, (long long)damage.Width() * damage.Height()) << c.What;
  }
}

TEST(RecordedFrames, ANewSizeOrScaleDamagesTheWholeImageAndTheViewsPlace) {
  const struct {
    const char* What;
    float Width, Height, Scale;
  } cases[] = {
      {"wider", 400, 540, 1},
      {"taller", 345, 700, 1},
      {"the same size at twice the scale", 345, 540, 2},
  };
  for (const auto& c : cases) {
    TRecordedGame g;
    g.StartMatch();
    g.Record();
    g.F().Resize(c.Width, c.Height, int(c.Width), int(c.Height));
    const TFrameRecords& frame = g.Record(c.Scale);
    const TViewRecord& view = g.View();
    ASSERT_TRUE(view.Recorded) << c.What;
    EXPECT_TRUE(view.Fresh) << c.What;
    EXPECT_TRUE(view.Damage.All()) << c.What;
    EXPECT_EQ(view.Width, int(std::lround(g.F().affichage3D->Width() * c.Scale))) << c.What;
    // The window's damage holds the whole of the view's place.
    const TRect r = g.F().affichage3D->AbsoluteRect();
    const TPixelRect place{int(std::floor(r.Left * c.Scale)), int(std::floor(r.Top * c.Scale)),
                           int(std::ceil(r.Right * c.Scale)), int(std::ceil(r.Bottom * c.Scale))};
    const TPixelRect inWindow = place.Clipped(frame.PixelWidth, frame.PixelHeight);
    bool held = false;
    for (const TPixelRect& d : frame.ViewDamage.Rects())
      held = held || d.Contains(inWindow);
    EXPECT_TRUE(held) << c.What;
    // The window itself has a new size: all of it.
    EXPECT_TRUE(frame.Damage.All()) << c.What;
  }
}

TEST(RecordedFrames, AnUnseenFrameFiresTheRenderEventsAndRecordsNothing) {
  TRecordedGame g;
  g.StartMatch();
  g.Record();
  int renders = 0;
  const auto render = g.F().raquetteJoueur->OnRender;
  g.F().raquetteJoueur->OnRender = [&](TNode* s, TRenderContext* c) {
    ++renders;
    render(s, c);
  };
  g.F().affichage3D->RequestRedraw();
  g.Recorder.RecordFrame(g.F(), {0, 0, false});
  EXPECT_EQ(renders, 1);
  EXPECT_FALSE(g.View().Recorded);
  EXPECT_FALSE(g.F().affichage3D->NeedsRedraw());
}

} // namespace

namespace {

int Lightness(const TPixelImage& b, int x, int y) {
  const std::size_t i = (std::size_t(y) * std::size_t(b.Width) + std::size_t(x)) * 4;
  return b.Pixels[i] + b.Pixels[i + 1] + b.Pixels[i + 2];
}

// The options panel open as in the reference frame tests/gl/reference/options.png (345 x 540, scale
// 1): every control where the picture has it. The outlined ones are held against the picture itself
// (each edge's outline on the rectangle's first and last pixels, darker than either side of it) and
// against the frame's paint list, which outlines them there.
TEST(RecordedFrames, TheOptionsPanelsControlsLieWhereTheReferenceFrameShowsThem) {
  TRecordedGame g;
  g.RunTicks(15); // as the reference frame's test opens it
  g.Host.Application().RunHandler([&] { g.F().actOptionsExecute(nullptr); });
  g.RunTicks(60);
  TfPrincipale& f = g.F();
  const struct {
    const TWindowItem* Control;
    TRect At;
    bool Outlined;
  } cases[] = {
      {f.Rectangle1, {7, 110, 337, 431}, true},           {f.lOptions, {7, 110, 337, 160}, false},
      {f.tbForceIA, {120, 173.5f, 287, 193.5f}, false},   {f.tbVitesse, {120, 222, 287, 242}, false},
      {f.cbMultisample, {125, 267, 287, 297}, true},      {f.cbGyroActive, {125, 315, 245, 334}, false},
      {f.tbGyroSensibilite, {125, 339, 287, 357}, false}, {f.btnOk, {67, 372, 277, 416}, false},
  };
  const TFrameRecords& frame = g.Record();
  TPixelImage reference;
  ASSERT_TRUE(ReadPng(std::string(RONDELO_GL_REFERENCE) + "/options.png", reference));
  ASSERT_EQ(reference.Width, int(f.InnerWidth()));
  ASSERT_EQ(reference.Height, int(f.InnerHeight()));
  for (const auto& c : cases) {
    const TRect r = c.Control->AbsoluteRect();
    EXPECT_EQ(r.Left, c.At.Left) << c.Control->Name;
    EXPECT_EQ(r.Top, c.At.Top) << c.Control->Name;
    EXPECT_EQ(r.Right, c.At.Right) << c.Control->Name;
    EXPECT_EQ(r.Bottom, c.At.Bottom) << c.Control->Name;
    if (!c.Outlined) continue;
    const auto outline = [&](const TPaintCommand& p) {
      return p.Kind == TPaintCommand::TKind::Shape && p.StrokeWidth > 0 && p.Shape.Left == r.Left &&
             p.Shape.Top == r.Top && p.Shape.Right == r.Right && p.Shape.Bottom == r.Bottom;
    };
    EXPECT_TRUE(std::any_of(frame.Paint.Commands().begin(), frame.Paint.Commands().end(), outline))
        << c.Control->Name;
    const int x0 = int(r.Left), y0 = int(r.Top), x1 = int(r.Right) - 1, y1 = int(r.Bottom) - 1;
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    const struct {
      int X, Y, Dx, Dy; // an edge's pixel, and the step across the edge
    } edges[] = {{x0, my, 1, 0}, {x1, my, 1, 0}, {mx, y0, 0, 1}, {mx, y1, 0, 1}};
    for (const auto& e : edges) {
      const int on = Lightness(reference, e.X, e.Y);
      EXPECT_LT(on, Lightness(reference, e.X - e.Dx, e.Y - e.Dy))
          << c.Control->Name << " at " << e.X << ", " << e.Y;
      EXPECT_LT(on, Lightness(reference, e.X + e.Dx, e.Y + e.Dy))
          << c.Control->Name << " at " << e.X << ", " << e.Y;
    }
  }
}

} // namespace
