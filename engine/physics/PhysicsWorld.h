#pragma once

// The physics service. Scene-agnostic: the scene layer creates bodies, colliders and wheels,
// keeps the returned ids on its objects, copies poses back after each step and routes the
// drained events to its components.
//
// Conventions: left-handed, +X right, +Y up, +Z forward, metres, seconds, kilograms. Angles in
// this interface are degrees, except angular velocities, which are rad/s as in every engine
// (a wheel's rpm is rev/min). One step(dt) is exactly one simulation step of dt; the game runs
// it at a fixed 0.02 s. Single-threaded and deterministic: the same calls in the same order give
// bit-identical results.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Tyre.h"

namespace engine::physics {

struct WorldSettings {
  Vector3 gravity{0, -9.81f, 0};
  int solverIterations = 10;
};

// The world's internal sizes, for tests that check nothing is left behind.
struct WorldStats {
  int bodySlots = 0, colliderSlots = 0, wheelSlots = 0;  // table sizes, live or free
  int bulletObjects = 0;                                 // collision objects in Bullet's world
  int broadphaseProxies = 0;  // bounds in the broadphase (bodies, triggers, static pieces)
  int overlappingPairs = 0;
  int manifolds = 0;
  int contacts = 0;  // collider pairs touching after the last step
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const WorldSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Advances the world by one step of dt seconds: wheels, forces, collisions, then the contact
  // bookkeeping whose results drainEvents() hands out.
  void step(float dt);
  PhysicsEvents drainEvents();

  Vector3 gravity() const;
  void setGravity(Vector3 g);
  // Whether colliders on layers a and b may touch (default: all pairs). Affects pairs that start
  // after the call.
  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;

  // ---- Bodies ------------------------------------------------------------------------------
  BodyId createBody(const BodyDesc& desc);
  void destroyBody(BodyId body);  // also destroys its colliders and wheels
  bool isValid(BodyId body) const;
  // A disabled body leaves the world with its colliders and wheels (reporting exits for what it
  // touched) and comes back where it was, with the velocity it had, when enabled.
  void setBodyEnabled(BodyId body, bool enabled);
  bool isBodyEnabled(BodyId body) const;
  BodyType bodyType(BodyId body) const;

  // Pose of the body root (not of the centre of mass). teleport with resetVelocity also clears
  // the linear and angular velocity.
  Pose pose(BodyId body) const;
  void setPose(BodyId body, const Pose& pose, bool resetVelocity = false);
  void setPosition(BodyId body, Vector3 position, bool resetVelocity = false);
  void setRotation(BodyId body, Quaternion rotation, bool resetVelocity = false);
  // Kinematic bodies: where the body should be at the end of the next step. Unlike setPose it
  // gives the body the velocity that gets it there, so it pushes what it meets.
  void moveKinematic(BodyId body, const Pose& target);
  // Pose for drawing between fixed steps: alpha 0 = pose after the previous step, 1 = after the
  // last one. Bodies without interpolation always return the last pose.
  Pose interpolatedPose(BodyId body, float alpha) const;
  void setInterpolation(BodyId body, Interpolation mode);
  Interpolation interpolation(BodyId body) const;

  // Velocity of the centre of mass (m/s) and angular velocity (rad/s), world space.
  Vector3 velocity(BodyId body) const;
  void setVelocity(BodyId body, Vector3 v);
  Vector3 angularVelocity(BodyId body) const;
  void setAngularVelocity(BodyId body, Vector3 w);
  Vector3 pointVelocity(BodyId body, Vector3 worldPoint) const;

  float mass(BodyId body) const;
  void setMass(BodyId body, float mass);
  float drag(BodyId body) const;
  void setDrag(BodyId body, float drag);
  float angularDrag(BodyId body) const;
  void setAngularDrag(BodyId body, float drag);
  bool useGravity(BodyId body) const;
  void setUseGravity(BodyId body, bool use);

  // Centre of mass offset from the body root, in the root's frame. Computed from the colliders
  // until set; setting it is cheap and leaves the body's pose where it is (the bike shifts it
  // every step for wheelies). resetCenterOfMass goes back to the computed one.
  Vector3 centerOfMass(BodyId body) const;
  void setCenterOfMass(BodyId body, Vector3 localOffset);
  void resetCenterOfMass(BodyId body);
  Vector3 worldCenterOfMass(BodyId body) const;
  // Principal moments of inertia (kg·m²) about the centre of mass, along the root's axes.
  // Computed from the colliders until set.
  Vector3 inertiaTensor(BodyId body) const;
  void setInertiaTensor(BodyId body, Vector3 principalMoments);
  void resetInertiaTensor(BodyId body);

  // Per world axis, 1 lets the body move/rotate along it and 0 freezes it.
  void setLinearFactor(BodyId body, Vector3 factor);
  void setAngularFactor(BodyId body, Vector3 factor);
  Vector3 angularFactor(BodyId body) const;

  void addForce(BodyId body, Vector3 force, ForceMode mode = ForceMode::Force);
  void addTorque(BodyId body, Vector3 torque, ForceMode mode = ForceMode::Force);
  // Acceleration and VelocityChange are treated as mass * the value at the point.
  void addForceAtPosition(BodyId body, Vector3 force, Vector3 worldPoint,
                          ForceMode mode = ForceMode::Force);

  // ---- Colliders ---------------------------------------------------------------------------
  ColliderId createCollider(const ColliderDesc& desc);
  void destroyCollider(ColliderId collider);
  bool isValid(ColliderId collider) const;
  void setColliderEnabled(ColliderId collider, bool enabled);
  bool isColliderEnabled(ColliderId collider) const;
  // Local pose relative to the body, or the world pose of a collider without a body.
  void setColliderPose(ColliderId collider, const Pose& pose);
  BodyId colliderBody(ColliderId collider) const;
  std::uint64_t colliderUserId(ColliderId collider) const;
  std::uint8_t colliderLayer(ColliderId collider) const;
  bool isTrigger(ColliderId collider) const;

  // ---- Queries -----------------------------------------------------------------------------
  std::optional<CastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                 std::uint32_t layerMask = kAllLayers,
                                 bool hitTriggers = false) const;
  // Whether raycast would meet anything (triggers left out), answered from kept lists of the
  // statics around: for the many short rays that only feel whether something is there.
  bool rayMeetsAnything(Vector3 origin, Vector3 direction, float maxDistance,
                        std::uint32_t layerMask = kAllLayers) const;
  // First collider met by a sphere of the radius moved from origin along direction.
  std::optional<CastHit> sphereCast(Vector3 origin, float radius, Vector3 direction,
                                    float maxDistance, std::uint32_t layerMask = kAllLayers,
                                    bool hitTriggers = false) const;

  // ---- Wheels ------------------------------------------------------------------------------
  WheelId createWheel(const WheelDesc& desc);
  void destroyWheel(WheelId wheel);
  bool isValid(WheelId wheel) const;
  const WheelDesc& wheelDesc(WheelId wheel) const;
  // Changes the set-up (spring, friction, radius...); the wheel keeps its spin.
  void setWheelDesc(WheelId wheel, const WheelDesc& desc);
  void setMotorTorque(WheelId wheel, float newtonMetres);
  void setBrakeTorque(WheelId wheel, float newtonMetres);
  void setSteerAngle(WheelId wheel, float degrees);  // about the wheel's up, positive = right
  float motorTorque(WheelId wheel) const;
  float brakeTorque(WheelId wheel) const;
  float steerAngle(WheelId wheel) const;
  float rpm(WheelId wheel) const;
  bool isGrounded(WheelId wheel) const;
  std::optional<WheelHit> groundHit(WheelId wheel) const;
  // Where to draw the wheel: along the suspension, steered and spun.
  Pose wheelPose(WheelId wheel) const;

  // Counts, for tools and tests.
  int bodyCount() const;
  int colliderCount() const;
  WorldStats stats() const;

  // The world's insides (engine/physics/internal), named here so the files that implement the
  // world can share helpers; incomplete everywhere else.
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
