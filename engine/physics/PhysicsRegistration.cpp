/*
 * Asks the physics components for their staticType(), Collider before the shapes derived from it,
 * so the types exist before a scene names them.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine::physics {

void registerTypes() {
  Rigidbody::staticType();
  Collider::staticType();
  BoxCollider::staticType();
  SphereCollider::staticType();
  CapsuleCollider::staticType();
  MeshCollider::staticType();
  WheelCollider::staticType();
}

}  // namespace engine::physics
