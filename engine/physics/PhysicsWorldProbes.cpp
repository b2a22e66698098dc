// Rays that only ask whether they meet anything, read from kept lists of what lies around.

#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics {

// The same answer castRay gives, found on fewer candidates: the statics of an area gathered
// around the ray (as a wheel's list is, dropped when a static near it moves, comes or goes),
// and each body whose broadphase bounds the ray crosses, tested as the broadphase tests them.
// Only whether anything is met is asked, so the order the candidates are tried in is free.
bool PhysicsWorld::Impl::rayMeetsAnything(const btVector3& from, const btVector3& dir, float length,
                                          const CastFilter& f) {
  btVector3 to = from + dir * length;
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  StaticsNearby* area = nullptr;
  int oldest = 0;
  for (int i = 0; i < kProbeAreas; ++i) {
    StaticsNearby& a = probeAreas[static_cast<size_t>(i)];
    if (a.generation == staticGeneration && contains(a.boxMin, a.boxMax, lo, hi)) {
      area = &a;
      oldest = i;
      break;
    }
    if (probeAreaUse[static_cast<size_t>(i)] < probeAreaUse[static_cast<size_t>(oldest)])
      oldest = i;
  }
  if (!area) {
    area = &probeAreas[static_cast<size_t>(oldest)];
    gatherStatics(*area, lo, hi, btVector3(kProbeReach, kProbeRise, kProbeReach));
  }
  probeAreaUse[static_cast<size_t>(oldest)] = ++probeClock;

  RayQuery q(this, f, from, dir, length);
  for (const Candidate& c : area->list) {
    if (!overlaps(c, lo, hi) || (c.layerBits & f.layerMask) == 0) continue;
    q.testShape(c.object, c.object->getCollisionShape(), c.object->getWorldTransform(), c.collider);
    if (q.hitCollider != 0) return true;
  }
  for (auto& bp : bodies) {
    if (!bp || !bp->inWorld) continue;
    auto* proxy = static_cast<const btDbvtProxy*>(bp->rb->getBroadphaseHandle());
    if (!proxy || !proxy->leaf) continue;
    btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
    btScalar enter = 1;
    if (!btRayAabb2(from, q.m_rayDirectionInverse, q.m_signs, bounds, enter, 0, q.m_lambda_max))
      continue;
    q.visit(bp->rb.get());
    if (q.hitCollider != 0) return true;
  }
  return false;
}

bool PhysicsWorld::rayMeetsAnything(Vector3 origin, Vector3 direction, float maxDistance,
                                    std::uint32_t layerMask) const {
  Vector3 dir = direction.normalized();
  if (dir == Vector3::zero() || maxDistance <= 0) return false;
  // The kept areas are a cache of what a walk through the broadphase would find.
  return const_cast<Impl&>(*impl_).rayMeetsAnything(bt(origin), bt(dir), maxDistance,
                                                    {layerMask, false, 0});
}

}  // namespace engine::physics
