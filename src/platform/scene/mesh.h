// Triangle meshes in an object's own unit frame: what the renderer uploads and what picking tests.
// Plain data, built once; knows nothing of OpenGL.
#pragma once

#include <cstdint>
#include <vector>

struct TMeshVertex {
  float PX, PY, PZ; // position
  float NX, NY, NZ; // unit normal, pointing out of the solid
  float U, V;       // texture coordinates
};

struct TUnitMesh {
  std::vector<TMeshVertex> Vertices;
  std::vector<std::uint32_t> Indices; // three per triangle; (v1 - v0) x (v2 - v0) points outward
};
