#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Draws its object with one of the front end's built-in meshes (car body, wheel, crate...),
/// scaled to the object's box collider where it has one. The mesh "road_pieces" draws every
/// box collider below the object as a road slab, in one batch (a level's road). Headless
/// runs keep it as plain state.
class MeshRenderer : public Component {
  SKYWAY_COMPONENT_DECL(MeshRenderer)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in MeshRenderer.cpp.
  std::string mesh;
  std::vector<float> color{1, 1, 1, 1};
  std::string texture;
};

}  // namespace engine
