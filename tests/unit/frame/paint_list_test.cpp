// The 2D frame's paint list: where two frames in turn differ, the device pixels a primitive reaches
// and those it surely covers opaque. No display: the list is plain data.
#include "platform/frame/paint_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The top byte is the alpha: 0xFF is opaque here, while the cases below use 0x80 for translucent
// variants of the same colours.
constexpr TColour Blue = 0xFF336699, Red = 0xFFCC3322;

// The plainest shape: corner radius 0 and an outline of width 0, so only the place, the fill and
// the opacity can differ between two boxes.
void Box(TPaintList& list, const TRect& r, TColour colour = Blue, float opacity = 1) {
  list.Shape(r, 0, TFillStyle::Solid(colour), 0, 0, opacity);
}

// The sources a list names, only compared.
const TPixelImage Bitmaps[9];
const TTextBitmap Line;
const char ViewStandIn = 0;
const TViewport3D* const AView = reinterpret_cast<const TViewport3D*>(&ViewStandIn);

// The content number stands for the bitmap's pixels: the same bitmap with another number counts as
// changed. The place is fixed, so the damage is always 50 - 1 = 49 to 70 + 1 = 71 across and 49 to
// 61 down, a margin of one pixel where a shape has two.
void Icon(TPaintList& list, int bitmap, std::uint64_t content) {
  list.Image({50, 50, 70, 60}, Bitmaps[bitmap], content, {}, 1);
}

void Caption(TPaintList& list, TColour ink) {
  list.Mask({10, 80, 40, 90}, TPaintMark::None, &Line, 1, {}, ink, 1);
}

// Samples and width describe the image the view is drawn into, not its place on the window, which
// stays the same. The full width makes the one-pixel margin stop at the client area's sides: 0 to
// 100 across, but 29 to 71 down.
void View(TPaintList& list, int samples, int width) {
  list.View({0, 30, 100, 70}, *AView, samples, width, 40, nullptr, nullptr, 1);
}

// What a frame records, over a client area of Width x Height at Scale device pixels a pixel.
struct TFrame {
  std::function<void(TPaintList&)> Record;
  float Width = 100, Height = 100, Scale = 1;
};

// Damage is compared as a list, so the order of its rectangles counts as well as their extent.
struct TFramesCase {
  const char* What;
  TFrame Before, After;
  std::vector<TPixelRect> Damage; // in the after frame's device pixels
};

// One primitive of each kind, so the cases built on it run through the comparison of a shape, an
// image, a mask and a view at once.
void Home(TPaintList& list) {
  Box(list, {10, 10, 20, 20});
  Icon(list, 7, 1);
  Caption(list, Blue);
  View(list, 4, 100);
}

const std::vector<TPixelRect> All100{{0, 0, 100, 100}};

TEST(PaintList, WhatTwoFramesDifferInGivesTheDamage) {
  const TFramesCase cases[] = {
      {"the same frame", {Home}, {Home}, {}},
      {"a shape moved: where it was and where it is",
       {[](TPaintList& l) {
         Box(l, {10, 10, 20, 20});
       }},
       {[](TPaintList& l) {
         // Each place grows by two pixels: 10 - 2 = 8 and 20 + 2 = 22 for the old one, 28 and 42
         // for the new one. The two stay apart, the new place first.
         Box(l, {30, 10, 40, 20});
       }},
       {{28, 8, 42, 22}, {8, 8, 22, 22}}},
      {"a shape's colour: a pixel past its anti-aliased rim",
       {[](TPaintList& l) {
         Box(l, {10, 10, 20, 20});
       }},
       {[](TPaintList& l) {
         // Both frames damage the same place, and the two equal rectangles come out as one.
         Box(l, {10, 10, 20, 20}, Red);
       }},
       {{8, 8, 22, 22}}},
      {"a shape fading",
       {[](TPaintList& l) {
         Box(l, {10, 10, 20, 20});
       }},
       {[](TPaintList& l) {
         Box(l, {10, 10, 20, 20}, Blue, 0.5f);
       }},
       {{8, 8, 22, 22}}},
      {"a gradient's second colour",
       {[](TPaintList& l) {
         l.Shape({10, 10, 20, 20}, 0, TFillStyle::Gradient(Blue, Blue), 0, 0, 1);
       }},
       {[](TPaintList& l) {
         l.Shape({10, 10, 20, 20}, 0, TFillStyle::Gradient(Blue, Red), 0, 0, 1);
       }},
       {{8, 8, 22, 22}}},
      {"an outline's width",
       {[](TPaintList& l) {
         l.Shape({10, 10, 20, 20}, 2, TFillStyle::Solid(Blue), Red, 1, 1);
       }},
       {[](TPaintList& l) {
         // The damage is the same as for a box without an outline: the outline is drawn inward
         // from the shape's edge, so a wider one reaches no further out.
         l.Shape({10, 10, 20, 20}, 2, TFillStyle::Solid(Blue), Red, 2, 1);
       }},
       {{8, 8, 22, 22}}},
      {"new pixels in the same bitmap",
       {[](TPaintList& l) { Icon(l, 7, 1); }},
       {[](TPaintList& l) { Icon(l, 7, 2); }},
       {{49, 49, 71, 61}}},
      {"another bitmap",
       {[](TPaintList& l) { Icon(l, 7, 1); }},
       {[](TPaintList& l) { Icon(l, 8, 1); }},
       {{49, 49, 71, 61}}},
      {"a mask's ink",
       {[](TPaintList& l) { Caption(l, Blue); }},
       {[](TPaintList& l) { Caption(l, Red); }},
       {{9, 79, 41, 91}}},
      {"the view's image, whose own changes are the view's to tell",
       {[](TPaintList& l) { View(l, 4, 100); }},
       {[](TPaintList& l) { View(l, 4, 100); }},
       {}},
      {"the view's image made anew at another size",
       {[](TPaintList& l) { View(l, 4, 100); }},
       {[](TPaintList& l) { View(l, 4, 120); }},
       {{0, 29, 100, 71}}},
      {"the view's image at other samples",
       {[](TPaintList& l) { View(l, 4, 100); }},
       {[](TPaintList& l) { View(l, 1, 100); }},
       {{0, 29, 100, 71}}},
      {"two primitives swapped: both places",
       {[](TPaintList& l) {
         Box(l, {10, 10, 20, 20});
         Box(l, {60, 60, 70, 70}, Red);
       }},
       {[](TPaintList& l) {
         // Primitives are compared by their position in the list. Both positions differ here, and
         // each gives the same two places, so two rectangles remain of four.
         Box(l, {60, 60, 70, 70}, Red);
         Box(l, {10, 10, 20, 20});
       }},
       {{58, 58, 72, 72}, {8, 8, 22, 22}}},
      {"a primitive more: everything",
       {Home},
       {[](TPaintList& l) {
         Home(l);
         // The first four primitives are unchanged, yet the whole area is damaged: lists of
         // different lengths are not matched up.
         Box(l, {80, 80, 90, 90});
       }},
       All100},
      {"a primitive fewer: everything",
       {Home},
       {[](TPaintList& l) {
         // The remaining box equals the first primitive of the frame before, which makes no
         // difference once the counts differ.
         Box(l, {10, 10, 20, 20});
       }},
       All100},
      {"another client size: everything", {Home, 100, 100}, {Home, 100, 90}, {{0, 0, 100, 90}}},
      {"another scale: everything", {Home, 100, 100, 1}, {Home, 100, 100, 2}, {{0, 0, 200, 200}}},
      {"at twice the scale, device pixels",
       {[](TPaintList& l) {
          Box(l, {10, 10, 20, 20});
        },
        100, 100, 2},
       {[](TPaintList& l) {
          // The margin is two device pixels whatever the scale: 10 * 2 - 2 = 18 and 20 * 2 + 2 =
          // 42.
          Box(l, {10, 10, 20, 20}, Red);
        },
        100, 100, 2},
       {{18, 18, 42, 42}}},
  };
  for (const TFramesCase& c : cases) {
    TPaintList list;
    list.Begin(c.Before.Width, c.Before.Height, c.Before.Scale);
    c.Before.Record(list);
    // Keep makes the recorded frame the one to compare with. It has to come after the first
    // recording and before the next Begin, or Compare would have no earlier frame to go by.
    list.Keep();
    list.Begin(c.After.Width, c.After.Height, c.After.Scale);
    c.After.Record(list);
    TDamage damage;
    // The damage is bounded by the new frame's size in device pixels, such as 100 * 2 = 200, and
    // has to be set before Compare adds to it.
    damage.Reset(int(c.After.Width * c.After.Scale), int(c.After.Height * c.After.Scale));
    list.Compare(damage);
    EXPECT_EQ(damage.Rects(), c.Damage) << c.What;
  }
}

TEST(PaintList, TheFirstFrameIsAllNew) {
  TPaintList list;
  list.Begin(100, 100, 1);
  TDamage damage;
  damage.Reset(100, 100);
  // No Keep came before, so there is no earlier frame. Even a list without primitives then damages
  // everything.
  list.Compare(damage);
  EXPECT_TRUE(damage.All());
}

// From each edge the outline's width or the corner radius is taken off, then one device pixel
// more, and the result is rounded inward. An edge at 10.5 gives 11.5, so 12; an outline of 1 at
// scale 2 gives 20 + 2 + 1 = 23. A shape 2 wide leaves 11 to 11, an empty rectangle.
TEST(PaintList, AShapesInsideLeavesOutItsEdgeCornersAndOutlineWithAPixelToSpare) {
  const struct {
    const char* What;
    TRect Shape;
    float Radius, StrokeWidth, Scale;
    TPixelRect Inside;
  } cases[] = {
      {"square, no outline", {10, 10, 30, 30}, 0, 0, 1, {11, 11, 29, 29}},
      {"edges inside pixels", {10.5f, 10.25f, 29.5f, 29.75f}, 0, 0, 1, {12, 12, 28, 28}},
      {"an outline", {10, 10, 30, 30}, 0, 2, 1, {13, 13, 27, 27}},
      {"rounded corners", {10, 10, 30, 30}, 4, 0, 1, {15, 15, 25, 25}},
      {"in device pixels", {10, 10, 30, 30}, 0, 1, 2, {23, 23, 57, 57}},
      {"too thin to have one", {10, 10, 12, 30}, 0, 0, 1, {11, 11, 11, 29}},
  };
  for (const auto& c : cases) {
    TPaintList list;
    list.Begin(100, 100, c.Scale);
    // The opacity of 0.5 shows that the inside is a matter of geometry alone: it says where the
    // shape looks even, not that it hides what lies below.
    list.Shape(c.Shape, c.Radius, TFillStyle::Solid(Blue), Red, c.StrokeWidth, 0.5f);
    EXPECT_EQ(list.Commands().front().Inside, c.Inside) << c.What;
  }
}

struct TOpaqueCase {
  const char* What;
  std::function<void(TPaintList&)> Record;
  float Scale;
  TPixelRect Opaque; // of the one primitive recorded
};

// Unlike the inside, this area keeps no pixel to spare: an edge on a pixel boundary counts in
// full, and a fractional one is rounded inward, 10.5 to 11 and 29.5 to 29. A single translucent
// part, be it the fill, one gradient colour, the outline or the opacity, leaves it empty.
TEST(PaintList, OnlyASquareOpaqueShapeCoversWhatLiesBelow) {
  const TRect r{10, 10, 30, 30};
  const TOpaqueCase cases[] = {
      {"square, opaque: every pixel it covers whole", [&](TPaintList& l) { Box(l, r); }, 1, {10, 10, 30, 30}},
      {"in device pixels", [&](TPaintList& l) { Box(l, r); }, 1.5f, {15, 15, 45, 45}},
      {"edges inside pixels: those pixels left out",
       [&](TPaintList& l) {
         Box(l, {10.5f, 10.25f, 29.5f, 29.75f});
       },
       1,
       {11, 11, 29, 29}},
      {"an opaque outline",
       [&](TPaintList& l) { l.Shape(r, 0, TFillStyle::Solid(Blue), Red, 1, 1); },
       1,
       {10, 10, 30, 30}},
      {"an opaque gradient",
       [&](TPaintList& l) { l.Shape(r, 0, TFillStyle::Gradient(Blue, Red), 0, 0, 1); },
       1,
       {10, 10, 30, 30}},
      {"rounded corners", [&](TPaintList& l) { l.Shape(r, 4, TFillStyle::Solid(Blue), 0, 0, 1); }, 1, {}},
      {"a translucent fill", [&](TPaintList& l) { Box(l, r, 0x80336699); }, 1, {}},
      {"a gradient fading out",
       [&](TPaintList& l) { l.Shape(r, 0, TFillStyle::Gradient(Blue, 0x80CC3322), 0, 0, 1); },
       1,
       {}},
      {"a translucent outline",
       [&](TPaintList& l) { l.Shape(r, 0, TFillStyle::Solid(Blue), 0x80CC3322, 1, 1); },
       1,
       {}},
      {"faded", [&](TPaintList& l) { Box(l, r, Blue, 0.99f); }, 1, {}},
      {"an image, whatever its pixels", [&](TPaintList& l) { l.Image(r, Bitmaps[7], 1, {}, 1); }, 1, {}},
  };
  for (const TOpaqueCase& c : cases) {
    TPaintList list;
    list.Begin(100, 100, c.Scale);
    c.Record(list);
    // Stops the test before the index below could reach into an empty list.
    ASSERT_EQ(list.Commands().size(), 1u) << c.What;
    EXPECT_EQ(list.Commands()[0].Opaque, c.Opaque) << c.What;
  }
}

TEST(PaintList, DrawingARectangleStartsAtTheLastPrimitiveThatCoversItWhole) {
  TPaintList list;
  list.Begin(100, 100, 1);
  Box(list, {0, 0, 100, 100});                        // 0: covers 0..99
  Box(list, {10, 10, 50, 50}, 0x80336699);            // 1: translucent
  Box(list, {20.5f, 20.5f, 39.5f, 39.5f}, Red);       // 2: covers 21..38
  list.Image({30, 30, 35, 35}, Bitmaps[7], 1, {}, 1); // 3: never covers
  const struct {
    TPixelRect Rect;
    // An index into the commands in drawing order. No value means that nothing covers the
    // rectangle whole, which is not the same as index 0.
    std::optional<std::size_t> First;
  } cases[] = {
      {{25, 25, 30, 30}, 2},
      {{30, 30, 34, 34}, 2}, // under the image too
      {{5, 5, 15, 15}, 0},
      {{35, 35, 45, 45}, 0},           // past the smaller box's edge
      {{20, 25, 30, 30}, 0},           // its edge pixel, half covered
      {{0, 0, 10, 10}, 0},             // the big box's edge pixels are covered whole
      {{-1, 0, 10, 10}, std::nullopt}, // past its edge
  };
  // Several primitives may cover a rectangle, and the last one counts. Pixels 25 to 29 lie in both
  // box 0 and box 2, so the answer is 2, and what was drawn before it cannot show there. Box 1
  // would contain 35 to 44 but is translucent, so that case falls back to 0.
  for (const auto& c : cases)
    EXPECT_EQ(list.LastCovering(c.Rect), c.First) << c.Rect.X0 << "," << c.Rect.Y0;
}

} // namespace
