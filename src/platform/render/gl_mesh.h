// A mesh on the GPU: one vertex array with its vertex and index buffers, uploaded once from the
// scene's plain mesh data. Attribute slots 0 position, 1 normal, 2 texture coordinates, the layout
// every scene shader declares. Needs a current GL context; knows nothing of materials or objects.
#pragma once

#include "platform/scene/mesh.h"

#include <epoxy/gl.h>

class TGlMesh {
public:
  explicit TGlMesh(const TUnitMesh& data);
  ~TGlMesh();
  TGlMesh(const TGlMesh&) = delete;
  TGlMesh& operator=(const TGlMesh&) = delete;

  GLsizei IndexCount() const { return indexCount_; }
  // Draws indices [first, first + count) as the given primitive (GL_TRIANGLES or GL_LINES).
  void Draw(GLenum mode, GLsizei first, GLsizei count) const;
  void Draw(GLenum mode) const { Draw(mode, 0, indexCount_); }

  // The box around every vertex, in the mesh's own frame.
  const float* Min() const { return min_; }
  const float* Max() const { return max_; }

private:
  GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
  GLsizei indexCount_ = 0;
  float min_[3] = {0, 0, 0}, max_[3] = {0, 0, 0};
};
