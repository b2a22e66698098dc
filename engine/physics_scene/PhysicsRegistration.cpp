/*
 * Touches the static type of each physics component, base Collider included, so that all of them
 * are registered before scene files name them.
 */
#include "engine/physics_scene/PhysicsRegistration.h"

#include "engine/physics_scene/Collider.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/physics_scene/WheelCollider.h"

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
