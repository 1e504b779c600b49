// Uploading meshes and drawing ranges of them.
#include "platform/render/gl_mesh.h"

#include <cstddef>
#include <cstdint>

TGlMesh::TGlMesh(const TUnitMesh& data) : indexCount_(GLsizei(data.Indices.size())) {
  for (std::size_t i = 0; i < data.Vertices.size(); ++i) {
    const float p[3] = {data.Vertices[i].PX, data.Vertices[i].PY, data.Vertices[i].PZ};
    for (int k = 0; k < 3; ++k) {
      // The first vertex seeds both bounds; starting from the zero defaults would stretch the box
      // to the origin. Vertices at x 2 and 5 give 2 to 5, not 0 to 5. Without vertices the box
      // stays all zero.
      min_[k] = i == 0 || p[k] < min_[k] ? p[k] : min_[k];
      max_[k] = i == 0 || p[k] > max_[k] ? p[k] : max_[k];
    }
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.Vertices.size() * sizeof(TMeshVertex)), data.Vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it has to be made while vao_ is bound; Draw then
  // needs to bind vao_ alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.Indices.size() * sizeof(std::uint32_t)),
               data.Indices.data(), GL_STATIC_DRAW);
  const auto stride = GLsizei(sizeof(TMeshVertex));
  glEnableVertexAttribArray(0);
  // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so vertices_
  // must still be bound here.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TMeshVertex, PX)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TMeshVertex, NX)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TMeshVertex, U)));
  glBindVertexArray(0);
}

TGlMesh::~TGlMesh() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &indices_);
}

void TGlMesh::Draw(GLenum mode, GLsizei first, GLsizei count) const {
  if (count <= 0) return;
  glBindVertexArray(vao_);
  // With an element buffer bound, the last argument is a byte offset, not an address: first = 6
  // gives 24.
  glDrawElements(mode, count, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
}
