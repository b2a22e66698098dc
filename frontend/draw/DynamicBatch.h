#pragma once

#include <epoxy/gl.h>

#include "frontend/draw/GpuMesh.h"
#include "frontend/draw/MeshData.h"

namespace frontend {

struct Matrix4;

/// Plain meshes with few copies each (car bodies, cabins, wheels, the rider), merged every
/// frame into one buffer on the CPU and drawn in one call: a draw costs the driver far
/// more than the few hundred corners each of them has. Shadow casters come first, so the
/// sun's pass draws just the front of the buffer.
class DynamicBatch {
 public:
  DynamicBatch() = default;
  ~DynamicBatch();
  DynamicBatch(const DynamicBatch&) = delete;
  DynamicBatch& operator=(const DynamicBatch&) = delete;

  void begin();
  /// Adds a copy placed by `model` (normals by `normal`, column-major 3x3) in `color`.
  void add(const MeshData& mesh, const Matrix4& model, const float normal[9], const float color[4]);
  /// What was added so far casts shadows; what follows does not.
  void endShadowCasters();
  void upload();
  /// One call; false when there was nothing to draw.
  bool draw(bool shadowCastersOnly);
  int triangles(bool shadowCastersOnly) const;

 private:
  MeshData data_;
  size_t casterIndices_ = 0;
  GpuMesh gpu_;
  GLuint vao_ = 0, identity_ = 0;
};

}  // namespace frontend
