/*
 * Merges small meshes into one vertex and index list on the CPU and draws them in a single call. A
 * frame runs begin(), add() for shadow casters, endShadowCasters(), add() for the rest, upload(),
 * then draw() for each pass. Corners are placed and coloured before upload, so the instanced
 * layout of GpuMesh is fed one constant instance: identity matrices and white.
 */
#include "frontend/draw/DynamicBatch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "frontend/draw/Matrix4.h"

namespace frontend {

// Needs the GL context current. The buffers inside gpu_ are freed by its own destructor.
DynamicBatch::~DynamicBatch() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (identity_) glDeleteBuffers(1, &identity_);
}

void DynamicBatch::begin() {
  data_.vertices.clear();
  data_.indices.clear();
  // Without a later endShadowCasters() this stays 0 and the shadow pass draws nothing.
  casterIndices_ = 0;
}

void DynamicBatch::add(const MeshData& mesh, const Matrix4& model, const float nm[9],
                       const float color[4]) {
  // Taken before any corner is appended: with 24 held already, this mesh's index 0 becomes 24.
  std::uint32_t base = static_cast<std::uint32_t>(data_.vertices.size());
  const float* m = model.m;
  for (Vertex v : mesh.vertices) {
    float x = v.px, y = v.py, z = v.pz;
    v.px = m[0] * x + m[4] * y + m[8] * z + m[12];
    v.py = m[1] * x + m[5] * y + m[9] * z + m[13];
    v.pz = m[2] * x + m[6] * y + m[10] * z + m[14];
    float nx = nm[0] * v.nx + nm[3] * v.ny + nm[6] * v.nz;
    float ny = nm[1] * v.nx + nm[4] * v.ny + nm[7] * v.nz;
    float nz = nm[2] * v.nx + nm[5] * v.ny + nm[8] * v.nz;
    float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A zero normal stays zero instead of being divided by zero.
    float inverse = length > 1e-12f ? 1.0f / length : 0.0f;
    v.nx = nx * inverse, v.ny = ny * inverse, v.nz = nz * inverse;
    // The object's colour is baked in: the corner's colour becomes its own.
    v.r = color[0] * v.r + (v.r - color[0] * v.r) * v.fixed;
    // Blends from tinted to untinted: color 0.5, corner 0.8 and fixed 0.25 give 0.4 + 0.4 * 0.25 =
    // 0.5.
    v.g = color[1] * v.g + (v.g - color[1] * v.g) * v.fixed;
    v.b = color[2] * v.b + (v.b - color[2] * v.b) * v.fixed;
    v.fixed = 1;
    data_.vertices.push_back(v);
  }
  // A mirroring placement turns triangles round; keep them facing out.
  bool mirrored = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                      m[8] * (m[1] * m[6] - m[5] * m[2]) <
                  0;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    std::uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1],
                  c = base + mesh.indices[i + 2];
    if (mirrored) std::swap(b, c);
    data_.indices.insert(data_.indices.end(), {a, b, c});
  }
}

void DynamicBatch::endShadowCasters() {
  casterIndices_ = data_.indices.size();
}

void DynamicBatch::upload() {
  if (!identity_) {
    glGenBuffers(1, &identity_);
    InstanceData one{};
    Matrix4 identity;
    std::copy(identity.m, identity.m + 16, one.model);
    identity.normalMatrix(one.normal);
    for (float& c : one.color) c = 1;
    glBindBuffer(GL_ARRAY_BUFFER, identity_);
    glBufferData(GL_ARRAY_BUFFER, sizeof one, &one, GL_STATIC_DRAW);
  }
  // The GPU keeps its old contents here; draw() tests data_ as well, so they are not shown.
  if (data_.empty()) return;
  gpu_.upload(data_);
  // Must follow the first upload, which creates the buffers it refers to. Later uploads refill
  // those same buffers, so one vertex array lasts.
  if (!vao_) vao_ = gpu_.makeInstancedVao(identity_);
}

bool DynamicBatch::draw(bool shadowCastersOnly) {
  if (data_.empty() || !vao_) return false;
  int count = static_cast<int>(shadowCastersOnly ? casterIndices_ : data_.indices.size());
  if (count == 0) return false;
  gpu_.drawWith(vao_, 1, count);
  return true;
}

int DynamicBatch::triangles(bool shadowCastersOnly) const {
  return static_cast<int>((shadowCastersOnly ? casterIndices_ : data_.indices.size()) / 3);
}

}  // namespace frontend
