/*
 * Puts a mesh's vertices and 32-bit indices into GL buffers and draws them as instanced triangles.
 * upload() has to come first: it creates and fills the buffers and stores the index count that
 * limits the draws. After that there are two paths: drawInstanced() re-aims the mesh's own vertex
 * array at a slice of an instance buffer on each call, while makeInstancedVao() fixes that aim
 * once in a separate vertex array for drawWith(). Both leave their vertex array bound.
 */
#include "frontend/draw/GpuMesh.h"

#include <algorithm>

#include "frontend/draw/MeshData.h"
#include "frontend/draw/Shaders.h"

namespace frontend {

namespace {

// Offsets follow Vertex's twelve floats: position 3, normal 3, UV 2, paint 4. GL records whichever
// buffer is bound to GL_ARRAY_BUFFER at this moment, so the vertex buffer must be bound first.
void pointVertexAttributes() {
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(shaders::kPosition);
  glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        shaders::attributeOffset(0));
  glEnableVertexAttribArray(shaders::kNormal);
  glVertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        shaders::attributeOffset(12));
  glEnableVertexAttribArray(shaders::kUv);
  glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride, shaders::attributeOffset(24));
  glEnableVertexAttribArray(shaders::kPaint);
  glVertexAttribPointer(shaders::kPaint, 4, GL_FLOAT, GL_FALSE, stride,
                        shaders::attributeOffset(32));
}

// A matrix attribute takes one location per column, giving 4 + 3 + 1 = 8 locations. The normal
// matrix starts after 16 floats (byte 64), the colour after 9 more (byte 100).
void pointInstanceAttributes(size_t base) {
  const GLsizei stride = sizeof(InstanceData);
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(shaders::kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                          shaders::attributeOffset(base + c * 16));
  for (int c = 0; c < 3; ++c)
    glVertexAttribPointer(shaders::kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                          shaders::attributeOffset(base + 64 + c * 12));
  glVertexAttribPointer(shaders::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                        shaders::attributeOffset(base + 100));
}

}  // namespace

// Vertex arrays handed out by makeInstancedVao() are not deleted here.
GpuMesh::~GpuMesh() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

void GpuMesh::upload(const MeshData& mesh) {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
  }
  // Bound before the index buffer, because the vertex array stores that binding.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  pointVertexAttributes();
  // Covers kModel to kModel + 7, so the normal matrix and colour locations must directly follow
  // the model's. Divisor 1 advances them per instance instead of per vertex.
  for (int i = 0; i < 8; ++i) {
    glEnableVertexAttribArray(shaders::kModel + i);
    glVertexAttribDivisor(shaders::kModel + i, 1);
  }
  glBindVertexArray(0);
  indexCount_ = static_cast<int>(mesh.indices.size());
}

GLuint GpuMesh::makeInstancedVao(GLuint instanceBuffer) const {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  pointVertexAttributes();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (int i = 0; i < 8; ++i) {
    glEnableVertexAttribArray(shaders::kModel + i);
    glVertexAttribDivisor(shaders::kModel + i, 1);
  }
  pointInstanceAttributes(0);
  glBindVertexArray(0);
  return vao;
}

void GpuMesh::drawWith(GLuint vao, size_t count, int indexCount) const {
  // A negative count means the whole mesh; one beyond the uploaded indices is clamped.
  int indices = indexCount < 0 ? indexCount_ : std::min(indexCount, indexCount_);
  if (!indices || !count) return;
  glBindVertexArray(vao);
  glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
}

void GpuMesh::drawInstanced(GLuint instanceBuffer, size_t firstInstance, size_t count) const {
  if (!indexCount_ || !count) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // This draw call has no first-instance argument, so the slice is chosen by shifting the
  // attribute pointers.
  pointInstanceAttributes(firstInstance * sizeof(InstanceData));
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
}

}  // namespace frontend
