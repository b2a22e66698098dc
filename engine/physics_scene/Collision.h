#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Collider;
class Rigidbody;

/// The other side of a collision begin, as told to a component.
struct Collision {
  GameObject* gameObject = nullptr;
  Collider* collider = nullptr;
  /// The other side's rigid body, or nullptr when it is static.
  Rigidbody* rigidbody = nullptr;
  /// World-space contact point and the normal pointing toward the receiver.
  Vector3 point, normal;
  /// The receiver's velocity minus the other side's at the contact, m/s.
  Vector3 relativeVelocity;
};

}  // namespace engine
