// A large shape's inside is painted by a cheaper program than its edge, outline and corners, and the
// pixels must not tell: a small box moved over a gradient rectangle makes the window repaint the
// rectangle in small parts (too small for the cheaper program), and each frame must be, to the last
// bit, the frame a window that never drew paints whole (the rectangle's inside by the cheaper one).
#include "gl_test_support.h"

#include <string>

namespace {

constexpr int Size = 200;

struct TShapeCase {
  const char* What;
  float Radius, Stroke, Scale;
};

TEST(ShapeInside, PaintedInSmallPartsOrWholeTheShapeIsTheSame) {
  const TShapeCase cases[] = {
      {"square, outlined", 0, 1, 1},
      {"rounded, thick outline", 14, 3, 1},
      {"square, outlined, at one and a half", 0, 1, 1.5f},
      {"rounded, at twice the pixels", 9, 2, 2},
  };
  for (const TShapeCase& c : cases) {
    TProgramServices application([] { return 0.0; });
    TWindowRoot form(application.Clock, application);
    form.SetInnerSize(Size, Size);
    auto* back = form.Add<TRectangle>("back");
    back->Align = TPlacement::Fill;
    back->Fill = TFillStyle::Gradient(0xFF040404, 0xFF0081B3);
    back->Stroke = {0xFF000000, c.Stroke};
    back->CornerRadius = c.Radius;
    auto* box = form.Add<TRectangle>("box");
    box->Fill.Kind = TFillStyle::TKind::Solid;
    box->Fill.Color = 0xFFCC3322;
    form.PlaceChildren();

    const int pixels = int(Size * c.Scale);
    TOffscreenWindow parts(pixels, pixels);
    ASSERT_TRUE(parts.Ok()) << parts.Error();
    // Along the diagonal and then off it, so the box leaves every place it took to the rectangle.
    for (int step = 0; step <= 12; ++step) {
      const float at = 4.0f + 15.0f * float(step);
      box->SetBounds(step == 12 ? 190 : at, step == 12 ? 2 : at * 0.7f, 8, 8);
      parts.Draw(form);
      TOffscreenWindow whole(pixels, pixels);
      whole.Draw(form);
      const TPixelImage a = parts.Pixels(), b = whole.Pixels();
      ASSERT_EQ(a.Pixels.size(), b.Pixels.size());
      std::size_t differing = 0;
      for (std::size_t i = 0; i < a.Pixels.size(); ++i)
        differing += a.Pixels[i] != b.Pixels[i];
      EXPECT_EQ(differing, 0u) << c.What << ", step " << step;
      if (differing) {
        parts.SavePng(ArtifactPath(std::string("shape_parts_") + std::to_string(step) + ".png"));
        whole.SavePng(ArtifactPath(std::string("shape_whole_") + std::to_string(step) + ".png"));
      }
    }
  }
}

} // namespace
