#pragma once

#include <cmath>

namespace levels {

/// A point or direction in world space, m; double precision while laying out.
struct Vec3 {
  double x = 0, y = 0, z = 0;
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  double length() const { return std::sqrt(x * x + y * y + z * z); }
  double planLength() const { return std::hypot(x, z); }
};

inline constexpr double kPi = 3.14159265358979323846;
inline double radians(double degrees) {
  return degrees * kPi / 180.0;
}
inline double degrees(double radians) {
  return radians * 180.0 / kPi;
}
/// The plan direction of a yaw: 0 is +Z, 90 is +X (turning right as the yaw grows).
inline Vec3 forwardOf(double yawDegrees) {
  return {std::sin(radians(yawDegrees)), 0, std::cos(radians(yawDegrees))};
}
inline Vec3 rightOf(double yawDegrees) {
  return {std::cos(radians(yawDegrees)), 0, -std::sin(radians(yawDegrees))};
}
/// An angle brought into (-180, 180].
inline double wrapDegrees(double a) {
  a = std::fmod(a, 360.0);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

}  // namespace levels
