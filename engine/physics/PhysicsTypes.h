#pragma once

// Plain value types shared by the physics service and whoever drives it (the scene layer, game
// code, tools). Nothing in here knows about the physics backend.

#include <cstdint>
#include <variant>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::physics {

// Handles are plain ids so the scene layer can keep them in components and maps. Zero is never
// handed out, so a value-initialised handle means "none". The slot of a destroyed entry is
// reused, but under a new id: an old id stays invalid (for thousands of reuses of its slot).
enum class BodyId : std::uint32_t { None = 0 };
enum class ColliderId : std::uint32_t { None = 0 };
enum class WheelId : std::uint32_t { None = 0 };

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

enum class BodyType : std::uint8_t {
  Static,     // never moves on its own; moving it is a teleport
  Kinematic,  // driven by the game through moveKinematic(); pushes dynamic bodies
  Dynamic,    // simulated
};

// How addForce/addTorque interpret their argument. With dt the step length and m the mass (or
// the inertia tensor for torques):
//   Force          dv = F / m * dt
//   Acceleration   dv = a * dt        (mass ignored)
//   Impulse        dv = F / m
//   VelocityChange dv = v             (mass ignored)
enum class ForceMode : std::uint8_t { Force, Acceleration, Impulse, VelocityChange };

enum class Interpolation : std::uint8_t { None, Interpolate };

struct BodyDesc {
  BodyType type = BodyType::Dynamic;
  Pose pose;
  float mass = 1.0f;
  // Damping per second, applied before each step as v *= 1 / (1 + drag * dt). At drag 0 nothing
  // is lost; at drag 1 a free body loses about 2% of its speed per 0.02 s step.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  Interpolation interpolation = Interpolation::None;
  bool enabled = true;
};

enum class Axis : std::uint8_t { X, Y, Z };

// Shapes are given in the collider's own frame, already scaled by whoever owns the transform.
struct BoxShape {
  Vector3 center;
  Vector3 size{1, 1, 1};
};
struct SphereShape {
  Vector3 center;
  float radius = 0.5f;
};
struct CapsuleShape {
  Vector3 center;
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  Axis axis = Axis::Y;
};
// Triangle soup, three indices per triangle. Only for colliders without a body: the track.
struct MeshShape {
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
};
using Shape = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape>;

struct ColliderDesc {
  Shape shape = BoxShape{};
  // The body this collider belongs to; None makes it a static collider of the world.
  BodyId body = BodyId::None;
  // Relative to the body root (a car's colliders sit on child objects), or the world pose when
  // there is no body.
  Pose pose;
  std::uint64_t userId = 0;
  std::uint8_t layer = 0;  // 0..31
  bool isTrigger = false;
  float friction = 0.6f;
  float bounciness = 0.0f;
  bool enabled = true;
};

// What a ray or sphere cast of the physics service met, by id (the scene's own raycast turns it
// into a SceneRaycastHit with the component).
struct CastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  ColliderId collider = ColliderId::None;
  std::uint64_t userId = 0;
  BodyId body = BodyId::None;  // None for static colliders
};

struct TriggerEvent {
  ColliderId trigger = ColliderId::None;
  ColliderId other = ColliderId::None;
  std::uint64_t triggerUserId = 0;
  std::uint64_t otherUserId = 0;
};

struct CollisionEvent {
  ColliderId a = ColliderId::None;
  ColliderId b = ColliderId::None;
  std::uint64_t userIdA = 0;
  std::uint64_t userIdB = 0;
  Vector3 point;             // world space, on b
  Vector3 normal;            // world space, pointing from b towards a
  Vector3 relativeVelocity;  // velocity of a minus velocity of b at the point
};

// Everything that began or ended since the last drain. A pair is reported once when it starts
// touching and once when it stops (also when one side was disabled or destroyed).
struct PhysicsEvents {
  std::vector<TriggerEvent> triggerEnter;
  std::vector<TriggerEvent> triggerExit;
  std::vector<CollisionEvent> collisionBegin;
  std::vector<CollisionEvent> collisionEnd;  // only a, b and the user ids are filled in

  bool empty() const {
    return triggerEnter.empty() && triggerExit.empty() && collisionBegin.empty() &&
           collisionEnd.empty();
  }
};

}  // namespace engine::physics
