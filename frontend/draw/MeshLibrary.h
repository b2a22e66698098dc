#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/draw/GpuMesh.h"
#include "frontend/draw/MeshCatalog.h"

namespace engine {
class GameObject;
}

namespace frontend {

/// A mesh ready to draw with how it is surfaced.
struct LibraryMesh {
  GpuMesh gpu;
  MeshLook look;
  /// Its place in the library, for grouping draws.
  int index = 0;
  /// A sphere round it in its own frame, for skipping what no camera sees.
  engine::Vector3 boundsCentre;
  float boundsRadius = 0;
  /// A plain mesh (no texture, lit normally) whose copies may be merged on the CPU; it
  /// keeps its corners here for that.
  bool mergeable = false;
  MeshData cpu;
  void setBounds(const MeshData& data);
};

/// The built-in meshes in GPU buffers, made the first time a name is drawn, and the
/// collider-shaped batches (a level's whole road in one buffer), made once per object.
class MeshLibrary {
 public:
  /// The mesh of that name; an unknown name gets a unit box and one log line.
  const LibraryMesh& get(const std::string& name);
  /// The batch of the object's colliders, built on first use and kept; `frame` marks it
  /// used so batches of objects gone for a while can be dropped.
  const LibraryMesh& batchOf(engine::GameObject& object, const std::string& meshName,
                             long long frame);
  /// Drops the batches not used since `frame`.
  void dropBatchesUnusedSince(long long frame);
  void clearBatches() { batches_.clear(); }
  size_t batchCount() const { return batches_.size(); }

 private:
  struct Batch {
    std::unique_ptr<LibraryMesh> mesh;
    long long lastUsed = 0;
  };
  std::unordered_map<std::string, std::unique_ptr<LibraryMesh>> meshes_;
  std::unordered_map<std::uint64_t, Batch> batches_;
  int nextIndex_ = 0;
};

}  // namespace frontend
