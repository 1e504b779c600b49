// The 3D text's mesh from glyph outlines: flatten the curves, fill the faces with GLU's tessellator
// under the non-zero winding rule, and stand a wall wherever filled meets empty. Geometry stays in
// the font's own units, in double, until the final vertices are written.
#include "platform/core/utf8.h"
#include "platform/render/text_mesh.h"

#include <ft2build.h>
#include FT_FREETYPE_H // glyph loading, kerning
#include FT_OUTLINE_H  // FT_Outline_Decompose
#include <GL/glu.h>    // the tessellator only; no GL call is made

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

namespace {

constexpr double FlatnessPerEm = 1.0 / 1000; // largest chord-to-curve distance, in ems
constexpr int MaxSegmentsPerCurve = 64;
constexpr double SliverArea = 1e-10; // twice a triangle's area, in ems squared, below which it is dropped

struct TPoint {
  double X = 0, Y = 0;
};

struct TContour {
  std::vector<TPoint> Points; // closed: the last point joins the first
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

struct TFlattener {
  std::vector<TContour>* Contours = nullptr;
  TPoint Current;
  double OffsetX = 0;   // pen position of the glyph being decomposed
  double Tolerance = 0; // font units
};

TPoint At(const FT_Vector* v, const TFlattener& f) {
  return {static_cast<double>(v->x) + f.OffsetX, static_cast<double>(v->y)};
}

void Emit(TFlattener& f, TPoint p) {
  f.Contours->back().Points.push_back(p);
  f.Current = p;
}

// Uniform steps in t: a curve's chord error is at most h^2 / 8 times its largest second derivative,
// which for these Béziers is bounded by their control polygon, giving the step count directly.
int SegmentsFor(double secondDifference, double factor, double tolerance) {
  const double n = std::ceil(std::sqrt(factor * secondDifference / tolerance));
  return std::clamp(static_cast<int>(n), 1, MaxSegmentsPerCurve);
}

int OnMoveTo(const FT_Vector* to, void* user) {
  auto& f = *static_cast<TFlattener*>(user);
  f.Contours->emplace_back();
  Emit(f, At(to, f));
  return 0;
}

int OnLineTo(const FT_Vector* to, void* user) {
  auto& f = *static_cast<TFlattener*>(user);
  Emit(f, At(to, f));
  return 0;
}

int OnConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto& f = *static_cast<TFlattener*>(user);
  const TPoint p0 = f.Current, p1 = At(control, f), p2 = At(to, f);
  const int n = SegmentsFor(std::hypot(p0.X - 2 * p1.X + p2.X, p0.Y - 2 * p1.Y + p2.Y), 0.25, f.Tolerance);
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n, u = 1 - t;
    Emit(f, {u * u * p0.X + 2 * u * t * p1.X + t * t * p2.X, u * u * p0.Y + 2 * u * t * p1.Y + t * t * p2.Y});
  }
  return 0;
}

int OnCubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
  auto& f = *static_cast<TFlattener*>(user);
  const TPoint p0 = f.Current, p1 = At(control1, f), p2 = At(control2, f), p3 = At(to, f);
  const double d = std::max(std::hypot(p0.X - 2 * p1.X + p2.X, p0.Y - 2 * p1.Y + p2.Y),
                            std::hypot(p1.X - 2 * p2.X + p3.X, p1.Y - 2 * p2.Y + p3.Y));
  const int n = SegmentsFor(d, 0.75, f.Tolerance);
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
    Emit(f, {a * p0.X + b * p1.X + c * p2.X + e * p3.X, a * p0.Y + b * p1.Y + c * p2.Y + e * p3.Y});
  }
  return 0;
}

// Drops repeated points (FreeType closes every contour back onto its start) and contours too
// small to enclose anything, and records each one's box for the winding queries.
void Tidy(std::vector<TContour>& contours) {
  std::vector<TContour> kept;
  for (TContour& contour : contours) {
    std::vector<TPoint> points;
    for (const TPoint& p : contour.Points)
      if (points.empty() || p.X != points.back().X || p.Y != points.back().Y) points.push_back(p);
    while (points.size() > 1 && points.back().X == points.front().X && points.back().Y == points.front().Y)
      points.pop_back();
    if (points.size() < 3) continue;
    TContour tidy{std::move(points), 0, 0, 0, 0};
    tidy.MinX = tidy.MaxX = tidy.Points[0].X;
    tidy.MinY = tidy.MaxY = tidy.Points[0].Y;
    for (const TPoint& p : tidy.Points) {
      tidy.MinX = std::min(tidy.MinX, p.X);
      tidy.MaxX = std::max(tidy.MaxX, p.X);
      tidy.MinY = std::min(tidy.MinY, p.Y);
      tidy.MaxY = std::max(tidy.MaxY, p.Y);
    }
    kept.push_back(std::move(tidy));
  }
  contours = std::move(kept);
}

// Sum of the contours' turns around p (counter-clockwise positive); non-zero means p is inked.
int WindingNumber(const std::vector<TContour>& contours, TPoint p) {
  int winding = 0;
  for (const TContour& contour : contours) {
    // A ray to +x can only cross contours that reach right of p and span its height.
    if (contour.MaxX < p.X || contour.MinY > p.Y || contour.MaxY < p.Y) continue;
    const std::size_t n = contour.Points.size();
    for (std::size_t i = 0; i < n; ++i) {
      const TPoint& a = contour.Points[i];
      const TPoint& b = contour.Points[(i + 1) % n];
      const double side = (b.X - a.X) * (p.Y - a.Y) - (p.X - a.X) * (b.Y - a.Y);
      if (a.Y <= p.Y) {
        if (b.Y > p.Y && side > 0) ++winding;
      } else if (b.Y <= p.Y && side < 0) {
        --winding;
      }
    }
  }
  return winding;
}

// ---- GLU tessellation ----

struct TTessVertex {
  GLdouble Coords[3];
  std::uint32_t Index;
};

struct TTessellation {
  std::deque<TTessVertex> Vertices; // a deque, so the addresses handed to GLU stay put
  std::vector<std::uint32_t> Triangles;
  bool Failed = false;
};

void GLAPIENTRY OnTessBegin(GLenum, void*) {}

// Merely registering an edge-flag callback makes GLU emit separate triangles, never fans or strips.
void GLAPIENTRY OnTessEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY OnTessVertex(void* vertex, void* user) {
  static_cast<TTessellation*>(user)->Triangles.push_back(static_cast<TTessVertex*>(vertex)->Index);
}

// Where contours cross, GLU asks for a new vertex; position is all a vertex carries here.
void GLAPIENTRY OnTessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* user) {
  auto& tess = *static_cast<TTessellation*>(user);
  const auto index = static_cast<std::uint32_t>(tess.Vertices.size());
  tess.Vertices.push_back({{coords[0], coords[1], 0}, index});
  *out = &tess.Vertices.back();
}

void GLAPIENTRY OnTessError(GLenum, void* user) {
  static_cast<TTessellation*>(user)->Failed = true;
}

template <typename F> _GLUfuncptr Callback(F* function) {
  return reinterpret_cast<_GLUfuncptr>(function);
}

// Fills the non-zero region of the contours; the result indexes tess.Vertices, whose first vertices
// are the contour points in order.
TTessellation Tessellate(const std::vector<TContour>& contours) {
  TTessellation tess;
  for (const TContour& contour : contours)
    for (const TPoint& p : contour.Points)
      tess.Vertices.push_back({{p.X, p.Y, 0}, static_cast<std::uint32_t>(tess.Vertices.size())});

  GLUtesselator* tessellator = gluNewTess();
  if (tessellator == nullptr) {
    tess.Failed = true;
    return tess;
  }
  gluTessProperty(tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessNormal(tessellator, 0, 0, 1);
  gluTessCallback(tessellator, GLU_TESS_BEGIN_DATA, Callback(&OnTessBegin));
  gluTessCallback(tessellator, GLU_TESS_EDGE_FLAG_DATA, Callback(&OnTessEdgeFlag));
  gluTessCallback(tessellator, GLU_TESS_VERTEX_DATA, Callback(&OnTessVertex));
  gluTessCallback(tessellator, GLU_TESS_COMBINE_DATA, Callback(&OnTessCombine));
  gluTessCallback(tessellator, GLU_TESS_ERROR_DATA, Callback(&OnTessError));

  gluTessBeginPolygon(tessellator, &tess);
  std::size_t next = 0;
  for (const TContour& contour : contours) {
    gluTessBeginContour(tessellator);
    for (std::size_t i = 0; i < contour.Points.size(); ++i, ++next)
      gluTessVertex(tessellator, tess.Vertices[next].Coords, &tess.Vertices[next]);
    gluTessEndContour(tessellator);
  }
  gluTessEndPolygon(tessellator);
  gluDeleteTess(tessellator);
  tess.Triangles.resize(tess.Triangles.size() / 3 * 3);
  return tess;
}

// ---- Slivers ----

using TFaceTriangle = std::array<std::uint32_t, 3>;

// Where each tessellated point lies in the object frame (the contour points first, in order), and
// the area below which a triangle is flat.
struct TFacePoints {
  std::vector<float> X, Y;
  double Sliver = 0; // twice the area, in square units

  double Cross(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
    return (static_cast<double>(X[b]) - X[a]) * (static_cast<double>(Y[c]) - Y[a]) -
           (static_cast<double>(Y[b]) - Y[a]) * (static_cast<double>(X[c]) - X[a]);
  }
  double Length2(std::uint32_t a, std::uint32_t b) const {
    const double dx = static_cast<double>(X[b]) - X[a], dy = static_cast<double>(Y[b]) - Y[a];
    return dx * dx + dy * dy;
  }
};

std::uint64_t EdgeKey(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint64_t>(std::min(a, b)) << 32 | std::max(a, b);
}

// The tessellator glues regions that meet along a straight run of contour points (the stem and the
// arch of an n) with triangles of no area. Simply dropping those would leave T-junctions, which
// rasterise as sparkling cracks; instead the neighbour across each flat triangle's long side is split
// at its middle vertex, so the surface stays closed.
std::vector<TFaceTriangle> WithoutSlivers(const std::vector<std::uint32_t>& indices,
                                          const TFacePoints& points) {
  std::vector<TFaceTriangle> triangles;
  std::vector<bool> alive;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> byEdge;
  std::vector<std::size_t> flat;
  auto add = [&](TFaceTriangle t) {
    const std::size_t id = triangles.size();
    triangles.push_back(t);
    alive.push_back(true);
    for (std::size_t k = 0; k < 3; ++k)
      byEdge[EdgeKey(t[k], t[(k + 1) % 3])].push_back(id);
    if (std::abs(points.Cross(t[0], t[1], t[2])) <= points.Sliver) flat.push_back(id);
  };
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    add({indices[i], indices[i + 1], indices[i + 2]});

  // Each split replaces one triangle by two; the bound only guards against a pathological outline.
  for (std::size_t step = 0; !flat.empty() && step < 4 * triangles.size() + 16; ++step) {
    const std::size_t id = flat.back();
    flat.pop_back();
    if (!alive[id]) continue;
    alive[id] = false;
    const TFaceTriangle t = triangles[id];
    std::size_t longest = 0; // the side from t[longest] to t[longest + 1]
    for (std::size_t k = 1; k < 3; ++k)
      if (points.Length2(t[k], t[(k + 1) % 3]) > points.Length2(t[longest], t[(longest + 1) % 3]))
        longest = k;
    const std::uint32_t p = t[longest], q = t[(longest + 1) % 3], middle = t[(longest + 2) % 3];
    for (const std::size_t other : byEdge[EdgeKey(p, q)]) {
      if (!alive[other]) continue;
      TFaceTriangle n = triangles[other];
      while (!((n[0] == p && n[1] == q) || (n[0] == q && n[1] == p)))
        std::rotate(n.begin(), n.begin() + 1, n.end());
      alive[other] = false;
      add({n[0], middle, n[2]});
      add({middle, n[1], n[2]});
      break;
    }
  }
  std::vector<TFaceTriangle> kept;
  for (std::size_t i = 0; i < triangles.size(); ++i)
    if (alive[i]) kept.push_back(triangles[i]);
  return kept;
}

TMeshVertex Vertex(float x, float y, float z, float nx, float ny, float nz) {
  return {x, y, z, nx, ny, nz, 0, 0};
}

// ---- The solid ----

// The line laid out in font units, and how it maps into the object frame.
struct TTextLayout {
  std::vector<TContour> Contours;  // tidied; none when nothing is inked
  double Scale = 0;                // object units per font unit
  double CentreX = 0, CentreY = 0; // the point, in font units, that lands on the object's origin
};

// Unscaled, unhinted outlines are the font's true shapes: each glyph flattened at the pen, the pen
// moved on by its advance and the pair's kerning.
TTextLayout LayOutLine(const FT_Face face, std::string_view utf8, float unitsPerEm) {
  const double fontUnitsPerEm = face->units_per_EM;
  TTextLayout layout;
  std::vector<TContour>& contours = layout.Contours;
  TFlattener flattener{&contours, {}, 0, FlatnessPerEm * fontUnitsPerEm};
  const FT_Outline_Funcs funcs{&OnMoveTo, &OnLineTo, &OnConicTo, &OnCubicTo, 0, 0};
  const bool kerned = FT_HAS_KERNING(face);
  FT_UInt previous = 0;
  for (const char32_t cp : DecodeUtf8(utf8)) {
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, cp);
    if (kerned && previous != 0 && glyphIndex != 0) {
      FT_Vector kerning{0, 0};
      if (FT_Get_Kerning(face, previous, glyphIndex, FT_KERNING_UNSCALED, &kerning) == 0)
        flattener.OffsetX += static_cast<double>(kerning.x);
    }
    previous = glyphIndex;
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_SCALE) != 0) continue;
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
      FT_Outline_Decompose(&face->glyph->outline, &funcs, &flattener);
    flattener.OffsetX += static_cast<double>(face->glyph->metrics.horiAdvance);
  }
  Tidy(contours);
  if (contours.empty()) return layout;

  // Scaled to units, ink box centred across, line box centred up and down.
  layout.Scale = unitsPerEm / fontUnitsPerEm;
  double minX = contours[0].MinX, maxX = contours[0].MaxX;
  for (const TContour& contour : contours) {
    minX = std::min(minX, contour.MinX);
    maxX = std::max(maxX, contour.MaxX);
  }
  layout.CentreX = (minX + maxX) / 2;
  layout.CentreY = (static_cast<double>(face->ascender) + static_cast<double>(face->descender)) / 2;
  return layout;
}

// The front and back faces, filled by the tessellator; points gets where every tessellated point
// lies, for the walls. False, with nothing added, when the tessellator failed.
bool AddFaces(const TTextLayout& layout, float unitsPerEm, float depth, TUnitMesh& mesh,
              TFacePoints& points) {
  const TTessellation tess = Tessellate(layout.Contours);
  if (tess.Failed) return false;

  // Into the object frame, y flipped.
  points.X.resize(tess.Vertices.size());
  points.Y.resize(tess.Vertices.size());
  for (const TTessVertex& v : tess.Vertices) {
    points.X[v.Index] = static_cast<float>((v.Coords[0] - layout.CentreX) * layout.Scale);
    points.Y[v.Index] = static_cast<float>(-(v.Coords[1] - layout.CentreY) * layout.Scale);
  }
  points.Sliver = SliverArea * unitsPerEm * unitsPerEm;
  const float front = -depth / 2, back = depth / 2;

  // Orientation is decided on the final float positions, the ones the GPU and the picking code will
  // see, so no sliver can end up facing the wrong way.
  std::vector<std::uint32_t> frontTriangles;
  for (const TFaceTriangle& triangle : WithoutSlivers(tess.Triangles, points)) {
    std::uint32_t a = triangle[0], b = triangle[1], c = triangle[2];
    const double cross = points.Cross(a, b, c);
    if (std::abs(cross) <= points.Sliver) continue;
    if (cross > 0) std::swap(b, c); // facing -Z, the x-y cross product must be negative
    frontTriangles.insert(frontTriangles.end(), {a, b, c});
  }
  std::unordered_map<std::uint32_t, std::uint32_t> faceVertex; // tessellator index -> front vertex
  for (const std::uint32_t index : frontTriangles) {
    if (faceVertex.contains(index)) continue;
    faceVertex.emplace(index, static_cast<std::uint32_t>(mesh.Vertices.size()));
    mesh.Vertices.push_back(Vertex(points.X[index], points.Y[index], front, 0, 0, -1));
  }
  const auto faceCount = static_cast<std::uint32_t>(mesh.Vertices.size());
  for (std::uint32_t i = 0; i < faceCount; ++i) {
    TMeshVertex v = mesh.Vertices[i];
    v.PZ = back;
    v.NZ = 1;
    mesh.Vertices.push_back(v);
  }
  for (const std::uint32_t index : frontTriangles)
    mesh.Indices.push_back(faceVertex[index]);
  for (std::size_t t = 0; t < frontTriangles.size(); t += 3)
    for (const std::size_t k : std::initializer_list<std::size_t>{0, 2, 1})
      mesh.Indices.push_back(faceCount + faceVertex[frontTriangles[t + k]]);
  return true;
}

// The side walls. An edge bounds the solid where exactly one of its two sides is inked; asking the
// winding number on either side, rather than trusting a contour's direction, copes with fonts of
// either orientation, holes, and contours that overlap. (An edge only partly covered by another
// contour is judged by its middle.)
void AddWalls(const std::vector<TContour>& contours, const TFacePoints& points, float depth,
              TUnitMesh& mesh) {
  const float front = -depth / 2, back = depth / 2;
  std::uint32_t first = 0;
  for (const TContour& contour : contours) {
    const std::size_t n = contour.Points.size();
    for (std::size_t i = 0; i < n; ++i) {
      const TPoint& p = contour.Points[i];
      const TPoint& q = contour.Points[(i + 1) % n];
      const std::uint32_t ia = first + static_cast<std::uint32_t>(i);
      const std::uint32_t ib = first + static_cast<std::uint32_t>((i + 1) % n);
      const double dx = q.X - p.X, dy = q.Y - p.Y;
      // Probes a thousandth of the edge's length to either side stay clear of every neighbouring
      // edge that is not nearly parallel and touching.
      const double reach = 1e-3;
      const TPoint middle{(p.X + q.X) / 2, (p.Y + q.Y) / 2};
      const bool leftInked = WindingNumber(contours, {middle.X - dy * reach, middle.Y + dx * reach}) != 0;
      const bool rightInked = WindingNumber(contours, {middle.X + dy * reach, middle.Y - dx * reach}) != 0;
      if (leftInked == rightInked) continue;
      // Outward in font units is to the right of the edge when its left is inked; y flips on the
      // way into the object frame.
      const double outX = leftInked ? dy : -dy;
      const double outY = -(leftInked ? -dx : dx);

      const float ax = points.X[ia], ay = points.Y[ia], bx = points.X[ib], by = points.Y[ib];
      double nx = static_cast<double>(by) - ay, ny = -(static_cast<double>(bx) - ax);
      const double length = std::hypot(nx, ny);
      if (length == 0) continue;
      const bool flip = nx * outX + ny * outY < 0;
      if (flip) {
        nx = -nx;
        ny = -ny;
      }
      const auto fx = static_cast<float>(nx / length), fy = static_cast<float>(ny / length);
      const auto base = static_cast<std::uint32_t>(mesh.Vertices.size());
      mesh.Vertices.push_back(Vertex(ax, ay, front, fx, fy, 0));
      mesh.Vertices.push_back(Vertex(bx, by, front, fx, fy, 0));
      mesh.Vertices.push_back(Vertex(bx, by, back, fx, fy, 0));
      mesh.Vertices.push_back(Vertex(ax, ay, back, fx, fy, 0));
      // (b - a) x (b' - a) points along (dy, -dx) of the edge in object coordinates.
      if (!flip)
        mesh.Indices.insert(mesh.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      else
        mesh.Indices.insert(mesh.Indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    first += static_cast<std::uint32_t>(n);
  }
}

} // namespace

TUnitMesh BuildText3DMesh(TFontLibrary& fonts, std::string_view utf8, float unitsPerEm, float depth) {
  TUnitMesh mesh;
  if (!(unitsPerEm > 0) || !(depth > 0) || !std::isfinite(unitsPerEm) || !std::isfinite(depth)) return mesh;
  const FT_Face face = fonts.Face(TFontStyle{});
  if (face->units_per_EM == 0) return mesh;
  const TTextLayout layout = LayOutLine(face, utf8, unitsPerEm);
  if (layout.Contours.empty()) return mesh;
  TFacePoints points;
  // Walls without faces would be worse than no text.
  if (!AddFaces(layout, unitsPerEm, depth, mesh, points)) return mesh;
  AddWalls(layout.Contours, points, depth, mesh);
  return mesh;
}
