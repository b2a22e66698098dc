#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace frontend {

/// A 4x4 matrix in OpenGL's column-major order (m[column * 4 + row]). Points are columns:
/// world = model * local. Our world is left-handed (+Z forward), and so is clip space, so
/// no axis is mirrored on the way to the screen.
struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4 identity() { return {}; }
  /// Translation * rotation * scale, the way a transform places its object.
  static Matrix4 fromPose(engine::Vector3 position, engine::Quaternion rotation,
                          engine::Vector3 scale);
  static Matrix4 translation(engine::Vector3 t);
  static Matrix4 scaling(engine::Vector3 s);
  /// Perspective projection looking down +Z; vertical field of view in degrees.
  static Matrix4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  /// Orthographic box [l,r] x [b,t] x [n,f] in view space (+Z forward).
  static Matrix4 orthographic(float l, float r, float b, float t, float n, float f);
  /// View matrix of an eye at `eye` looking along `forward` with `up` roughly up.
  static Matrix4 lookAlong(engine::Vector3 eye, engine::Vector3 forward, engine::Vector3 up);

  Matrix4 operator*(const Matrix4& o) const;
  engine::Vector3 transformPoint(engine::Vector3 p) const;
  engine::Vector3 transformDirection(engine::Vector3 d) const;
  /// Full inverse (identity when singular).
  Matrix4 inverse() const;
  /// Inverse of an affine matrix (rotation, scale, translation; bottom row 0 0 0 1).
  Matrix4 affineInverse() const;
  /// The inverse transpose of the upper 3x3, column-major, for normals under a
  /// non-uniform scale.
  void normalMatrix(float out[9]) const;

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }
};

/// The six planes of a view-projection's clip volume, for skipping what it cannot see.
struct Frustum {
  float planes[6][4] = {};

  static Frustum of(const Matrix4& viewProjection);
  /// Whether any part of the sphere may be inside.
  bool sees(engine::Vector3 centre, float radius) const;
};

}  // namespace frontend
