// Where an object lands on the image, and where two frames of a view differ. Arithmetic only: the
// meshes and textures an item names are never looked into here.
#include "platform/frame/scene_frame.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels added around an object's projected box: lines and multisampled edges reach a little past it.
constexpr int BoundsMargin = 2;

// Corner 0 to 7 of the box lo..hi: bit 0 picks x, bit 1 y, bit 2 z.
TFrameVec4 BoxCorner(const float lo[3], const float hi[3], int corner) {
  return {corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1], corner & 4 ? hi[2] : lo[2], 1};
}

} // namespace

bool TSceneItem::SameLook(const TSceneItem& o) const {
  if (Mesh != o.Mesh || Text != o.Text || TextMade != o.TextMade || Primitive != o.Primitive ||
      Parts != o.Parts || Opacity != o.Opacity || Model != o.Model)
    return false;
  for (int i = 0; i < Parts; ++i)
    if (First[i] != o.First[i] || Count[i] != o.Count[i] || !(Material[i] == o.Material[i])) return false;
  return true;
}

bool TSceneItem::Opaque() const {
  if (!(Opacity >= 1)) return false;
  for (int i = 0; i < Parts; ++i)
    if (Material[i].Texture && !Material[i].TextureOpaque) return false;
  return true;
}

bool ProjectBox(const TFrameMatrix& toClip, const float lo[3], const float hi[3], int width, int height,
                TFrameVec2 corners[8]) {
  const auto clamp = [](float v) { return std::clamp(v, -1e6f, 1e6f); };
  for (int corner = 0; corner < 8; ++corner) {
    const TFrameVec4 p = toClip * BoxCorner(lo, hi, corner);
    if (!(p.W > 1e-3f)) return false;
    corners[corner] = {clamp((p.X / p.W * 0.5f + 0.5f) * float(width)),
                       clamp((0.5f - p.Y / p.W * 0.5f) * float(height))};
  }
  return true;
}

bool BoxWithinDepth(const TFrameMatrix& toClip, const float lo[3], const float hi[3]) {
  for (int corner = 0; corner < 8; ++corner) {
    const TFrameVec4 p = toClip * BoxCorner(lo, hi, corner);
    const float inside = p.W * 0.999f;
    if (!(p.W > 1e-3f) || !(p.Z > -inside && p.Z < inside)) return false;
  }
  return true;
}

TPixelRect CornerBounds(const TFrameVec2 corners[8]) {
  TFrameVec2 lo = corners[0], hi = corners[0];
  for (int corner = 1; corner < 8; ++corner) {
    lo = {std::min(lo.X, corners[corner].X), std::min(lo.Y, corners[corner].Y)};
    hi = {std::max(hi.X, corners[corner].X), std::max(hi.Y, corners[corner].Y)};
  }
  return TPixelRect{int(std::floor(lo.X)), int(std::floor(lo.Y)), int(std::ceil(hi.X)), int(std::ceil(hi.Y))}
      .Grown(BoundsMargin);
}

TPixelRect ImageBounds(const TFrameMatrix& toClip, const float lo[3], const float hi[3], int width,
                       int height) {
  TFrameVec2 corners[8];
  return ProjectBox(toClip, lo, hi, width, height, corners) ? CornerBounds(corners)
                                                            : TPixelRect{0, 0, width, height};
}

namespace {

// Widens [left, right] to the columns of the segment a..b between rows top and bottom.
void SpanOfSegment(TFrameVec2 a, TFrameVec2 b, float top, float bottom, float& left, float& right) {
  if (a.Y > b.Y) std::swap(a, b);
  if (b.Y < top || a.Y > bottom) return;
  TFrameVec2 from = a, to = b;
  if (b.Y > a.Y) {
    const auto at = [&](float y) {
      const float t = (y - a.Y) / (b.Y - a.Y);
      return TFrameVec2{a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t};
    };
    if (a.Y < top) from = at(top);
    if (b.Y > bottom) to = at(bottom);
  }
  left = std::min({left, from.X, to.X});
  right = std::max({right, from.X, to.X});
}

} // namespace

void ImageCover(const TSceneFrame& frame, TFrameVec2 origin, TFrameVec2 scale, int bandHeight,
                std::vector<TPixelRect>& cover) {
  cover.clear();
  const int margin = int(std::ceil(float(BoundsMargin) * std::max(scale.X, scale.Y))) + 1;
  const TFrameVec2 end{origin.X + scale.X * float(frame.Width), origin.Y + scale.Y * float(frame.Height)};
  const TPixelRect image = TPixelRect{int(std::floor(origin.X)), int(std::floor(origin.Y)),
                                      int(std::ceil(end.X)), int(std::ceil(end.Y))}
                               .Grown(1);
  const auto inFront = [](const TSceneItem& item) { return item.BoxInFront; };
  if (frame.Clear[3] != 0 || !std::all_of(frame.Items.begin(), frame.Items.end(), inFront)) {
    cover.push_back(image);
    return;
  }
  for (int y0 = image.Y0; y0 < image.Y1; y0 += bandHeight) {
    const int y1 = std::min(y0 + bandHeight, image.Y1);
    // The hull of a box's corners meets the band where some segment between two corners does.
    const float top = float(y0 - margin), bottom = float(y1 + margin);
    float left = 1e9f, right = -1e9f;
    for (const TSceneItem& item : frame.Items) {
      // Most objects reach few bands: their bounds hold their corners.
      if (origin.Y + float(item.Bounds.Y1) * scale.Y < top ||
          origin.Y + float(item.Bounds.Y0) * scale.Y > bottom)
        continue;
      TFrameVec2 corners[8];
      for (int i = 0; i < 8; ++i)
        corners[i] = {origin.X + item.BoxCorners[i].X * scale.X, origin.Y + item.BoxCorners[i].Y * scale.Y};
      for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 8; ++j)
          SpanOfSegment(corners[i], corners[j], top, bottom, left, right);
    }
    if (left > right) continue;
    const TPixelRect span =
        TPixelRect{int(std::floor(left)) - margin, y0, int(std::ceil(right)) + margin, y1}.Intersection(
            image);
    if (span.Empty()) continue;
    if (!cover.empty() && cover.back().Y1 == y0 && cover.back().X0 == span.X0 && cover.back().X1 == span.X1)
      cover.back().Y1 = y1;
    else
      cover.push_back(span);
  }
}

namespace {

// A convex outline as the half-planes Nx x + Ny y <= C of its edges, unit normals pointing out.
struct THalfPlanes {
  struct TEdge {
    float Nx, Ny, C;
  };
  TEdge Edges[8];
  int Count = 0;
};

// The hull of the eight corners, drawn in by inset pixels; false when it has no area.
bool InsetHull(const TFrameVec2 corners[8], float inset, THalfPlanes& outline) {
  TFrameVec2 p[8];
  std::copy(corners, corners + 8, p);
  std::sort(p, p + 8, [](TFrameVec2 a, TFrameVec2 b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
  const auto turn = [](TFrameVec2 o, TFrameVec2 a, TFrameVec2 b) {
    return double(a.X - o.X) * double(b.Y - o.Y) - double(a.Y - o.Y) * double(b.X - o.X);
  };
  // The monotone chain: the lower hull left to right, then the upper one back.
  TFrameVec2 hull[16];
  int n = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const int start = n;
    for (int k = 0; k < 8; ++k) {
      const TFrameVec2 q = pass == 0 ? p[k] : p[7 - k];
      while (n >= start + 2 && turn(hull[n - 2], hull[n - 1], q) <= 0)
        --n;
      hull[n++] = q;
    }
    --n; // the last point starts the other chain
  }
  if (n < 3) return false;
  // The chain runs counter-clockwise in x, y taken as numbers: the outside of an edge a..b lies to
  // its right.
  outline.Count = 0;
  for (int i = 0; i < n; ++i) {
    const TFrameVec2 a = hull[i], b = hull[(i + 1) % n];
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y, length = std::hypot(dx, dy);
    if (length < 1e-6) continue;
    const double nx = dy / length, ny = -dx / length;
    outline.Edges[outline.Count++] = {float(nx), float(ny), float(nx * a.X + ny * a.Y - inset)};
    if (outline.Count == 8) break;
  }
  return outline.Count >= 3;
}

// The columns [left, right] of row y inside the outline; false when none are.
bool OutlineAcross(const THalfPlanes& outline, float y, float& left, float& right) {
  left = -1e9f;
  right = 1e9f;
  for (int i = 0; i < outline.Count; ++i) {
    const THalfPlanes::TEdge& e = outline.Edges[i];
    const float room = e.C - e.Ny * y;
    if (e.Nx > 1e-6f)
      right = std::min(right, room / e.Nx);
    else if (e.Nx < -1e-6f)
      left = std::max(left, room / e.Nx);
    else if (room < 0)
      return false;
  }
  return left <= right;
}

} // namespace

void ImageOpaque(const TSceneFrame& frame, TFrameVec2 origin, std::vector<TPixelRect>& opaque) {
  opaque.clear();
  if (origin.X != std::floor(origin.X) || origin.Y != std::floor(origin.Y)) return;
  for (const TSceneItem& item : frame.Items)
    if (!item.Opaque()) return;
  // A pixel's samples lie inside its square, whose corners lie within the outline drawn in by a
  // pixel: the driver places the corners a little apart from this arithmetic, never by that much.
  constexpr float Inset = 1;
  // Each band is painted apart, which costs about as much as a thousand pixels; more bands
  // follow a tilted outline closer.
  constexpr int Bands = 4;
  TPixelRect bands[Bands]; // the item's, kept in opaque when they take in the most
  long long best = 0;
  for (const TSceneItem& item : frame.Items) {
    THalfPlanes outline;
    if (!item.WholeCube || !item.BoxInDepth || !InsetHull(item.BoxCorners, Inset, outline)) continue;
    // The rows between the outline's highest and lowest corners, on the image.
    float high = item.BoxCorners[0].Y, low = high;
    for (const TFrameVec2& corner : item.BoxCorners) {
      high = std::min(high, corner.Y);
      low = std::max(low, corner.Y);
    }
    const int first = std::max(0, int(std::ceil(high + Inset)));
    const int last = std::min(frame.Height, int(std::floor(low - Inset)));
    // The outline is convex: the columns inside it at a band's top and bottom rows are inside it
    // at every row between.
    int count = 0;
    long long area = 0;
    for (int band = 0; band < Bands && first < last; ++band) {
      const int top = first + (last - first) * band / Bands,
                bottom = first + (last - first) * (band + 1) / Bands;
      float l0 = 0, r0 = 0, l1 = 0, r1 = 0;
      if (bottom <= top || !OutlineAcross(outline, float(top), l0, r0) ||
          !OutlineAcross(outline, float(bottom), l1, r1))
        continue;
      const TPixelRect r =
          TPixelRect{int(std::ceil(std::max(l0, l1))), top, int(std::floor(std::min(r0, r1))), bottom}
              .Clipped(frame.Width, frame.Height);
      if (r.Empty()) continue;
      bands[count++] = {r.X0 + int(origin.X), r.Y0 + int(origin.Y), r.X1 + int(origin.X),
                        r.Y1 + int(origin.Y)};
      area += r.Area();
    }
    if (area > best) {
      best = area;
      opaque.assign(bands, bands + count); // the vector's storage kept from frame to frame
    }
  }
}

int RowsReached(const TSceneFrame& frame) {
  int top = frame.Height;
  for (const TSceneItem& item : frame.Items)
    top = std::min(top, item.Bounds.Y0);
  return std::clamp(frame.Height - top + 1, 1, std::max(frame.Height, 1));
}

int ColumnsReached(const TSceneFrame& frame) {
  int right = 0;
  for (const TSceneItem& item : frame.Items)
    right = std::max(right, item.Bounds.X1);
  return std::clamp(right + 1, 1, std::max(frame.Width, 1));
}

bool RedrawWhole(const TSceneFrame& frame, const TDamage& damage) {
  if (damage.All()) return true;
  // Counted instructions on the software renderer, when rectangles were cleared by drawing: the
  // whole redraw paid once the damage passed 0.36 to 0.44 of the objects' box at every size
  // measured (docs/performance.md). Cleared by the driver, rectangles cost less; the share stays.
  TPixelRect reach;
  for (const TSceneItem& item : frame.Items)
    reach = reach.Empty() ? item.Bounds : reach.Union(item.Bounds);
  return damage.Area() * 5 > reach.Clipped(frame.Width, frame.Height).Area() * 2;
}

void CompareFrames(const TSceneFrame& before, const TSceneFrame& now, TDamage& damage) {
  bool same = before.Width == now.Width && before.Height == now.Height &&
              std::equal(before.Clear, before.Clear + 4, now.Clear) &&
              before.ViewProjection == now.ViewProjection && before.LightCount == now.LightCount;
  for (int i = 0; same && i < now.LightCount; ++i)
    same = before.ToLight[i] == now.ToLight[i] && before.LightColour[i] == now.LightColour[i];
  if (!same) {
    damage.AddAll();
    return;
  }
  // Objects are matched by identity; one that changed marks where it was and where it is, one that
  // came or went marks its own place. Objects that swapped places in the drawing order blend in
  // another order where they overlap: the whole image then.
  std::size_t next = 0; // where the previous match was found: the lists mostly run in step
  std::size_t matched = 0;
  for (const TSceneItem& item : now.Items) {
    std::size_t j = next;
    while (j < before.Items.size() && before.Items[j].Object != item.Object)
      ++j;
    if (j == before.Items.size()) {
      for (j = 0; j < next && before.Items[j].Object != item.Object; ++j) {
      }
      if (j < next) {
        damage.AddAll();
        return;
      }
      damage.Add(item.Bounds);
      continue;
    }
    ++matched;
    if (!item.SameLook(before.Items[j])) {
      damage.Add(item.Bounds);
      damage.Add(before.Items[j].Bounds);
    }
    next = j + 1;
  }
  if (matched == before.Items.size()) return;
  for (const TSceneItem& old : before.Items) {
    const bool kept = std::any_of(now.Items.begin(), now.Items.end(),
                                  [&](const TSceneItem& item) { return item.Object == old.Object; });
    if (!kept) damage.Add(old.Bounds);
  }
}
