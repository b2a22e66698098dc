#pragma once

#include "frontend/draw/MeshData.h"

namespace engine {
class GameObject;
}

namespace frontend {

/// The drawn shape of a track made of colliders: every solid box and mesh collider on the
/// object and below it (except below objects that draw a mesh of their own), merged into
/// one mesh in the object's own frame. Box tops are asphalt with the road's lines and kerbs;
/// sides and undersides take the object's colour. Boxes that continue one another are drawn
/// to one shared end (see SlabJoints.h), so a bend, a bank or a loop shows no step or seam.
namespace collider_mesh {

MeshData build(engine::GameObject& root);

}  // namespace collider_mesh
}  // namespace frontend
