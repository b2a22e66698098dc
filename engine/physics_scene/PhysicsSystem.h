#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;

/// What a raycast met in the scene, as components (the physics service's CastHit has ids).
struct SceneRaycastHit {
  Vector3 point;
  Vector3 normal;
  /// Metres from the ray's origin.
  float distance = 0;
  Collider* collider = nullptr;
  /// The rigid body the collider belongs to, or nullptr for a static collider.
  Rigidbody* rigidbody() const;
};

/// Joins the physics world to the scene: bodies follow their objects, each fixed step is
/// simulated after the components' fixed updates, and contacts gathered in the step are told
/// to the components afterwards.
class PhysicsSystem : public WorldSystem {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;

  /// The system of the current world, or nullptr when the game runs without physics.
  static PhysicsSystem* current();
  physics::PhysicsWorld& physicsWorld() { return physics_; }

  void fixedStep(float dt) override;

  std::optional<SceneRaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                         std::uint32_t layerMask = physics::kAllLayers,
                                         bool hitTriggers = false);
  /// Whether raycast would meet anything (triggers left out).
  bool raycastMeetsAnything(Vector3 origin, Vector3 direction, float maxDistance,
                            std::uint32_t layerMask = physics::kAllLayers);
  Collider* colliderOf(std::uint64_t userId) const;

  // Bookkeeping used by the physics components.
  std::uint64_t registerCollider(Collider* collider);
  /// Forgets the collider once the notices of the next step (its exits) are delivered.
  void retireCollider(std::uint64_t userId);
  /// Rebuilds the collider's physics shape before the next step or query.
  void markDirty(Collider* collider);
  void addBody(Rigidbody* body);
  void removeBody(Rigidbody* body);
  /// Creates every pending collider shape now.
  void flush();

 private:
  void pushMovedObjects();
  void pullBodies();
  void deliverEvents();

  World& world_;
  physics::PhysicsWorld physics_;
  std::uint64_t nextUserId_ = 0;
  std::unordered_map<std::uint64_t, std::weak_ptr<Component>> colliders_;
  std::vector<std::weak_ptr<Component>> dirty_;
  std::vector<Rigidbody*> bodies_;
  /// Colliders without a body on objects not marked static: they may be moved by the game, so
  /// their poses are checked before each step.
  std::vector<Collider*> movableBodilessColliders_;
  std::vector<std::uint64_t> retired_;
  PhysicsSystem* previous_ = nullptr;
  friend class Collider;
};

/// Scene-level physics queries.
class Physics {
 public:
  static std::optional<SceneRaycastHit> raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance = 1e6f,
                                                std::uint32_t layerMask = physics::kAllLayers);
  /// Whether raycast would meet anything, for rays that only feel whether something is there.
  static bool raycastMeetsAnything(Vector3 origin, Vector3 direction, float maxDistance = 1e6f,
                                   std::uint32_t layerMask = physics::kAllLayers);
  static Vector3 gravity();
};

}  // namespace engine
