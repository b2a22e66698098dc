/*
 * Builds rotations from angles, axes and directions, turns them back into Euler angles and blends
 * between them. Public angles are in degrees and become radians only around the trigonometric
 * calls. The formulas expect unit quaternions, so computed blends and direction results are
 * normalized before they are returned. rotateTowards builds on angle and slerp, and slerp falls
 * back to lerp for nearly equal rotations.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

using mathf::kDegToRad;
using mathf::kRadToDeg;

float Vector3::angle(Vector3 a, Vector3 b) {
  float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  // A zero-length vector has no direction, so the angle is given as 0 instead of dividing by zero.
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  float c = std::clamp(dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRadToDeg;
}

// A quaternion stores the half angle: 90 degrees about up gives about (0, 0.707, 0, 0.707). The
// axis may have any length above 1e-5; below that, normalized() turns it into zero.
Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  float h = degrees * kDegToRad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::euler(float xDegrees, float yDegrees, float zDegrees) {
  Quaternion qx = angleAxis(xDegrees, Vector3::right());
  Quaternion qy = angleAxis(yDegrees, Vector3::up());
  Quaternion qz = angleAxis(zDegrees, Vector3::forward());
  return qy * qx * qz;
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::eulerAngles() const {
  // Rotation matrix entries of R = Ry * Rx * Rz.
  float m02 = 2 * (x * z + w * y);
  float m12 = 2 * (y * z - w * x);
  float m22 = 1 - 2 * (x * x + y * y);
  float m10 = 2 * (x * y + w * z);
  float m11 = 1 - 2 * (x * x + z * z);
  float m00 = 1 - 2 * (y * y + z * z);
  float m20 = 2 * (x * z - w * y);
  // In this order m12 is -sin(x), so m12 = -0.5 means x is 30 degrees.
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ex = std::asin(sx);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // At x = ±90 degrees, y and z turn about the same line and cannot be told apart, so z is set
    // to 0 and y takes the whole turn.
    ex = sx > 0 ? mathf::kPi / 2 : -mathf::kPi / 2;
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  // Brings negative angles into range: -30 becomes 330.
  return {mathf::repeat(ex * kRadToDeg, 360.0f), mathf::repeat(ey * kRadToDeg, 360.0f),
          mathf::repeat(ez * kRadToDeg, 360.0f)};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() < 1e-12f) return identity();
  // The order matters: up cross forward gives right, while swapping them would give left.
  Vector3 r = Vector3::cross(up, f);
  if (r.sqrMagnitude() < 1e-12f) {
    // Looking straight up or down: pick any right that is perpendicular.
    r = Vector3::cross(Vector3::forward(), f);
    if (r.sqrMagnitude() < 1e-12f) r = Vector3::right();
  }
  r = r.normalized();
  Vector3 u = Vector3::cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times a component that is large enough there, which avoids
  // dividing by nearly zero. Looking back gives the diagonal -1, 1, -1, so the m11 branch runs
  // with s = 4 and yields (0, 1, 0, 0).
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::dot(a, b);
  if (d > 0.999999f) return identity();
  if (d < -0.999999f) {
    // Opposite directions have a zero cross product, so any perpendicular axis serves for the half
    // turn. Up replaces right when a lies along X.
    Vector3 axis = Vector3::cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
    return angleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::cross(a, b);
  // The cross product has length sin and 1 + d is 1 + cos; normalizing the two gives the
  // half-angle form without trigonometry. A zero input vector ends as identity.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
  t = mathf::clamp01(t);
  // q and -q are the same rotation; flipping b takes the shorter way.
  if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
      .normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
  t = mathf::clamp01(t);
  float d = dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Here sin(theta) is close to 0 and the weights below would divide by it.
  if (d > 0.9995f) return lerp(a, b, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb}
      .normalized();
}

float Quaternion::angle(Quaternion a, Quaternion b) {
  // The dot product is the cosine of half the angle, hence the doubling: 0.707 gives about 90
  // degrees. fabs treats q and -q as equal.
  float d = std::min(std::fabs(dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

Quaternion Quaternion::rotateTowards(Quaternion a, Quaternion b, float maxDegrees) {
  float total = angle(a, b);
  // The zero test matters for a negative maxDegrees, where the division below would otherwise be
  // by zero.
  if (total <= maxDegrees || total == 0.0f) return b;
  return slerp(a, b, maxDegrees / total);
}

}  // namespace engine
