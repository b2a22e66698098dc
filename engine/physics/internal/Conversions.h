#pragma once

// Between our value types and Bullet's. Bullet's vector algebra is the same as ours, so x, y, z
// and the quaternion components pass through unchanged; "left-handed" only changes how we read
// them. Private to engine/physics.

#include <btBulletCollisionCommon.h>

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::physics {

inline btVector3 bt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline Vector3 ours(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion bt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion ours(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
          static_cast<float>(q.w())};
}
inline btTransform bt(const Pose& p) {
  return btTransform(bt(p.rotation.normalized()), bt(p.position));
}
inline btTransform translation(const btVector3& v) {
  return btTransform(btQuaternion::getIdentity(), v);
}

template <class Id>
std::uint32_t raw(Id id) {
  return static_cast<std::uint32_t>(id);
}

// One key per unordered pair of collider ids.
inline std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
  return a < b ? (std::uint64_t(a) << 32 | b) : (std::uint64_t(b) << 32 | a);
}

}  // namespace engine::physics
