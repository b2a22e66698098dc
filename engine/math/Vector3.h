/*
 * Defines the small vector value types that the math and input code pass by value. Arithmetic
 * returns new vectors, and the compound operators are built on the plain ones. Functions that need
 * a direction treat very short vectors as having none and return zero instead of dividing by a
 * tiny length. Vector3::angle is only declared here; its body is in Quaternion.cpp.
 */
#pragma once

#include <cmath>

namespace engine {

/// A 3D vector of single-precision floats. Left-handed: +X right, +Y up, +Z forward; metres.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // Does not check s, so callers rule out zero first, as normalized and moveTowards do.
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr Vector3& operator*=(float s) { return *this = *this * s; }
  // Compares components exactly, without a tolerance, so computed vectors that differ by rounding
  // are unequal.
  constexpr bool operator==(const Vector3&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Saves the square root; limits compared with it must be squared too, so 1e-12 stands for a
  // length of 1e-6.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    // Lengths up to 1e-5 give the zero vector, not a unit one, so callers that need a direction
    // must test for it.
    return m > 1e-5f ? *this / m : zero();
  }

  static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Right cross up gives forward; swapping the arguments flips the sign.
  static constexpr Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  /// Linear interpolation; t is clamped to [0, 1].
  static constexpr Vector3 lerp(Vector3 a, Vector3 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  /// Moves from a toward b by at most maxDelta, never past b.
  static Vector3 moveTowards(Vector3 a, Vector3 b, float maxDelta) {
    Vector3 d = b - a;
    float m = d.magnitude();
    // The zero test keeps a negative maxDelta from dividing by zero when a equals b.
    if (m <= maxDelta || m == 0) return b;
    return a + d / m * maxDelta;
  }
  /// The part of v along a (unit or not) direction.
  static Vector3 project(Vector3 v, Vector3 onNormal) {
    // Dividing by the squared length makes the length of onNormal irrelevant: (3, 4, 0) on (0, 2,
    // 0) gives 8 / 4 = 2, hence (0, 4, 0).
    float s = onNormal.sqrMagnitude();
    return s < 1e-12f ? zero() : onNormal * (dot(v, onNormal) / s);
  }
  // Subtracts the part along the normal, so (3, 4, 0) with normal (0, 2, 0) leaves (3, 0, 0). A
  // zero normal leaves v unchanged.
  static Vector3 projectOnPlane(Vector3 v, Vector3 normal) { return v - project(v, normal); }
  /// Unsigned angle between two directions, in degrees.
  static float angle(Vector3 a, Vector3 b);
};

// Lets the factor stand on the left, which a member operator cannot do.
inline constexpr Vector3 operator*(float s, Vector3 v) {
  return v * s;
}

/// A 2D vector (screen points, UI sizes).
struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vector2&) const = default;
};

}  // namespace engine
