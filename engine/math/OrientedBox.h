#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A box in world space: its centre, its turn and half its size along its own axes, metres.
struct OrientedBox {
  Vector3 center;
  Quaternion rotation = Quaternion::identity();
  Vector3 halfSize;

  /// Corner i (0..7): bit 0 picks +x, bit 1 +y, bit 2 +z.
  Vector3 corner(int i) const {
    const Vector3 local{(i & 1) ? halfSize.x : -halfSize.x, (i & 2) ? halfSize.y : -halfSize.y,
                        (i & 4) ? halfSize.z : -halfSize.z};
    return center + rotation * local;
  }
};

}  // namespace engine
