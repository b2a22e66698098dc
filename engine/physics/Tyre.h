#pragma once

// Suspension and tyre model of the wheel colliders, kept free of the physics backend so the maths
// can be checked on its own. PhysicsWorld casts the wheel, gathers the contact state into these
// inputs and applies the resulting forces.

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::physics {

// Friction coefficient as a function of slip: rises from 0 to extremumValue at extremumSlip,
// then eases to asymptoteValue at asymptoteSlip and stays there. The result is scaled by
// stiffness, so 1 means "grip equal to the normal load" at the extremum.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  float evaluate(float slip) const;
  // The largest coefficient the curve reaches (peak grip).
  float peak() const;
};

// The spring is relaxed with the wheel at targetPosition along its travel (0 = fully compressed,
// 1 = fully extended); it only ever pushes the wheel down.
struct SuspensionSpring {
  float spring = 35000.0f;  // N/m
  float damper = 4500.0f;   // N·s/m
  float targetPosition = 0.5f;
};

struct WheelDesc {
  BodyId body = BodyId::None;  // must be a dynamic body
  // Wheel centre at full compression, in the body root's frame. The suspension extends along the
  // mounting's local -Y.
  Vector3 center;
  Quaternion mountRotation;
  float mass = 20.0f;
  float radius = 0.35f;
  float suspensionDistance = 0.3f;
  // Where tyre and suspension forces act, measured up the suspension from the contact point.
  // Raising it towards the centre of mass reduces body roll.
  float forceAppPointDistance = 0.0f;
  SuspensionSpring suspensionSpring;
  WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  std::uint32_t layerMask = kAllLayers;
  // Sweep a sphere of the wheel's radius instead of a ray: follows kerbs and edges better but
  // costs several times as much.
  bool sphereCast = false;
};

struct WheelHit {
  Vector3 point;
  Vector3 normal;
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  float force = 0;         // suspension force, N
  float forwardSlip = 0;   // (surface speed - ground speed) / max(|ground speed|, 1 m/s)
  float sidewaysSlip = 0;  // lateral speed / max(|forward speed|, 1 m/s): tan of the slip angle
  ColliderId collider = ColliderId::None;
  std::uint64_t userId = 0;
};

namespace tyre {

// Below this ground speed slips are measured against it, so they stay finite when parked.
inline constexpr float kMinSlipSpeed = 1.0f;
// Below this contact speed the tyre blends towards holding the car still (static friction),
// fully so under half of it, which is what keeps a braked car from creeping.
inline constexpr float kHoldSpeed = 1.0f;

float wheelInertia(float mass, float radius);

// Suspension push in N: spring * compression from the rest point + damper * compression speed,
// never pulling. extension is how far the wheel centre sits below full compression.
float suspensionForce(const SuspensionSpring& s, float suspensionDistance, float extension,
                      float compressionVelocity);

struct Input {
  float dt = 0.02f;
  float radius = 0.35f;
  float inertia = 1.0f;
  float motorTorque = 0;
  float brakeTorque = 0;
  float angularVelocity = 0;  // rad/s, positive rolls the car forward
  float load = 0;             // N along the contact normal
  // Contact point velocity relative to the ground along the tyre's forward and sideways axes.
  float forwardSpeed = 0;
  float sidewaysSpeed = 0;
  // Gravity's pull along those axes (m/s²), so a parked car's hold cancels it within the step.
  float forwardGravity = 0;
  float sidewaysGravity = 0;
  // Body mass felt at the contact along each axis, already shared between the grounded wheels.
  float forwardMass = 1;
  float sidewaysMass = 1;
  // The body's plain mass share (mass / grounded wheels), what gravity's pull is weighed with.
  float bodyMass = 0;
  const WheelFrictionCurve* forwardFriction = nullptr;
  const WheelFrictionCurve* sidewaysFriction = nullptr;
};

struct Output {
  float forwardForce = 0;   // N on the body along the forward axis
  float sidewaysForce = 0;  // N on the body along the sideways axis
  float angularVelocity = 0;
  float forwardSlip = 0;
  float sidewaysSlip = 0;
};

// One fixed step of a grounded tyre.
Output solve(const Input& in);

// One fixed step of a wheel in the air: motor and brake only.
float spinInAir(float angularVelocity, float motorTorque, float brakeTorque, float inertia,
                float dt);

}  // namespace tyre
}  // namespace engine::physics
