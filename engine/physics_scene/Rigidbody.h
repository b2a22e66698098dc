#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::physics {
class PhysicsWorld;
}

namespace engine {

/// How a rigid body is frozen, as bits of `constraints`.
enum RigidbodyConstraints : int {
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
};

using physics::ForceMode;

/// A simulated body on its object. Colliders on the object and its children (that have no
/// nearer body) make up its shape.
class Rigidbody : public Component {
  SKYWAY_COMPONENT_DECL(Rigidbody)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in Rigidbody.cpp.
  // Scene values.
  float mass() const { return mass_; }
  void setMass(float kg);
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return kinematic_; }
  void setIsKinematic(bool on);
  int interpolation() const { return interpolation_; }
  void setInterpolation(int mode);
  int constraints() const { return constraints_; }
  void setConstraints(int bits);
  Vector3 centerOfMass() const;
  void setCenterOfMass(Vector3 local);
  void resetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  /// Principal moments of inertia, kg m².
  Vector3 inertiaTensor() const;
  void setInertiaTensor(Vector3 moments);

  // State.
  /// m/s, world.
  Vector3 velocity() const;
  void setVelocity(Vector3 v);
  /// rad/s, world.
  Vector3 angularVelocity() const;
  void setAngularVelocity(Vector3 w);
  Vector3 getPointVelocity(Vector3 worldPoint) const;
  Vector3 position() const;
  Quaternion rotation() const;
  /// Moves body and object at once; with resetVelocity the body comes to rest.
  void teleport(Vector3 position, Quaternion rotation, bool resetVelocity);

  void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
  void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);

  /// The rigid body that owns what sits on this transform: the nearest one on it or an
  /// ancestor that is not being destroyed, or nullptr.
  static Rigidbody* owning(const Transform& at);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  physics::BodyId bodyId() const { return body_; }
  /// Copies the simulated pose onto the object (after a step).
  void pullPose();
  /// Pushes a pose the game set on the object into the simulation (before a step).
  void pushMovedPose();

 private:
  void applyConstraints();
  physics::PhysicsWorld* world() const;
  float mass_ = 1, drag_ = 0, angularDrag_ = 0.05f;
  bool useGravity_ = true, kinematic_ = false;
  int interpolation_ = 0, constraints_ = 0;
  bool customCenter_ = false, customInertia_ = false;
  Vector3 center_, inertia_{1, 1, 1};
  physics::BodyId body_ = physics::BodyId::None;
  unsigned long long syncedVersion_ = 0;
};

}  // namespace engine
