// Mesh building for the scene's shapes, and ray tests against them.
#include "platform/scene/meshes.h"

#include "platform/scene/object3d.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace {

// The corners must go round the quad anticlockwise as seen from outside; both triangles, split
// along a-c, then point outward.
void AddQuad(TUnitMesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.Indices.insert(m.Indices.end(), {a, b, c, a, c, d});
}

// One face of the unit cube: the outward axis and two in-face axes chosen so that u x v = normal.
struct TFace {
  std::array<float, 3> n, u, v;
};
// Swapping u and v in a row would turn that face's triangles inside out. First row: (0, 0, -1) x
// (0, 1, 0) = (1, 0, 0).
const TFace CubeFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// Each face has four vertices of its own, 24 in all, because a cube corner needs a different
// normal on each of its three faces.
TUnitMesh BuildCube() {
  TUnitMesh m;
  for (const TFace& f : CubeFaces) {
    const auto base = std::uint32_t(m.Vertices.size());
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const auto& c : corners) {
      TMeshVertex v{};
      v.PX = f.n[0] * 0.5f + f.u[0] * c[0] + f.v[0] * c[1];
      v.PY = f.n[1] * 0.5f + f.u[1] * c[0] + f.v[1] * c[1];
      v.PZ = f.n[2] * 0.5f + f.u[2] * c[0] + f.v[2] * c[1];
      v.NX = f.n[0], v.NY = f.n[1], v.NZ = f.n[2];
      v.U = c[0] + 0.5f;
      v.V = 0.5f - c[1];
      m.Vertices.push_back(v);
    }
    AddQuad(m, base, base + 1, base + 2, base + 3);
  }
  return m;
}

TUnitMesh BuildRoundCube() {
  // Each face is a grid; every grid point is pulled onto the inner box +-0.42 grown by a 0.08 ball.
  const float inner = 0.42f, radius = 0.08f;
  const int rounding = 4;
  // Ten coordinates: -0.5, -0.48, -0.46, -0.44, -0.42 and their mirror images, rising. One wide
  // step spans the flat middle; the rest go to the rounding.
  std::vector<float> grid;
  for (int i = 0; i <= rounding; ++i)
    grid.push_back(-0.5f + radius * float(i) / rounding);
  for (int i = rounding; i >= 0; --i)
    grid.push_back(0.5f - radius * float(i) / rounding);
  TUnitMesh m;
  for (const TFace& f : CubeFaces) {
    const auto base = std::uint32_t(m.Vertices.size());
    const int n = int(grid.size());
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        float p[3];
        for (std::size_t k = 0; k < 3; ++k)
          p[k] = f.n[k] * 0.5f + f.u[k] * grid[std::size_t(i)] + f.v[k] * grid[std::size_t(j)];
        float c[3], d[3];
        for (int k = 0; k < 3; ++k) {
          c[k] = std::fmax(-inner, std::fmin(inner, p[k]));
          d[k] = p[k] - c[k];
        }
        // Not zero: along the face's normal p is 0.5 from the centre and c only 0.42, so d is at
        // least about 0.08 long.
        const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        TMeshVertex v{};
        v.NX = d[0] / len, v.NY = d[1] / len, v.NZ = d[2] / len;
        // The corner (0.5, 0.5, 0.5) gets a normal of about 0.577 per axis and lands near 0.466 on
        // each. Neighbouring faces agree on position and normal along their shared edge, so no
        // seam shows in the shading.
        v.PX = c[0] + v.NX * radius, v.PY = c[1] + v.NY * radius, v.PZ = c[2] + v.NZ * radius;
        v.U = grid[std::size_t(i)] + 0.5f;
        v.V = 0.5f - grid[std::size_t(j)];
        m.Vertices.push_back(v);
      }
    for (int j = 0; j + 1 < n; ++j)
      for (int i = 0; i + 1 < n; ++i) {
        const auto a = base + std::uint32_t(j * n + i);
        AddQuad(m, a, a + 1, a + 1 + std::uint32_t(n), a + std::uint32_t(n));
      }
  }
  return m;
}

// Needs segments >= 3, which UnitCylinderMesh ensures. The side has one extra column that repeats
// the first position with U = 1; without it the last strip would run the texture backwards.
TUnitMesh BuildCylinder(int segments) {
  TUnitMesh m;
  const float r = 0.5f;
  // Side: a ring at each cap, with radial normals.
  for (int i = 0; i <= segments; ++i) {
    const double a = 2 * M_PI * i / segments;
    const float cx = float(std::cos(a)), sz = float(std::sin(a));
    for (float y : {-0.5f, 0.5f}) {
      TMeshVertex v{};
      v.PX = cx * r, v.PY = y, v.PZ = sz * r;
      v.NX = cx, v.NY = 0, v.NZ = sz;
      v.U = float(i) / float(segments);
      v.V = y + 0.5f;
      m.Vertices.push_back(v);
    }
  }
  for (int i = 0; i < segments; ++i) {
    const auto a = std::uint32_t(2 * i);
    // (a: bottom i, a+1: top i, a+2: bottom i+1, a+3: top i+1); outward with these windings.
    m.Indices.insert(m.Indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  // Caps: a fan around a centre vertex.
  for (float y : {-0.5f, 0.5f}) {
    const auto centre = std::uint32_t(m.Vertices.size());
    TMeshVertex c{};
    c.PY = y, c.NY = y > 0 ? 1.f : -1.f, c.U = 0.5f, c.V = 0.5f;
    m.Vertices.push_back(c);
    for (int i = 0; i <= segments; ++i) {
      const double a = 2 * M_PI * i / segments;
      TMeshVertex v = c;
      v.PX = float(std::cos(a)) * r, v.PZ = float(std::sin(a)) * r;
      v.U = 0.5f + v.PX, v.V = 0.5f + v.PZ;
      m.Vertices.push_back(v);
    }
    for (int i = 0; i < segments; ++i) {
      const auto p = centre + 1 + std::uint32_t(i);
      // Growing angles turn from +X towards +Z, which by the right-hand rule faces -Y, so the top
      // cap takes each pair in reverse to face +Y.
      if (y > 0)
        m.Indices.insert(m.Indices.end(), {centre, p + 1, p});
      else
        m.Indices.insert(m.Indices.end(), {centre, p, p + 1});
    }
  }
  return m;
}

// Both faces lie at Z = 0 with opposite normals and windings, but share texture coordinates per
// position, so one side shows the picture mirrored.
TUnitMesh BuildPlane() {
  TUnitMesh m;
  for (float nz : {-1.f, 1.f}) {
    const auto base = std::uint32_t(m.Vertices.size());
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const auto& c : corners) {
      TMeshVertex v{};
      v.PX = c[0], v.PY = c[1], v.PZ = 0;
      v.NZ = nz;
      v.U = c[0] + 0.5f, v.V = c[1] + 0.5f;
      m.Vertices.push_back(v);
    }
    if (nz > 0)
      AddQuad(m, base, base + 1, base + 2, base + 3);
    else
      AddQuad(m, base, base + 3, base + 2, base + 1);
  }
  return m;
}

// Corner numbers hold the signs in their bits: 5 is binary 101, so X and Z are 0.5 and Y is -0.5.
// Each of the 12 edges is listed once, from the end whose bit is clear. Indices are pairs, which
// RayHitsMesh would misread as triangles.
TUnitMesh BuildWireCube() {
  TUnitMesh m;
  for (int i = 0; i < 8; ++i) {
    TMeshVertex v{};
    v.PX = (i & 1) ? 0.5f : -0.5f;
    v.PY = (i & 2) ? 0.5f : -0.5f;
    v.PZ = (i & 4) ? 0.5f : -0.5f;
    m.Vertices.push_back(v);
  }
  // Edges join corners that differ in one bit.
  for (std::uint32_t a = 0; a < 8; ++a)
    for (std::uint32_t bit : {1u, 2u, 4u})
      if (!(a & bit)) m.Indices.insert(m.Indices.end(), {a, a | bit});
  return m;
}

} // namespace

const TUnitMesh& UnitCubeMesh() {
  static const TUnitMesh mesh = BuildCube();
  return mesh;
}

const TUnitMesh& UnitRoundCubeMesh() {
  static const TUnitMesh mesh = BuildRoundCube();
  return mesh;
}

const TUnitMesh& UnitCylinderMesh(int segments) {
  static std::map<int, std::unique_ptr<TUnitMesh>> meshes;
  // Raised before the lookup, so that 0, 2 and 3 all share one entry.
  if (segments < 3) segments = 3;
  auto& slot = meshes[segments];
  if (!slot) slot = std::make_unique<TUnitMesh>(BuildCylinder(segments));
  return *slot;
}

const TUnitMesh& UnitPlaneMesh() {
  static const TUnitMesh mesh = BuildPlane();
  return mesh;
}

const TUnitMesh& UnitWireCubeMesh() {
  static const TUnitMesh mesh = BuildWireCube();
  return mesh;
}

const TUnitMesh* UnitMeshOf(const TObject3D& object) {
  switch (object.Kind()) {
  case TShapeKind::Cube:
    return &UnitCubeMesh();
  case TShapeKind::RoundCube:
    return &UnitRoundCubeMesh();
  case TShapeKind::Cylinder:
    return &UnitCylinderMesh(static_cast<const TCylinder&>(object).SegmentsAround);
  case TShapeKind::Plane:
    return &UnitPlaneMesh();
  case TShapeKind::StrokeCube:
    return &UnitWireCubeMesh();
  case TShapeKind::Dummy:
  case TShapeKind::Light:
  case TShapeKind::Text3D:
    break;
  }
  return nullptr;
}

// Tests the triangles one by one and keeps the smallest t. The ray must be in the mesh's own
// frame; d need not have unit length, and t counts in lengths of d. Without a hit t is left as it
// was.
bool RayHitsMesh(const TUnitMesh& mesh, const double o[3], const double d[3], double& t) {
  bool hit = false;
  for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
    const TMeshVertex& a = mesh.Vertices[mesh.Indices[i]];
    const TMeshVertex& b = mesh.Vertices[mesh.Indices[i + 1]];
    const TMeshVertex& c = mesh.Vertices[mesh.Indices[i + 2]];
    // Moller-Trumbore, both sides.
    const double e1[3] = {b.PX - a.PX, b.PY - a.PY, b.PZ - a.PZ};
    const double e2[3] = {c.PX - a.PX, c.PY - a.PY, c.PZ - a.PZ};
    const double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2],
                         d[0] * e2[1] - d[1] * e2[0]};
    const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    // The ray is parallel to the triangle, or the triangle has no area: the division below would
    // blow up.
    if (std::fabs(det) < 1e-12) continue;
    const double inv = 1 / det;
    const double s[3] = {o[0] - a.PX, o[1] - a.PY, o[2] - a.PZ};
    const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) * inv;
    if (u < 0 || u > 1) continue;
    const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                         s[0] * e1[1] - s[1] * e1[0]};
    const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) * inv;
    if (v < 0 || u + v > 1) continue;
    const double tt = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) * inv;
    // Before the first hit t holds nothing usable, so hit is asked first.
    if (tt > 0 && (!hit || tt < t)) {
      t = tt;
      hit = true;
    }
  }
  return hit;
}

// Cuts the ray with the three pairs of opposite faces; it is inside the cube where all three
// intervals overlap, from tmin to tmax. From (0, 0, -2) along (0, 0, 1), Z gives 1.5 to 2.5 and
// the hit is t = 1.5.
bool RayHitsUnitCube(const double o[3], const double d[3], double& t) {
  double tmin = -INFINITY, tmax = INFINITY;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < 1e-15) {
      if (o[k] < -0.5 || o[k] > 0.5) return false;
      continue;
    }
    double t1 = (-0.5 - o[k]) / d[k], t2 = (0.5 - o[k]) / d[k];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::fmax(tmin, t1);
    tmax = std::fmin(tmax, t2);
  }
  if (tmin > tmax || tmax <= 0) return false;
  // A negative tmin means the origin is inside, so the exit counts: from the centre along +Z the
  // interval is -0.5 to 0.5 and t is 0.5.
  t = tmin > 0 ? tmin : tmax;
  return true;
}
