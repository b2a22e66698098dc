#pragma once

#include <vector>

#include "engine/math/OrientedBox.h"

namespace engine {

class GameObject;

/// What an object fills, as its solid colliders and those of its active children give it:
/// each box, ball and capsule as the box around it, each wheel as the box around its tyre
/// at the hub. Triggers are left out: they are sensing volumes nobody sees. Empty for an
/// object with no solid collider under it.
std::vector<OrientedBox> solidBounds(const GameObject& object);

}  // namespace engine
