#pragma once

#include <epoxy/gl.h>

#include <cstddef>

namespace frontend {

class MeshData;

/// Per-object values streamed for instanced drawing: model matrix, normal matrix, colour.
struct InstanceData {
  float model[16];
  float normal[9];
  float color[4];
};

/// A mesh in GPU buffers, drawn many times in one call with per-instance data.
class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void upload(const MeshData& mesh);
  /// Draws `count` instances whose data start at `firstInstance` in the bound-to-be
  /// `instanceBuffer`.
  void drawInstanced(GLuint instanceBuffer, size_t firstInstance, size_t count) const;
  /// A vertex array of this mesh whose per-instance values come from `instanceBuffer`
  /// from its start; the caller owns it.
  GLuint makeInstancedVao(GLuint instanceBuffer) const;
  /// Draws `count` instances through a vertex array from makeInstancedVao; only the first
  /// `indexCount` indices when that is given.
  void drawWith(GLuint vao, size_t count, int indexCount = -1) const;
  int triangles() const { return indexCount_ / 3; }
  bool empty() const { return indexCount_ == 0; }

 private:
  GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  int indexCount_ = 0;
};

}  // namespace frontend
