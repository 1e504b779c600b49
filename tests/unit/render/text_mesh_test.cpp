// The 3D result text's solid: placement in the object frame, faces and walls facing out, holes left
// open, accents kept. Built from the system's regular sans-serif (DejaVu Sans on Debian); no GL.
#include "platform/render/text_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr float Depth = 0.3f;
constexpr float UnitsPerEm = 12;

struct TBox {
  float MinX = std::numeric_limits<float>::max(), MaxX = std::numeric_limits<float>::lowest();
  float MinY = MinX, MaxY = MaxX, MinZ = MinX, MaxZ = MaxX;
  float Width() const { return MaxX - MinX; }
  float Height() const { return MaxY - MinY; }
};

TBox BoundsOf(const TUnitMesh& mesh) {
  TBox box;
  for (const TMeshVertex& v : mesh.Vertices) {
    box.MinX = std::min(box.MinX, v.PX);
    box.MaxX = std::max(box.MaxX, v.PX);
    box.MinY = std::min(box.MinY, v.PY);
    box.MaxY = std::max(box.MaxY, v.PY);
    box.MinZ = std::min(box.MinZ, v.PZ);
    box.MaxZ = std::max(box.MaxZ, v.PZ);
  }
  return box;
}

struct TVec {
  double X = 0, Y = 0, Z = 0;
};
TVec Sub(const TMeshVertex& a, const TMeshVertex& b) {
  return {static_cast<double>(a.PX) - b.PX, static_cast<double>(a.PY) - b.PY,
          static_cast<double>(a.PZ) - b.PZ};
}
TVec Cross(TVec a, TVec b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
double Length(TVec v) {
  return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
}

enum class TSide { Front, Back, Wall };

struct TTriangle {
  const TMeshVertex* V[3];
  TVec Normal; // unit, from the winding
  double Area;
  TSide Side;
};

// Triangles with their winding normals; checks on the way that the indices make sense.
std::vector<TTriangle> TrianglesOf(const TUnitMesh& mesh, float depth = Depth) {
  std::vector<TTriangle> triangles;
  EXPECT_EQ(mesh.Indices.size() % 3, 0u);
  const bool inRange = std::all_of(mesh.Indices.begin(), mesh.Indices.end(),
                                   [&](std::uint32_t index) { return index < mesh.Vertices.size(); });
  EXPECT_TRUE(inRange);
  if (!inRange) return triangles;
  for (std::size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
    TTriangle tri{};
    for (int k = 0; k < 3; ++k)
      tri.V[k] = &mesh.Vertices[mesh.Indices[t + static_cast<std::size_t>(k)]];
    const TVec cross = Cross(Sub(*tri.V[1], *tri.V[0]), Sub(*tri.V[2], *tri.V[0]));
    const double length = Length(cross);
    tri.Area = length / 2;
    tri.Normal = length > 0 ? TVec{cross.X / length, cross.Y / length, cross.Z / length} : TVec{};
    const bool front = tri.V[0]->PZ == -depth / 2 && tri.V[1]->PZ == -depth / 2 && tri.V[2]->PZ == -depth / 2;
    const bool back = tri.V[0]->PZ == depth / 2 && tri.V[1]->PZ == depth / 2 && tri.V[2]->PZ == depth / 2;
    tri.Side = front ? TSide::Front : back ? TSide::Back : TSide::Wall;
    triangles.push_back(tri);
  }
  return triangles;
}

double AreaOf(const std::vector<TTriangle>& triangles, TSide side) {
  double area = 0;
  for (const TTriangle& t : triangles)
    if (t.Side == side) area += t.Area;
  return area;
}

// Whether (x, y) lies on the front face: inside or on the edge of one of its triangles.
bool OnFrontFace(const std::vector<TTriangle>& triangles, double x, double y) {
  for (const TTriangle& t : triangles) {
    if (t.Side != TSide::Front) continue;
    bool negative = false, positive = false;
    for (int k = 0; k < 3; ++k) {
      const TMeshVertex& a = *t.V[k];
      const TMeshVertex& b = *t.V[(k + 1) % 3];
      const double side = (b.PX - a.PX) * (y - a.PY) - (b.PY - a.PY) * (x - a.PX);
      negative = negative || side < 0;
      positive = positive || side > 0;
    }
    if (!(negative && positive)) return true;
  }
  return false;
}

class Text3DMeshTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { Fonts = std::make_unique<TFontLibrary>(); }
  static void TearDownTestSuite() { Fonts.reset(); }
  static TUnitMesh Build(const std::string& text, float unitsPerEm = UnitsPerEm, float depth = Depth) {
    return BuildText3DMesh(*Fonts, text, unitsPerEm, depth);
  }
  static std::unique_ptr<TFontLibrary> Fonts;
};
std::unique_ptr<TFontLibrary> Text3DMeshTest::Fonts;

TEST_F(Text3DMeshTest, ResultTextsAreCentredAndOverflowTheirFrame) {
  for (const char* text : {"Gagné :)", "Perdu :("}) {
    SCOPED_TRACE(text);
    const TBox box = BoundsOf(Build(text));
    EXPECT_NEAR(box.MinX + box.MaxX, 0, 1e-4);
    EXPECT_GT(box.Width(), 35); // a little over four ems of text
    EXPECT_LT(box.Width(), 60);
    EXPECT_EQ(box.MinZ, -Depth / 2);
    EXPECT_EQ(box.MaxZ, Depth / 2);
    EXPECT_EQ(box.MaxZ - box.MinZ, Depth);
    // The line box is centred, so the ink sits within a tenth of an em of the middle.
    EXPECT_NEAR((box.MinY + box.MaxY) / 2, 0, 0.1 * UnitsPerEm);
    EXPECT_LT(box.MinY, -0.25 * UnitsPerEm);
    EXPECT_GT(box.MaxY, 0.25 * UnitsPerEm);
  }
}

const char* const Shapes[] = {"Gagné :)", "Perdu :(", "o", "é", "8", "%", "B",
                              "\xFF",     "G",        "a", "g", "n", ":", ")"};

TEST_F(Text3DMeshTest, EveryTriangleFacesOutOfTheSolid) {
  for (const char* text : Shapes) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    const TUnitMesh mesh = Build(text);
    const std::vector<TTriangle> triangles = TrianglesOf(mesh);
    ASSERT_FALSE(triangles.empty());
    int counts[3] = {0, 0, 0};
    for (const TTriangle& t : triangles) {
      ASSERT_GT(t.Area, 0);
      ++counts[static_cast<int>(t.Side)];
      const double expectedZ = t.Side == TSide::Front ? -1 : t.Side == TSide::Back ? 1 : 0;
      EXPECT_EQ(t.Normal.Z, expectedZ);
      for (const TMeshVertex* v : t.V) {
        EXPECT_NEAR(Length({v->NX, v->NY, v->NZ}), 1, 1e-6);
        EXPECT_GT(v->NX * t.Normal.X + v->NY * t.Normal.Y + v->NZ * t.Normal.Z, 0.9999);
      }
    }
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[2], 0);
    EXPECT_EQ(counts[0], counts[1]);
    const double front = AreaOf(triangles, TSide::Front);
    EXPECT_GT(front, 0.01 * UnitsPerEm * UnitsPerEm);
    EXPECT_NEAR(AreaOf(triangles, TSide::Back), front, 1e-9 * front);
  }
}

// Walls must run along the whole rim of the faces, holes included, no more and no less, and the
// faces must be closed surfaces: every inner edge shared by exactly two triangles, no T-junctions.
TEST_F(Text3DMeshTest, WallsCloseTheRimOfTheFaces) {
  using TEdge = std::array<float, 4>; // x, y of one end, then the other, smaller end first
  auto edge = [](const TMeshVertex& a, const TMeshVertex& b) {
    return std::tie(a.PX, a.PY) < std::tie(b.PX, b.PY) ? TEdge{a.PX, a.PY, b.PX, b.PY}
                                                       : TEdge{b.PX, b.PY, a.PX, a.PY};
  };
  for (const char* text : Shapes) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    const TUnitMesh mesh = Build(text);
    std::map<TEdge, int> faceEdges;
    std::vector<TEdge> wallEdges;
    for (const TTriangle& t : TrianglesOf(mesh))
      for (int k = 0; k < 3; ++k) {
        const TMeshVertex& a = *t.V[k];
        const TMeshVertex& b = *t.V[(k + 1) % 3];
        if (a.PZ != -Depth / 2 || b.PZ != -Depth / 2) continue;
        if (t.Side == TSide::Front)
          ++faceEdges[edge(a, b)];
        else if (t.Side == TSide::Wall)
          wallEdges.push_back(edge(a, b));
      }
    std::vector<TEdge> rim;
    for (const auto& [e, uses] : faceEdges) {
      EXPECT_LE(uses, 2);
      if (uses == 1) rim.push_back(e);
    }
    std::sort(wallEdges.begin(), wallEdges.end());
    EXPECT_FALSE(rim.empty());
    EXPECT_EQ(rim, wallEdges);
  }
}

// One step out of every wall must leave the letter, one step in must land on it: this is what
// tells a hole's wall from an outer one.
TEST_F(Text3DMeshTest, WallNormalsPointAwayFromTheInk) {
  for (const char* text : Shapes) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    const TUnitMesh mesh = Build(text);
    const std::vector<TTriangle> triangles = TrianglesOf(mesh);
    int checked = 0;
    for (const TTriangle& t : triangles) {
      if (t.Side != TSide::Wall) continue;
      const double cx = (t.V[0]->PX + t.V[1]->PX + t.V[2]->PX) / 3.0;
      const double cy = (t.V[0]->PY + t.V[1]->PY + t.V[2]->PY) / 3.0;
      const double step = std::min(0.005, t.Area / Depth * 0.05); // Area / Depth = half the edge length
      const bool outside = !OnFrontFace(triangles, cx + t.Normal.X * step, cy + t.Normal.Y * step);
      const bool inside = OnFrontFace(triangles, cx - t.Normal.X * step, cy - t.Normal.Y * step);
      EXPECT_TRUE(outside && inside) << "wall at (" << cx << ", " << cy << ")";
      if (!(outside && inside)) break;
      ++checked;
    }
    EXPECT_GT(checked, 0);
  }
}

TEST_F(Text3DMeshTest, CountersStayOpenAndStemsFillTheirBox) {
  struct TCase {
    const char* Text;
    double MinFill, MaxFill; // front area over ink box area
  };
  const TCase cases[] = {
      {"l", 0.99, 1.01},                             // a bare stem is its own box
      {"I", 0.99, 1.01},                             // likewise
      {"o", 0.25, 0.6},                              // a ring; filled it would cover about 0.8 of its box
      {"8", 0.25, 0.6},                              // two counters
      {"\u25CF", 0.75, std::numbers::pi / 4 + 0.02}, // a disc, for contrast
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const TUnitMesh mesh = Build(c.Text);
    const TBox box = BoundsOf(mesh);
    const double fill = AreaOf(TrianglesOf(mesh), TSide::Front) / (box.Width() * box.Height());
    EXPECT_GT(fill, c.MinFill);
    EXPECT_LT(fill, c.MaxFill);
  }
}

TEST_F(Text3DMeshTest, AccentRisesAboveItsLetter) {
  const TUnitMesh plain = Build("e");
  const TUnitMesh accented = Build("é");
  const TBox e = BoundsOf(plain), eAcute = BoundsOf(accented);
  EXPECT_LT(eAcute.MinY, e.MinY - 0.1 * UnitsPerEm); // up on screen is -Y
  EXPECT_EQ(eAcute.MaxY, e.MaxY);
  EXPECT_GT(AreaOf(TrianglesOf(accented), TSide::Front), AreaOf(TrianglesOf(plain), TSide::Front) + 0.5);
}

TEST_F(Text3DMeshTest, BaselineStaysPutWhateverTheText) {
  // Letters of different heights that all stand on the baseline.
  const float baseline = BoundsOf(Build("l")).MaxY;
  for (const char* text : {"H", "x", "lIHx"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(BoundsOf(Build(text)).MaxY, baseline);
  }
  EXPECT_GT(BoundsOf(Build("g")).MaxY, baseline + 0.1 * UnitsPerEm);
}

TEST_F(Text3DMeshTest, SizeAndDepthFollowTheArguments) {
  const TBox normal = BoundsOf(Build("Gagné :)"));
  const TBox doubled = BoundsOf(Build("Gagné :)", 2 * UnitsPerEm, 1.0f));
  EXPECT_NEAR(doubled.Width(), 2 * normal.Width(), 1e-4);
  EXPECT_NEAR(doubled.MinY, 2 * normal.MinY, 1e-4);
  EXPECT_NEAR(doubled.MaxY, 2 * normal.MaxY, 1e-4);
  EXPECT_EQ(doubled.MinZ, -0.5f);
  EXPECT_EQ(doubled.MaxZ, 0.5f);
}

TEST_F(Text3DMeshTest, NothingToDrawGivesAnEmptyMesh) {
  struct TCase {
    const char* Name;
    std::string Text;
    float UnitsPerEm, Depth;
  };
  const TCase cases[] = {
      {"empty", "", UnitsPerEm, Depth},     {"spaces", "   ", UnitsPerEm, Depth},
      {"no size", "Gagné", 0, Depth},       {"negative size", "Gagné", -12, Depth},
      {"no depth", "Gagné", UnitsPerEm, 0}, {"not a number", "Gagné", UnitsPerEm, std::nanf("")}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TUnitMesh mesh = Build(c.Text, c.UnitsPerEm, c.Depth);
    EXPECT_TRUE(mesh.Vertices.empty());
    EXPECT_TRUE(mesh.Indices.empty());
  }
}

} // namespace
