// The unit meshes of the scene's shapes, each in the cube -0.5..0.5 and stretched to the object's
// size when drawn or hit. Built once, shared by the renderer and by picking; no graphics API here.
#pragma once

#include "platform/scene/mesh.h"

class TObject3D;

// Six faces, each with texture coordinates 0..1 across it.
const TUnitMesh& UnitCubeMesh();
// Flat faces spanning +-0.42, edges and corners rounded over the outer 0.08 in four facets.
const TUnitMesh& UnitRoundCubeMesh();
// Axis along Y, caps at Y = +-0.5, radius 0.5, the given number of segments around.
const TUnitMesh& UnitCylinderMesh(int segments);
// A rectangle in the XY plane, one face toward -Z and one toward +Z, so it is seen from both sides.
const TUnitMesh& UnitPlaneMesh();
// The twelve edges of the unit cube as line segments: two vertices each (normals unused).
const TUnitMesh& UnitWireCubeMesh();

// The unit mesh the object is drawn with, by its kind; none for dummies, lights and the 3D text,
// whose mesh is made of its letters.
const TUnitMesh* UnitMeshOf(const TObject3D& object);

// Nearest intersection of the ray o + t d (t > 0) with the mesh's triangles; false when none.
bool RayHitsMesh(const TUnitMesh& mesh, const double o[3], const double d[3], double& t);
// Nearest intersection with the unit cube's surface (t > 0).
bool RayHitsUnitCube(const double o[3], const double d[3], double& t);
