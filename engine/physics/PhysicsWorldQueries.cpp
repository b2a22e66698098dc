// Raycasts and sphere casts against the whole world.

#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics {

namespace {

// Finds the nearest accepted collider along a ray or a swept sphere and returns it as a CastHit,
// or nothing. The public calls normalize the direction, turn away empty casts and pack the layer
// mask and trigger choice into a filter. A ray goes through the broadphase into a RayQuery; a
// sphere goes through Bullet's convex sweep into this callback, which filters first by object and
// then by the collider hit inside it. Both paths end in makeHit, which adds the collider's user id
// and body.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  const PhysicsWorld::Impl* impl;
  PhysicsWorld::Impl::CastFilter filter;
  std::uint32_t hitCollider = 0;
  SweepCallback(const PhysicsWorld::Impl* i, const PhysicsWorld::Impl::CastFilter& f,
                const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), impl(i), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // For a compound this field holds the child index. For a mesh it is a triangle number, which
    // does no harm because colliderOf answers from the tag before it looks at the index.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    std::uint32_t id = impl->colliderOf(r.m_hitCollisionObject, child);
    // Returning the current closest fraction without recording anything leaves the sweep as it
    // was, so a rejected child cannot hide an accepted one behind it.
    if (!impl->childAccepted(filter, id)) return m_closestHitFraction;
    hitCollider = id;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
};

}  // namespace

CastHit PhysicsWorld::Impl::makeHit(std::uint32_t colliderId, const btVector3& point,
                                    const btVector3& normal, float distance) const {
  CastHit h;
  h.point = ours(point);
  h.normal = ours(normal.normalized());
  h.distance = distance;
  h.collider = ColliderId{colliderId};
  if (const Collider* c = colliderByRaw(colliderId)) {
    h.userId = c->desc.userId;
    h.body = c->desc.body;
  }
  return h;
}

std::optional<CastHit> PhysicsWorld::Impl::castRay(const btVector3& from, const btVector3& dir,
                                                   float length, const CastFilter& f) const {
  RayQuery q(this, f, from, dir, length);
  // The broadphase hands us every collider whose bounds the ray crosses.
  const_cast<btDbvtBroadphase&>(broadphase).rayTest(from, from + dir * length, q);
  if (q.hitCollider == 0) return std::nullopt;
  // The direction has unit length, so q.best serves both as the factor along the ray and as the
  // distance.
  return makeHit(q.hitCollider, from + dir * q.best, q.normal, static_cast<float>(q.best));
}

std::optional<CastHit> PhysicsWorld::Impl::castSphere(const btVector3& from, float radius,
                                                      const btVector3& dir, float length,
                                                      const CastFilter& f) const {
  btSphereShape sphere(radius);
  btVector3 to = from + dir * length;
  SweepCallback cb(this, f, from, to);
  world.convexSweepTest(&sphere, translation(from), translation(to), cb);
  if (!cb.hasHit()) return std::nullopt;
  // The distance is how far the sphere's centre travels before touching, not the distance to the
  // hit point: a fraction of 0.25 on a cast of length 8 gives 2.
  return makeHit(cb.hitCollider, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                 static_cast<float>(cb.m_closestHitFraction) * length);
}

std::optional<CastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                             std::uint32_t layerMask, bool hitTriggers) const {
  Vector3 dir = direction.normalized();
  // The test comes after normalizing, so it also catches a direction that normalizes to zero.
  if (dir == Vector3::zero() || maxDistance <= 0) return std::nullopt;
  return impl_->castRay(bt(origin), bt(dir), maxDistance, {layerMask, hitTriggers, 0});
}

std::optional<CastHit> PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) const {
  Vector3 dir = direction.normalized();
  if (dir == Vector3::zero() || maxDistance <= 0 || radius <= 0) return std::nullopt;
  return impl_->castSphere(bt(origin), radius, bt(dir), maxDistance, {layerMask, hitTriggers, 0});
}

}  // namespace engine::physics
