#pragma once

// Small worlds the physics tests and benchmarks share: flat ground, an elevated road and a plain
// four-wheeled car set up the way the game's cars are.

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics::rigs {

inline constexpr float kStep = 0.02f;

inline ColliderId addStaticBox(PhysicsWorld& world, Vector3 centre, Vector3 size,
                               std::uint64_t userId = 0, Quaternion rotation = {}) {
  ColliderDesc d;
  d.shape = BoxShape{{}, size};
  d.pose = {centre, rotation};
  d.userId = userId;
  return world.createCollider(d);
}

// A 200 m × 200 m slab whose top face is at y = 0.
inline ColliderId addGround(PhysicsWorld& world, std::uint64_t userId = 1) {
  return addStaticBox(world, {0, -0.5f, 0}, {200, 1, 200}, userId);
}

struct BodyWithCollider {
  BodyId body;
  ColliderId collider;
};

// A dynamic body at `position` with a single collider on its root (or on a child at `offset`).
inline BodyWithCollider addBody(PhysicsWorld& world, Vector3 position, float mass, Shape shape,
                                Vector3 offset = {}, std::uint64_t userId = 0) {
  BodyDesc d;
  d.mass = mass;
  d.angularDrag = 0;
  d.pose.position = position;
  BodyId body = world.createBody(d);
  ColliderDesc c;
  c.body = body;
  c.shape = std::move(shape);
  c.pose.position = offset;
  c.userId = userId;
  return {body, world.createCollider(c)};
}

struct CarSetup {
  float mass = 1500;
  Vector3 bodySize{1.8f, 0.7f, 4.2f};
  Vector3 bodyCentre{0, 0.75f, 0};
  Vector3 centreOfMass{0, 0.35f, 0};
  float halfTrack = 0.8f;
  float halfWheelBase = 1.35f;
  float wheelTop = 0.6f;  // wheel centre height at full compression, root frame
  WheelDesc wheel = [] {
    WheelDesc w;
    w.radius = 0.35f;
    w.mass = 20;
    w.suspensionDistance = 0.3f;
    w.suspensionSpring = {35000, 4500, 0.5f};
    return w;
  }();
};

struct Car {
  BodyId body;
  ColliderId collider;
  std::array<WheelId, 4> wheels;  // front left, front right, rear left, rear right

  void drive(PhysicsWorld& world, float motor, float brake, float steer) const {
    for (int i = 0; i < 4; ++i) {
      world.setMotorTorque(wheels[i], i >= 2 ? motor : 0.0f);  // rear-wheel drive
      world.setBrakeTorque(wheels[i], brake);
      world.setSteerAngle(wheels[i], i < 2 ? steer : 0.0f);
    }
  }
};

inline Car addCar(PhysicsWorld& world, Pose pose, const CarSetup& s = {},
                  std::uint64_t userId = 100) {
  Car car;
  BodyDesc b;
  b.mass = s.mass;
  b.pose = pose;
  b.angularDrag = 0.05f;
  car.body = world.createBody(b);
  ColliderDesc c;
  c.body = car.body;
  c.shape = BoxShape{s.bodyCentre, s.bodySize};
  c.userId = userId;
  car.collider = world.createCollider(c);
  world.setCenterOfMass(car.body, s.centreOfMass);
  for (int i = 0; i < 4; ++i) {
    WheelDesc w = s.wheel;
    w.body = car.body;
    w.center = {i % 2 == 0 ? -s.halfTrack : s.halfTrack, s.wheelTop,
                i < 2 ? s.halfWheelBase : -s.halfWheelBase};
    car.wheels[i] = world.createWheel(w);
  }
  return car;
}

// Root height above flat ground at which the car's springs carry its weight.
inline float restingRideHeight(const CarSetup& s, float gravity = 9.81f) {
  const SuspensionSpring& k = s.wheel.suspensionSpring;
  float load = s.mass * gravity / 4.0f;
  float extension = k.targetPosition * s.wheel.suspensionDistance - load / k.spring;
  return s.wheel.radius + extension - s.wheelTop;
}

// Heading in degrees about +Y: 0 = +Z, 90 = +X.
inline float headingDegrees(const PhysicsWorld& world, BodyId body) {
  Vector3 f = world.pose(body).rotation * Vector3::forward();
  return std::atan2(f.x, f.z) * 57.2957795f;
}

}  // namespace engine::physics::rigs
