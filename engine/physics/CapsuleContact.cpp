#include "engine/physics/internal/CapsuleContact.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

// The point of the other shape nearest p (world), and the signed distance to it: negative by
// the depth when p is inside. `outward` is the other shape's surface normal there.
struct Nearest {
  btVector3 point, outward;
  btScalar distance = 0;
};

Nearest nearestOnBox(const btBoxShape& box, const btTransform& xf, const btVector3& p) {
  btVector3 h = box.getHalfExtentsWithMargin();
  btVector3 local = xf.invXform(p);
  btVector3 q = local;
  q.setMax(-h);
  q.setMin(h);
  Nearest n;
  btVector3 d = local - q;
  btScalar outside = d.length();
  if (outside > SIMD_EPSILON) {
    n.point = xf(q);
    n.outward = xf.getBasis() * (d / outside);
    n.distance = outside;
    return n;
  }
  // Inside: out through the nearest face.
  int axis = 0;
  btScalar best = BT_LARGE_FLOAT;
  for (int k = 0; k < 3; ++k) {
    btScalar gap = h[k] - std::fabs(local[k]);
    if (gap < best) {
      best = gap;
      axis = k;
    }
  }
  btVector3 normal(0, 0, 0);
  normal[axis] = local[axis] < 0 ? -1 : 1;
  q[axis] = normal[axis] * h[axis];
  n.point = xf(q);
  n.outward = xf.getBasis() * normal;
  n.distance = -best;
  return n;
}

// Nearest point of triangle abc to p (Ericson's regions), all in one frame.
btVector3 nearestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                            const btVector3& c) {
  btVector3 ab = b - a, ac = c - a, ap = p - a;
  btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  btVector3 bp = p - b;
  btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  btVector3 cp = p - c;
  btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Over the face: dropped straight onto its plane, which stays exact on long triangles where
  // the barycentric sum loses millimetres.
  btVector3 n = ab.cross(ac).normalized();
  return p - n * n.dot(ap);
}

// A triangle is thin: a point is never inside it, and on its plane the normal that faces
// `side` (the capsule's centre) is used.
Nearest nearestOnTriangle(const btTriangleShape& tri, const btTransform& xf, const btVector3& p,
                          const btVector3& side) {
  btVector3 local = xf.invXform(p);
  const btVector3* v = tri.m_vertices1;
  btVector3 q = nearestOnTriangle(local, v[0], v[1], v[2]);
  btVector3 d = local - q;
  btScalar length = d.length();
  Nearest n;
  n.point = xf(q);
  n.distance = length - tri.getMargin();
  if (length > SIMD_EPSILON) {
    n.outward = xf.getBasis() * (d / length);
  } else {
    btVector3 face = (v[1] - v[0]).cross(v[2] - v[0]).normalized();
    btVector3 world = xf.getBasis() * face;
    n.outward = world.dot(side - n.point) < 0 ? -world : world;
  }
  n.point += n.outward * tri.getMargin();
  return n;
}

class CapsuleContact : public btActivatingCollisionAlgorithm {
 public:
  CapsuleContact(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& ci,
                 const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1)
      : btActivatingCollisionAlgorithm(ci, w0, w1), manifold_(shared) {
    if (!manifold_ &&
        m_dispatcher->needsCollision(w0->getCollisionObject(), w1->getCollisionObject())) {
      manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
      own_ = true;
    }
  }
  ~CapsuleContact() override {
    if (own_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo&, btManifoldResult* out) override {
    if (!manifold_) return;
    bool capsuleFirst = w0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* capW = capsuleFirst ? w0 : w1;
    const btCollisionObjectWrapper* otherW = capsuleFirst ? w1 : w0;
    out->setPersistentManifold(manifold_);
    auto* capsule = static_cast<const btCapsuleShape*>(capW->getCollisionShape());
    const btTransform& ct = capW->getWorldTransform();
    btVector3 axis = ct.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    btVector3 p0 = ct.getOrigin() - axis, p1 = ct.getOrigin() + axis;
    btScalar radius = capsule->getRadius();
    const btCollisionShape* other = otherW->getCollisionShape();
    const btTransform& ot = otherW->getWorldTransform();
    auto nearest = [&](const btVector3& p) {
      if (other->getShapeType() == BOX_SHAPE_PROXYTYPE)
        return nearestOnBox(*static_cast<const btBoxShape*>(other), ot, p);
      return nearestOnTriangle(*static_cast<const btTriangleShape*>(other), ot, p, ct.getOrigin());
    };
    btScalar reach = radius + manifold_->getContactBreakingThreshold();
    Nearest end0 = nearest(p0), end1 = nearest(p1);
    // The distance along the segment is convex: a golden-section search finds its low point.
    btScalar lo = 0, hi = 1;
    const btScalar g = btScalar(0.6180339887);
    btScalar x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    btScalar f1 = nearest(p0.lerp(p1, x1)).distance, f2 = nearest(p0.lerp(p1, x2)).distance;
    for (int i = 0; i < 40 && hi - lo > btScalar(1e-5); ++i) {
      if (f1 < f2) {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - g * (hi - lo);
        f1 = nearest(p0.lerp(p1, x1)).distance;
      } else {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + g * (hi - lo);
        f2 = nearest(p0.lerp(p1, x2)).distance;
      }
    }
    Nearest middle = nearest(p0.lerp(p1, (lo + hi) / 2));
    auto add = [&](const Nearest& n) {
      if (n.distance > reach) return;
      btScalar depth = n.distance - radius;
      // addContactPoint takes the normal on the manifold's second object and the point on it.
      if (manifold_->getBody0() == capW->getCollisionObject())
        out->addContactPoint(n.outward, n.point, depth);
      else
        out->addContactPoint(-n.outward, n.point + n.outward * depth, depth);  // on the capsule
    };
    add(end0);
    add(end1);
    const btScalar kCloser = btScalar(1e-4);  // m: a low point between the ends, not a tie
    if (middle.distance < std::min(end0.distance, end1.distance) - kCloser) add(middle);
    if (own_ && manifold_->getNumContacts()) out->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ && own_) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
  bool own_ = false;
};

}  // namespace

btCollisionAlgorithm* CapsuleContactCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleContact));
  return new (memory) CapsuleContact(ci.m_manifold, ci, body0, body1);
}

}  // namespace engine::physics
