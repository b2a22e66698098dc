#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// A unit quaternion rotation. Euler angles in degrees, applied z first, then x, then y
/// (q = qY * qX * qZ).
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
      : x(xValue), y(yValue), z(zValue), w(wValue) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  /// Rotation by the Euler angles (degrees): z about Z, then x about X, then y about Y.
  static Quaternion euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
  /// Rotation by angle degrees about axis.
  static Quaternion angleAxis(float degrees, Vector3 axis);
  /// Rotation whose forward is the direction and whose up is as close to `up` as possible.
  static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
  /// The shortest rotation taking direction from onto direction to.
  static Quaternion fromToRotation(Vector3 from, Vector3 to);
  /// Spherical interpolation; t is clamped to [0, 1].
  static Quaternion slerp(Quaternion a, Quaternion b, float t);
  static Quaternion lerp(Quaternion a, Quaternion b, float t);
  /// Rotates a toward b by at most maxDegrees.
  static Quaternion rotateTowards(Quaternion a, Quaternion b, float maxDegrees);
  /// Angle between two rotations in degrees: 2 acos(min(|dot|, 1)).
  static float angle(Quaternion a, Quaternion b);
  static constexpr float dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Quaternion inverse(Quaternion q) { return q.conjugate(); }

  constexpr Quaternion conjugate() const { return {-x, -y, -z, w}; }
  Quaternion normalized() const;
  /// Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;

  constexpr Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  constexpr Vector3 operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::cross(q, v) * 2.0f;
    return v + t * w + Vector3::cross(q, t);
  }
  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
