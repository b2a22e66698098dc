#pragma once

// The ranges the physics service works in. Scene values outside them are refused with an error
// naming the value (the component setters check them); anything that reaches the service from
// code anyway is clamped into them, so no value can corrupt the simulation.

#include <string>

#include "engine/math/Vector3.h"

namespace engine::physics::limits {

/// Largest size, radius, height or offset, m. Bullet keeps its bounds in floats: past this the
/// contact maths loses the millimetres it needs.
inline constexpr float kMaxLength = 100000.0f;
/// Body mass range, kg. A lighter body is thrown off its wheels' springs within a step.
inline constexpr float kMinMass = 0.01f;
inline constexpr float kMaxMass = 1.0e7f;
/// Linear and angular damping, per second.
inline constexpr float kMaxDrag = 1000.0f;
/// Principal moments of inertia, kg m².
inline constexpr float kMinInertia = 1.0e-6f;
inline constexpr float kMaxInertia = 1.0e10f;
/// Wheel radius, m, and wheel mass, kg.
inline constexpr float kMinWheelRadius = 0.01f;
inline constexpr float kMaxWheelRadius = 100.0f;
inline constexpr float kMinWheelMass = 0.01f;
inline constexpr float kMaxWheelMass = 100000.0f;
/// Suspension spring, N/m, and damper, N s/m.
inline constexpr float kMaxSpring = 1.0e8f;
inline constexpr float kMaxDamper = 1.0e8f;
/// Surface friction coefficient, and any value or slip of a tyre friction curve.
inline constexpr float kMaxFriction = 100.0f;
inline constexpr float kMaxCurve = 1000.0f;

/// v clamped to [lo, hi]; a value that is not a number becomes `fallback`.
float clampOr(float v, float lo, float hi, float fallback);
Vector3 clampOr(Vector3 v, float lo, float hi, Vector3 fallback);

/// Throws SceneDataError ("<what> must be within lo..hi, not v") unless lo <= v <= hi.
void require(float v, float lo, float hi, const std::string& what);
void require(Vector3 v, float lo, float hi, const std::string& what);

}  // namespace engine::physics::limits
