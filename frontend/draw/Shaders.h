#pragma once

#include <cstddef>

namespace frontend::shaders {

/// Lit, textured, shadowed meshes, one instance per object (model, normal matrix, colour).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// Depth only, from the sun, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// The sky behind everything, one screen-filling triangle.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Camera-facing quads: sprites and particles.
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;

/// Attribute slots shared by the mesh and shadow programs.
enum Slot {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kPaint = 3,
  kModel = 4,         // four columns: 4..7
  kNormalMatrix = 8,  // three columns: 8..10
  kColor = 11,
};

/// An attribute's byte offset in the bound vertex buffer, in the pointer form that
/// glVertexAttribPointer takes.
inline const void* attributeOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace frontend::shaders
