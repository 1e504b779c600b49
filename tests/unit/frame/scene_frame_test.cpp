// A 3D view's recorded frames: where two frames in turn differ, and where an object's box lands on
// the image. No display: frames are plain data, meshes and objects only stand for themselves.
#include "platform/frame/scene_frame.h"
#include "platform/scene/object3d.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Items are matched between frames by the address of their object, so four plain cubes give four
// identities.
const TCube A, B, C, D;
// A frame only compares the meshes it names.
const TUnitMesh MeshStandIns[2];
const TUnitMesh* const CubeMesh = &MeshStandIns[0];
const TUnitMesh* const OtherMesh = &MeshStandIns[1];

// The frame's matrices and points from the math library's, the tests' own shorthand.
TFrameMatrix FromGlm(const glm::mat4& m) {
  TFrameMatrix out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      out.M[c][r] = m[c][r];
  return out;
}
TFrameVec2 FromGlm(glm::vec2 v) {
  return {v.x, v.y};
}

// Only the first range and the first material are filled in; the rest keeps its defaults. The
// bounds are taken as given and not worked out from the model matrix, so a case that moves an
// object has to set both.
TSceneItem Item(const TObject3D& object, const TPixelRect& bounds) {
  TSceneItem item;
  item.Object = &object;
  item.Mesh = CubeMesh;
  item.Count[0] = 36;
  item.Material[0].Diffuse = {0.5f, 0.5f, 0.5f};
  item.Bounds = bounds;
  return item;
}

// Three objects apart from one another, under one light, in a 100 x 100 image.
TSceneFrame ThreeObjects() {
  TSceneFrame f;
  f.Width = f.Height = 100;
  f.LightCount = 1;
  f.ToLight[0] = {0, 0, -1};
  f.LightColour[0] = {1, 1, 1};
  // The boxes lie 20 pixels apart across and down, so the damage of one object does not merge with
  // another's.
  f.Items = {Item(A, {10, 10, 20, 20}), Item(B, {40, 40, 50, 50}), Item(C, {70, 70, 80, 80})};
  return f;
}

// A change starts from a fresh frame each time, so cases do not build on one another. The order of
// the damage rectangles is part of what is expected.
struct TChangeCase {
  const char* What;
  std::function<void(TSceneFrame&)> Change; // turns the three objects' frame into the next one
  std::vector<TPixelRect> Damage;
};

const std::vector<TPixelRect> All{{0, 0, 100, 100}};

TEST(SceneFrame, WhatTwoFramesDifferInGivesTheDamage) {
  const TChangeCase cases[] = {
      {"nothing", [](TSceneFrame&) {}, {}},
      {"an object moved: where it was and where it is",
       [](TSceneFrame& f) {
         f.Items[1].Model.M[3][0] = 1;
         // The old place, 40 to 50, and the new one, 44 to 54, overlap and come out as one
         // rectangle from 40 to 54.
         f.Items[1].Bounds = {44, 40, 54, 50};
       },
       {{40, 40, 54, 50}}},
      {"an object moved far",
       [](TSceneFrame& f) {
         f.Items[0].Model.M[3][1] = -2;
         // The two places are far apart and stay two rectangles, the new one first. Neither is
         // grown: an item's bounds are used just as they stand.
         f.Items[0].Bounds = {10, 60, 20, 66};
       },
       {{10, 60, 20, 66}, {10, 10, 20, 20}}},
      {"a colour",
       [](TSceneFrame& f) {
         f.Items[2].Material[0].Diffuse = {0.25f, 0.25f, 0.25f};
       },
       {{70, 70, 80, 80}}},
      {"new pixels in a texture",
       [](TSceneFrame& f) { f.Items[2].Material[0].TextureContent = 2; },
       {{70, 70, 80, 80}}},
      {"a fade", [](TSceneFrame& f) { f.Items[0].Opacity = 0.5f; }, {{10, 10, 20, 20}}},
      {"another mesh", [](TSceneFrame& f) { f.Items[1].Mesh = OtherMesh; }, {{40, 40, 50, 50}}},
      {"edges instead of faces",
       [](TSceneFrame& f) { f.Items[1].Primitive = TScenePrimitive::Lines; },
       {{40, 40, 50, 50}}},
      {"another range of the mesh", [](TSceneFrame& f) { f.Items[1].Count[0] = 30; }, {{40, 40, 50, 50}}},
      {"a range past the ones it draws", [](TSceneFrame& f) { f.Items[1].Count[2] = 30; }, {}},
      {"an object came: its place",
       [](TSceneFrame& f) {
         // The insertion shifts the second and third objects by one index, yet only the new
         // object's place is damaged. A comparison index by index would have damaged theirs as
         // well.
         f.Items.insert(f.Items.begin() + 1, Item(D, {0, 90, 5, 95}));
       },
       {{0, 90, 5, 95}}},
      {"an object went: its place",
       [](TSceneFrame& f) { f.Items.erase(f.Items.begin() + 1); },
       {{40, 40, 50, 50}}},
      {"the last object went", [](TSceneFrame& f) { f.Items.pop_back(); }, {{70, 70, 80, 80}}},
      {"two objects swapped in the drawing order: everything",
       [](TSceneFrame& f) { std::swap(f.Items[0], f.Items[2]); }, All},
      {"the camera moved: everything", [](TSceneFrame& f) { f.ViewProjection.M[3][0] = 0.1f; }, All},
      {"a light's colour: everything",
       [](TSceneFrame& f) {
         // A light falls on all the objects, so a change to one in use is not narrowed down to
         // single boxes.
         f.LightColour[0] = {0.9f, 0.9f, 0.9f};
       },
       All},
      {"a light's direction: everything",
       [](TSceneFrame& f) {
         f.ToLight[0] = {0, 1, 0};
       },
       All},
      {"a light more: everything",
       [](TSceneFrame& f) {
         f.LightCount = 2;
         f.ToLight[1] = {1, 0, 0};
       },
       All},
      {"a light left unused",
       [](TSceneFrame& f) {
         // LightCount is 1, so entry 3 is not in use, and what it holds must not cause a redraw.
         f.LightColour[3] = {0.3f, 0.3f, 0.3f};
       },
       {}},
      {"the clear colour: everything", [](TSceneFrame& f) { f.Clear[3] = 1; }, All},
      {"the image's size: everything", [](TSceneFrame& f) { f.Width = 120; }, {{0, 0, 120, 100}}},
  };
  for (const TChangeCase& c : cases) {
    const TSceneFrame before = ThreeObjects();
    TSceneFrame now = ThreeObjects();
    c.Change(now);
    TDamage damage;
    // The new frame's size sets the limits, so the case that widens the image expects 120 x 100
    // and not the old 100 x 100.
    damage.Reset(now.Width, now.Height);
    CompareFrames(before, now, damage);
    EXPECT_EQ(damage.Rects(), c.Damage) << c.What;
  }
}

// Clip coordinates from -1 to 1 are spread over the 100 pixels, y turned over, then grown by two
// pixels and rounded outward. In the first case x = -0.5 gives 25 - 2 = 23, and y = 0.75 gives
// 12.5 - 2 = 10.5, so 10. With w = 2, x becomes -0.25, which gives 37.5 - 2 = 35.5, so 35.
TEST(SceneFrame, AnObjectsBoxLandsOnTheImageWithAMargin) {
  const float lo[3] = {-0.5f, 0.25f, 0.5f}, hi[3] = {0.5f, 0.75f, 0.5f};
  glm::mat4 halved(1); // w = 2
  halved[3][3] = 2;
  glm::mat4 depthAsW(1); // w = z, as a perspective has it
  depthAsW[2][3] = 1;
  depthAsW[3][3] = 0;
  // The straddling box runs from z = -1 to 0.5, so with w = z some corners have a negative w and
  // dividing by it would mirror them. The far point would land near pixel 50,000,000,000, more
  // than a 32-bit int holds; it is held to 1,000,000 first and then given its margin of two.
  const float straddling[3] = {-0.5f, -0.5f, -1}, far[3] = {1e9f, 0, 0.5f};
  const struct {
    const char* What;
    glm::mat4 ToClip;
    const float *Lo, *Hi;
    TPixelRect Bounds;
  } cases[] = {
      {"y runs down the image", glm::mat4(1), lo, hi, {23, 10, 77, 40}},
      {"divided by w", halved, lo, hi, {35, 29, 65, 46}},
      {"partly behind the eye: the whole image", depthAsW, straddling, hi, {0, 0, 100, 100}},
      {"far to the side: held to a million pixels", glm::mat4(1), far, far, {999998, 48, 1000002, 52}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ImageBounds(FromGlm(c.ToClip), c.Lo, c.Hi, 100, 100), c.Bounds) << c.What;
}

// A flat square turned a quarter about the view axis: a diamond whose bounding box is twice its area.
TSceneFrame Diamond(float cx, float cy, float radius) {
  TSceneFrame f;
  f.Width = f.Height = 100;
  // The bounds start empty and are set further down, once the corners they come from are known.
  TSceneItem item = Item(A, {});
  item.BoxInFront = true;
  const glm::vec2 points[4] = {{cx, cy - radius}, {cx + radius, cy}, {cx, cy + radius}, {cx - radius, cy}};
  // A box has eight corners and the diamond four points, so each point is used twice, as when a
  // cube's near and far faces fall on each other.
  for (int corner = 0; corner < 8; ++corner)
    item.BoxCorners[corner] = FromGlm(points[corner % 4]);
  item.Bounds = CornerBounds(item.BoxCorners);
  f.Items = {item};
  return f;
}

// The sum of the two distances is the same all along a diamond's outline, so one comparison tells
// inside from outside. The outline itself counts as inside.
bool InDiamond(glm::vec2 p, glm::vec2 centre, float radius) {
  return std::abs(p.x - centre.x) + std::abs(p.y - centre.y) <= radius;
}

TEST(SceneFrame, TheCoverHoldsEveryPixelAnObjectsBoxMayTouchAndLittleElse) {
  const struct {
    const char* What;
    glm::vec2 Origin, Scale;
  } cases[] = {
      {"pixel for pixel", {0, 0}, {1, 1}},
      {"moved down a window", {7, 30}, {1, 1}},
      {"at twice the size", {0, 0}, {2, 2}},
      {"stretched by a fraction", {3.5f, 1.25f}, {1.5f, 1.4f}},
  };
  for (const auto& c : cases) {
    const TSceneFrame frame = Diamond(50, 50, 40);
    std::vector<TPixelRect> cover;
    // The origin and the scale carry the image onto the window, and 16 is the height of the bands
    // the cover is built from. The rectangles are in window pixels.
    ImageCover(frame, FromGlm(c.Origin), FromGlm(c.Scale), 16, cover);
    // Counts the rectangles that hold a pixel instead of only finding one, so that overlaps show
    // up too. The right and bottom edges are exclusive: rectangles that merely touch do not count
    // a pixel twice.
    const auto covered = [&](int x, int y) {
      return std::count_if(cover.begin(), cover.end(), [&](const TPixelRect& r) {
        return r.X0 <= x && x < r.X1 && r.Y0 <= y && y < r.Y1;
      });
    };
    // The image's middle, 50, 50, on the window: moved by 7, 30 it is 57, 80.
    const glm::vec2 centre = c.Origin + glm::vec2(50) * c.Scale;
    long long area = 0;
    for (const TPixelRect& r : cover)
      area += r.Area();
    // The range goes past the cover on all sides in each case: at twice the size the diamond
    // itself ends at 180.
    for (int y = -10; y < 250; ++y)
      for (int x = -10; x < 250; ++x) {
        // A pixel the diamond grown by the bounds' margin reaches, on the window: once, never twice.
        const glm::vec2 onImage = (glm::vec2(x, y) + 0.5f - c.Origin) / c.Scale;
        const int times = int(covered(x, y));
        ASSERT_LE(times, 1) << c.What << " at " << x << ", " << y;
        // The pixel's centre is taken back to image coordinates, so one diamond of radius 40
        // serves all the scales. This direction is strict: a pixel within reach that the cover
        // misses fails the test, while extra pixels are only limited by the area below.
        if (InDiamond(onImage, glm::vec2(50), 40 + 2.5f)) {
          ASSERT_EQ(times, 1) << c.What << " at " << x << ", " << y;
        }
      }
    // The bounding box's corners are left out (bands of 16 rows round the diamond up to a staircase).
    const float boxArea = 80 * 80 * c.Scale.x * c.Scale.y;
    EXPECT_LT(float(area), 0.9f * boxArea) << c.What;
    // A point 35 out both ways is within the bounding box, but its distances add up to 70, well
    // past the diamond's 40 and its margin.
    EXPECT_EQ(covered(int(centre.x - 35 * c.Scale.x), int(centre.y - 35 * c.Scale.y)), 0) << c.What;
  }
}

TEST(SceneFrame, TheCoverIsTheWholeImageWhenItCannotBeToldAndNothingWhenNothingIsDrawn) {
  const TPixelRect window{9, 19, 111, 121}; // the image at 10, 20, a pixel more each side
  const struct {
    const char* What;
    std::function<void(TSceneFrame&)> Change;
    std::vector<TPixelRect> Cover;
  } cases[] = {
      {"a clear colour that shows", [](TSceneFrame& f) { f.Clear[3] = 0.5f; }, {window}},
      {"a box reaching behind the eye", [](TSceneFrame& f) { f.Items[0].BoxInFront = false; }, {window}},
      {"no object", [](TSceneFrame& f) { f.Items.clear(); }, {}},
  };
  for (const auto& c : cases) {
    TSceneFrame frame = Diamond(50, 50, 10);
    c.Change(frame);
    // The rectangle left in the list must be gone afterwards: the cover replaces what the vector
    // held, also when the result is empty.
    std::vector<TPixelRect> cover{{1, 2, 3, 4}};
    ImageCover(frame, {10, 20}, {1, 1}, 16, cover);
    EXPECT_EQ(cover, c.Cover) << c.What;
  }
}

// The diamond as a whole cube, drawn opaque, all of it between the near and far planes.
TSceneFrame OpaqueDiamond() {
  TSceneFrame f = Diamond(50, 50, 40);
  // Both flags are needed before any part counts as opaque; the test of what cannot be told clears
  // each in turn.
  f.Items[0].WholeCube = f.Items[0].BoxInDepth = true;
  return f;
}

TEST(SceneFrame, TheOpaquePartsLieAPixelInsideAWholeCubesOutline) {
  // Both origins are whole pixels, since an image moved by a fraction has no surely opaque parts.
  for (const glm::vec2 origin : {glm::vec2(0, 0), glm::vec2(7, 30)}) {
    std::vector<TPixelRect> opaque{{1, 2, 3, 4}};
    ImageOpaque(OpaqueDiamond(), FromGlm(origin), opaque);
    // Without this check an empty result would pass the loop below unseen.
    ASSERT_FALSE(opaque.empty());
    long long area = 0;
    int below = 0; // rows apart, top to bottom
    // Along a slanted edge, one pixel straight inward lowers the sum of distances by the square
    // root of 2, hence the radius of 40 less that. Checking the four corners is enough for a whole
    // rectangle, as a diamond has no dents.
    for (const TPixelRect& r : opaque) {
      // Each band starts at or below the end of the one before, so no row is counted twice in the
      // area.
      EXPECT_GE(r.Y0, below);
      below = r.Y1;
      area += r.Area();
      // Every corner of every pixel's square, a pixel or more inside the outline.
      for (const int x : {r.X0, r.X1})
        for (const int y : {r.Y0, r.Y1})
          EXPECT_TRUE(InDiamond(glm::vec2(x, y) - origin, glm::vec2(50), 40 - std::sqrt(2.f)))
              << x << ", " << y << " from " << origin.x << ", " << origin.y;
    }
    // The diamond's area is 2 * 40 * 40 = 3200, so more than 1280 pixels have to be found opaque.
    // This keeps an overly cautious answer, such as one thin band, from passing.
    EXPECT_GT(area, 0.4 * 3200) << "bands of rows take in less than that of a diamond";
  }
}

TEST(SceneFrame, NothingIsSurelyOpaqueWhenItCannotBeTold) {
  // Its box sits in the image's corner, off the diamond's outline. One translucent object anywhere
  // is enough to give up on the whole image.
  TSceneItem seeThrough = Item(B, {0, 0, 10, 10});
  seeThrough.Opacity = 0.5f;
  const struct {
    const char* What;
    std::function<void(TSceneFrame&, TFrameVec2&)> Change;
  } cases[] = {
      {"another object seen through", [&](TSceneFrame& f, TFrameVec2&) { f.Items.push_back(seeThrough); }},
      {"a shape not the whole cube", [](TSceneFrame& f, TFrameVec2&) { f.Items[0].WholeCube = false; }},
      {"a box the near or far plane cuts",
       [](TSceneFrame& f, TFrameVec2&) { f.Items[0].BoxInDepth = false; }},
      {"the image moved by half a pixel", [](TSceneFrame&, TFrameVec2& origin) { origin.X = 0.5f; }},
  };
  for (const auto& c : cases) {
    // Each case starts from the frame that does give opaque parts at this origin, as the test
    // above shows, and changes one thing. An empty result therefore comes from that change.
    TSceneFrame frame = OpaqueDiamond();
    TFrameVec2 origin{0, 0};
    c.Change(frame, origin);
    std::vector<TPixelRect> opaque{{1, 2, 3, 4}};
    ImageOpaque(frame, origin, opaque);
    EXPECT_TRUE(opaque.empty()) << c.What;
  }
}

// The limit is passed only by more than 1960 pixels: 70 x 28 = 1960 is still drawn in parts, 70 x
// 29 = 2030 is not. Two rectangles add up, 1400 + 700 = 2100. Damage outside the box counts in
// full too, so a strip of 100 x 20 = 2000 is enough.
TEST(SceneFrame, TheWholeImageIsRedrawnOnceTheDamagePassesTwoFifthsOfTheObjectsBox) {
  // The objects' box: 10..80 x 10..80, 4900 pixels, two fifths of it 1960.
  const struct {
    const char* What;
    std::vector<TPixelRect> Damage;
    bool Whole;
  } cases[] = {
      {"nothing", {}, false},
      {"two fifths of the box exactly", {{10, 10, 80, 38}}, false},
      {"a row more", {{10, 10, 80, 39}}, true},
      {"two rectangles counted together", {{10, 10, 80, 30}, {0, 60, 70, 70}}, true},
      {"a fifth of the image, outside most of the box", {{0, 80, 100, 100}}, true},
      {"the whole image", All, true},
  };
  const TSceneFrame frame = ThreeObjects();
  for (const auto& c : cases) {
    TDamage damage;
    // Reset gives the damage its limits and has to come before the rectangles are added.
    damage.Reset(100, 100);
    for (const TPixelRect& r : c.Damage)
      damage.Add(r);
    EXPECT_EQ(RedrawWhole(frame, damage), c.Whole) << c.What;
  }
}

// Rows are counted from the bottom, plus one above the highest box: with a top at 30 that is 100 -
// 30 + 1 = 71. The count is held between 1 and the image's height, so a top at 0 gives 100 and not
// 101, and an image without objects still has one row.
TEST(SceneFrame, TheRowsAnImageHoldsRunFromTheBottomToJustAboveItsHighestObject) {
  const struct {
    const char* What;
    std::vector<TPixelRect> Bounds;
    int Rows;
  } cases[] = {
      {"one object", {{10, 30, 20, 40}}, 71},
      {"the highest of two", {{10, 60, 20, 70}, {50, 45, 60, 50}}, 56},
      {"an object at the top row", {{10, 0, 20, 10}}, 100},
      {"an object past the top", {{10, -5, 20, 10}}, 100},
      {"nothing", {}, 1},
  };
  for (const auto& c : cases) {
    TSceneFrame frame;
    frame.Width = frame.Height = 100;
    for (const TPixelRect& b : c.Bounds)
      frame.Items.push_back(Item(A, b));
    EXPECT_EQ(RowsReached(frame), c.Rows) << c.What;
  }
}

// The same count across, from the left: a right edge at 70 gives 70 + 1 = 71, whichever item comes
// first. Edges at 100 and 105 are both held to the width of 100, and no object leaves one column.
TEST(SceneFrame, TheColumnsAnImageHoldsRunFromTheLeftToJustRightOfItsRightmostObject) {
  const struct {
    const char* What;
    std::vector<TPixelRect> Bounds;
    int Columns;
  } cases[] = {
      {"one object", {{10, 30, 20, 40}}, 21},
      {"the rightmost of two", {{10, 60, 70, 70}, {50, 45, 60, 50}}, 71},
      {"an object at the right column", {{90, 0, 100, 10}}, 100},
      {"an object past the right", {{90, -5, 105, 10}}, 100},
      {"nothing", {}, 1},
  };
  for (const auto& c : cases) {
    TSceneFrame frame;
    frame.Width = frame.Height = 100;
    for (const TPixelRect& b : c.Bounds)
      frame.Items.push_back(Item(A, b));
    EXPECT_EQ(ColumnsReached(frame), c.Columns) << c.What;
  }
}

} // namespace
