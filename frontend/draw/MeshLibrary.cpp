/*
 * Keeps uploaded meshes in two caches: one by name, which is never emptied, and one by object id
 * for geometry built from that object's colliders, which can be dropped. Both number their entries
 * from the same counter. Entries sit behind unique_ptr, so a returned reference survives growth of
 * the maps, but a batch's reference ends when the batch is dropped.
 */
#include "frontend/draw/MeshLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frontend/draw/ColliderMesh.h"

namespace frontend {

void LibraryMesh::setBounds(const MeshData& data) {
  engine::Vector3 min, max;
  data.bounds(min, max);
  boundsCentre = (min + max) * 0.5f;
  boundsRadius = (max - min).magnitude() * 0.5f;
}

const LibraryMesh& MeshLibrary::get(const std::string& name) {
  auto found = meshes_.find(name);
  if (found != meshes_.end()) return *found->second;
  auto entry = std::make_unique<LibraryMesh>();
  MeshData data;
  if (!meshes::build(name, data)) {
    engine::Log::info("drawing: no mesh named \"" + name + "\"; drawing a box in its colour");
    data = MeshData();
    data.addBox({0, 0, 0}, {1, 1, 1}, Paint::own());
  }
  entry->gpu.upload(data);
  entry->setBounds(data);
  entry->look = meshes::lookOf(name);
  entry->index = nextIndex_++;
  entry->mergeable = entry->look.texture.empty() && !entry->look.worldUv && entry->look.glow == 0;
  // Moves the data away, so it has to come after upload and setBounds, which read it.
  if (entry->mergeable) entry->cpu = std::move(data);
  return *meshes_.emplace(name, std::move(entry)).first->second;
}

const LibraryMesh& MeshLibrary::batchOf(engine::GameObject& object, const std::string& meshName,
                                        long long frame) {
  Batch& batch = batches_[object.id()];
  // Only the first call builds; a later change to the colliders shows only after the batch has
  // been dropped.
  if (!batch.mesh) {
    batch.mesh = std::make_unique<LibraryMesh>();
    MeshData data = collider_mesh::build(object);
    batch.mesh->gpu.upload(data);
    batch.mesh->setBounds(data);
    batch.mesh->look = meshes::lookOf(meshName);
    batch.mesh->index = nextIndex_++;
  }
  batch.lastUsed = frame;
  return *batch.mesh;
}

void MeshLibrary::dropBatchesUnusedSince(long long frame) {
  for (auto it = batches_.begin(); it != batches_.end();) {
    if (it->second.lastUsed < frame)
      it = batches_.erase(it);
    else
      ++it;
  }
}

}  // namespace frontend
