#pragma once

// Exact contacts for capsules against boxes and triangles. Bullet meets a capsule with its
// general convex test (GJK), one approximate point per step: a capsule lying on a road piece
// gets points that wander round its barrel and roll it, or that lose millimetres on a long
// piece until it drops through. Here the capsule is its core segment swept by its radius; the
// contacts are the segment's ends and, when nearer, its closest interior point, each met by
// the exact point-to-box or point-to-triangle distance. Private to engine/physics.

#include <btBulletCollisionCommon.h>

namespace engine::physics {

struct CapsuleContactCreateFunc : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1) override;
};

}  // namespace engine::physics
