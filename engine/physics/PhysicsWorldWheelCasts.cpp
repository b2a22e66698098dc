// Wheel casts: what lies near a body's wheels, and the rays cast on it.

#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics {

// Every solid static collider whose bounds meet a box round the casts, in id order so the
// casts do not depend on when the list was gathered.
void PhysicsWorld::Impl::gatherStatics(StaticsNearby& near, const btVector3& lo,
                                       const btVector3& hi, const btVector3& margin) {
  struct Gather : btDbvt::ICollide {
    std::vector<Candidate>* out = nullptr;
    void Process(const btDbvtNode* leaf) override {
      auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      const ObjectTag* t = tagOf(object);
      if (t && t->body == 0 && t->collider != 0 && !t->trigger)
        out->push_back({proxy->m_aabbMin, proxy->m_aabbMax, object, t->collider, t->layerBits});
    }
  } gather;
  near.boxMin = lo - margin;
  near.boxMax = hi + margin;
  near.list.clear();
  gather.out = &near.list;
  // Both of the broadphase's trees (pieces just added wait in the moving one), walked with a
  // kept stack: Bullet's own box query allocates one per call.
  btDbvtVolume box = btDbvtVolume::FromMM(near.boxMin, near.boxMax);
  for (btDbvt& tree : broadphase.m_sets)
    tree.collideTVNoStackAlloc(tree.m_root, box, gatherStack, gather);
  std::sort(near.list.begin(), near.list.end(),
            [](const Candidate& a, const Candidate& b) { return a.collider < b.collider; });
  near.generation = staticGeneration;
}

// A static piece moved from one box to another: only the bodies whose gathered box meets
// either gather again. A death-mode track slides its obstacles every step, and dropping every
// car's list for each of them made each step gather the track anew. A list whose box meets
// neither holds the piece, if at all, with bounds outside its box, where no cast looks.
void PhysicsWorld::Impl::forgetStaticsNear(const btVector3& oldMin, const btVector3& oldMax,
                                           const btVector3& newMin, const btVector3& newMax) {
  Candidate moved{oldMin, oldMax};
  Candidate now{newMin, newMax};
  auto forget = [&](StaticsNearby& near) {
    if (near.generation != staticGeneration) return;
    if (overlaps(moved, near.boxMin, near.boxMax) || overlaps(now, near.boxMin, near.boxMax))
      near.generation = 0;
  };
  for (auto& bp : bodies)
    if (bp) forget(bp->wheelStatics);
  for (StaticsNearby& area : probeAreas) forget(area);
}

// The bodies as they stand at the start of the step (bounds from the current pose, not the
// broadphase's, which Bullet leaves where the last step predicted).
void PhysicsWorld::Impl::gatherMovers() {
  movers.clear();
  for (auto& bp : bodies) {
    if (!bp || !bp->inWorld) continue;
    Candidate c;
    c.object = bp->rb.get();
    bp->compound->getAabb(bp->rb->getWorldTransform(), c.min, c.max);
    movers.push_back(c);
  }
  moversReady = true;
}

// A wheel's ray: the same exact tests castRay makes, on the body's gathered statics and the
// nearby bodies (nearScratch) instead of a walk through the whole broadphase.
std::optional<CastHit> PhysicsWorld::Impl::castWheelRay(const StaticsNearby& statics,
                                                        const btVector3& from, const btVector3& dir,
                                                        float length, const CastFilter& f) {
  btVector3 to = from + dir * length;
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  RayQuery q(this, f, from, dir, length);
  for (const Candidate& c : statics.list) {
    if (!overlaps(c, lo, hi) || (c.layerBits & f.layerMask) == 0) continue;
    q.testShape(c.object, c.object->getCollisionShape(), c.object->getWorldTransform(), c.collider);
  }
  for (const Candidate* c : nearScratch)
    if (overlaps(*c, lo, hi)) q.visit(c->object);
  if (q.hitCollider == 0) return std::nullopt;
  return makeHit(q.hitCollider, from + dir * q.best, q.normal, static_cast<float>(q.best));
}

}  // namespace engine::physics
