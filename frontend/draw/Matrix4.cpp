/*
 * Builds and combines the transforms that carry points from an object's space through the world
 * and the camera to clip space, and derives culling planes from the result. Poses, views and
 * projections are made separately and chained with operator*, where the right-hand matrix acts
 * first. The inverses and the normal matrix rest on cofactors and fall back to the identity when
 * the determinant is almost zero. Frustum::of() reads six planes out of a combined
 * view-projection, and sees() tests spheres against them.
 */
#include "frontend/draw/Matrix4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace frontend {

using engine::Quaternion;
using engine::Vector3;

// Each of the first three columns is where a local axis lands after scaling and then rotating; the
// fourth is the position.
Matrix4 Matrix4::fromPose(Vector3 p, Quaternion q, Vector3 s) {
  Vector3 x = q * Vector3(s.x, 0, 0);
  Vector3 y = q * Vector3(0, s.y, 0);
  Vector3 z = q * Vector3(0, 0, s.z);
  Matrix4 r;
  r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z, r.m[3] = 0;
  r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z, r.m[7] = 0;
  r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z, r.m[11] = 0;
  r.m[12] = p.x, r.m[13] = p.y, r.m[14] = p.z, r.m[15] = 1;
  return r;
}

Matrix4 Matrix4::translation(Vector3 t) {
  return fromPose(t, Quaternion::identity(), Vector3::one());
}

Matrix4 Matrix4::scaling(Vector3 s) {
  return fromPose(Vector3::zero(), Quaternion::identity(), s);
}

Matrix4 Matrix4::perspective(float fovYDegrees, float aspect, float n, float f) {
  // Dividing by 360 instead of 180 halves the angle while turning it into radians: 90 degrees
  // gives tan(45 degrees) = 1, so t = 1.
  float t = 1.0f / std::tan(fovYDegrees * engine::mathf::kPi / 360.0f);
  Matrix4 r;
  // A new matrix is the identity, and its 1 in the bottom right corner would otherwise be added to
  // w.
  for (float& v : r.m) v = 0;
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  // Depth runs from -1 at the near plane to 1 at the far one after the division by w. With n = 1
  // and f = 3 the row is 2z - 3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1. The planes
  // must differ.
  r.at(2, 2) = (f + n) / (f - n);
  r.at(2, 3) = -2 * f * n / (f - n);
  // Makes w equal to the view-space z, positive in front of the eye because +Z is forward.
  r.at(3, 2) = 1;
  return r;
}

// Maps each range onto -1..1 by a scale and an offset: l = 0, r = 10 gives 0.2x - 1. Opposite
// bounds must differ, and the bottom row stays that of the identity, so w remains 1.
Matrix4 Matrix4::orthographic(float l, float r, float b, float t, float n, float f) {
  Matrix4 o;
  o.at(0, 0) = 2 / (r - l);
  o.at(1, 1) = 2 / (t - b);
  o.at(2, 2) = 2 / (f - n);
  o.at(0, 3) = -(r + l) / (r - l);
  o.at(1, 3) = -(t + b) / (t - b);
  o.at(2, 3) = -(f + n) / (f - n);
  return o;
}

Matrix4 Matrix4::lookAlong(Vector3 eye, Vector3 forward, Vector3 up) {
  Vector3 z = forward.normalized();
  Vector3 x = Vector3::cross(up, z).normalized();
  // A unit x has squared length 1, so a value under 0.5 means `up` was parallel to `forward` and
  // the cross product collapsed. World X then stands in for `up`, and world Z if `forward` lies
  // along X too.
  if (x.sqrMagnitude() < 0.5f) x = Vector3::cross(Vector3(1, 0, 0), z).normalized();
  if (x.sqrMagnitude() < 0.5f) x = Vector3::cross(Vector3(0, 0, 1), z).normalized();
  Vector3 y = Vector3::cross(z, x);
  Matrix4 r;
  // The axes form the rows, and the dot products shift the eye to the origin.
  r.at(0, 0) = x.x, r.at(0, 1) = x.y, r.at(0, 2) = x.z, r.at(0, 3) = -Vector3::dot(x, eye);
  r.at(1, 0) = y.x, r.at(1, 1) = y.y, r.at(1, 2) = y.z, r.at(1, 3) = -Vector3::dot(y, eye);
  r.at(2, 0) = z.x, r.at(2, 1) = z.y, r.at(2, 2) = z.z, r.at(2, 3) = -Vector3::dot(z, eye);
  return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

// Leaves out the bottom row and does not divide by w, so it suits affine matrices but not a
// perspective projection.
Vector3 Matrix4::transformPoint(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Skips the translation but keeps the scale, so the result's length can differ from that of `d`.
Vector3 Matrix4::transformDirection(Vector3 d) const {
  return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
          m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

namespace {

// Inverse of the upper 3x3 (row-major a[r][c]); false when it is singular.
bool invert3(const float a[3][3], float out[3][3]) {
  // These first-row cofactors give the determinant and are reused as the first column of the
  // inverse. `out` must not be the same array as `a`, which is still read while `out` is written.
  float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
  float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
  float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
  float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
  // The limit is absolute, so a tiny uniform scale also counts as singular: 1e-7 has determinant
  // 1e-21. `out` is left unwritten then.
  if (std::fabs(det) < 1e-20f) return false;
  float inv = 1.0f / det;
  out[0][0] = c00 * inv;
  out[1][0] = c01 * inv;
  out[2][0] = c02 * inv;
  out[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
  out[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
  out[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
  out[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
  out[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
  out[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
  return true;
}

}  // namespace

Matrix4 Matrix4::affineInverse() const {
  float a[3][3], inv[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) a[r][c] = at(r, c);
  if (!invert3(a, inv)) return identity();
  Matrix4 out;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.at(r, c) = inv[r][c];
  Vector3 t(at(0, 3), at(1, 3), at(2, 3));
  // Undoing p' = A p + t gives p = inv(A) p' - inv(A) t. With scale 2 and an x offset of 6, the
  // inverse scales by 0.5 and offsets by -3, so 8 goes back to 1.
  for (int r = 0; r < 3; ++r) out.at(r, 3) = -(inv[r][0] * t.x + inv[r][1] * t.y + inv[r][2] * t.z);
  return out;
}

Matrix4 Matrix4::inverse() const {
  // Cofactor expansion of the 4x4, the usual way.
  const float* a = m;
  // Entries are the adjugate in the same column-major layout as `m`. Unlike affineInverse(), this
  // takes the bottom row into account, so it also handles projections.
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first column, reusing the cofactors computed above.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  if (std::fabs(det) < 1e-30f) return identity();
  Matrix4 out;
  for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
  return out;
}

void Matrix4::normalMatrix(float out[9]) const {
  float a[3][3], inv[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) a[r][c] = at(r, c);
  if (!invert3(a, inv)) {
    // Indices 0, 4 and 8 are the diagonal of a 3x3, so a singular matrix, such as one with a zero
    // scale on an axis, leaves normals unchanged.
    for (int i = 0; i < 9; ++i) out[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    return;
  }
  // Column-major transpose of the inverse: element (row r, column c) = inv[c][r].
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv[c][r];
}

// A clip-space point is inside when -w <= x, y, z <= w, so each plane is the w row plus or minus
// one axis row, with its normal pointing inward. For i = 3, row is 1 and sign is -1, giving w - y
// >= 0, the top plane.
Frustum Frustum::of(const Matrix4& vp) {
  Frustum f;
  for (int i = 0; i < 6; ++i) {
    int row = i / 2;
    float sign = i % 2 == 0 ? 1.0f : -1.0f;
    for (int c = 0; c < 4; ++c) f.planes[i][c] = vp.at(3, c) + sign * vp.at(row, c);
    // Scaling the normal to unit length turns the plane's value into a distance that sees() can
    // compare with a radius.
    float length = std::sqrt(f.planes[i][0] * f.planes[i][0] + f.planes[i][1] * f.planes[i][1] +
                             f.planes[i][2] * f.planes[i][2]);
    if (length > 0)
      for (float& v : f.planes[i]) v /= length;
  }
  return f;
}

// Rejects a sphere once it lies wholly behind one plane: at distance -1.5 a radius of 2 is kept
// and a radius of 1 is not. A sphere near a corner of the volume may pass although it is outside.
bool Frustum::sees(Vector3 c, float radius) const {
  for (const auto& p : planes)
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
  return true;
}

}  // namespace frontend
