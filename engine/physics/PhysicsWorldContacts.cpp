// Contacts: materials as points are made, and the begin/end bookkeeping after each step.

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "engine/physics/internal/CapsuleContact.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics {

namespace {
// Per-collider friction and bounciness: Bullet keeps them per object, but a car's compound
// has several colliders, so we pick them from the child shapes as contacts are made.
const PhysicsWorld::Impl::Collider* materialOf(const btCollisionObjectWrapper* w) {
  return static_cast<const PhysicsWorld::Impl::Collider*>(w->getCollisionShape()->getUserPointer());
}
}  // namespace

bool PhysicsWorld::Impl::combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0,
                                          int, int, const btCollisionObjectWrapper* w1, int, int) {
  const Collider* a = materialOf(w0);
  const Collider* b = materialOf(w1);
  float fa = a ? a->desc.friction : static_cast<float>(w0->getCollisionObject()->getFriction());
  float fb = b ? b->desc.friction : static_cast<float>(w1->getCollisionObject()->getFriction());
  float ra = a ? a->desc.bounciness : 0.0f;
  float rb = b ? b->desc.bounciness : 0.0f;
  cp.m_combinedFriction = 0.5f * (fa + fb);
  cp.m_combinedRestitution = std::max(ra, rb);
  return true;
}

// ---- contacts ----
// Bullet's default pairs spheres and capsules with boxes and triangles through its general
// convex test (GJK), whose precision goes with the size of the shapes: a ball far from the
// middle of a long road slab gets contacts centimetres off, sinks and drops through, and a
// lying capsule is rolled by points that wander round it. Bullet's own sphere-box test and our
// capsule contact (CapsuleContact.h) are exact at any size, so they are put in for both orders.
void PhysicsWorld::Impl::registerExactContacts() {
  sphereBox = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
  boxSphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
  boxSphere->m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                         sphereBox.get());
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                         boxSphere.get());
  capsule = std::make_unique<CapsuleContactCreateFunc>();
  for (int other : {BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE}) {
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, other, capsule.get());
    dispatcher.registerCollisionCreateFunc(other, CAPSULE_SHAPE_PROXYTYPE, capsule.get());
  }
}

std::uint32_t PhysicsWorld::Impl::colliderOf(const btCollisionObject* o, int childIndex) const {
  const ObjectTag* t = tagOf(o);
  if (!t) return 0;
  if (t->collider) return t->collider;
  auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
  if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) {
    childIndex = 0;
  }
  return static_cast<std::uint32_t>(compound->getChildShape(childIndex)->getUserIndex());
}

btVector3 PhysicsWorld::Impl::velocityAt(BodyId id, const btVector3& point) const {
  Body* b = body(id);
  if (!b) return btVector3(0, 0, 0);
  return b->rb->getVelocityInLocalPoint(point - b->rb->getCenterOfMassPosition());
}

btVector3 PhysicsWorld::Impl::impactVelocityAt(const btCollisionObject* o,
                                               const btVector3& point) const {
  const ObjectTag* t = tagOf(o);
  Body* b = t ? body(BodyId{t->body}) : nullptr;
  if (!b) return btVector3(0, 0, 0);
  return b->stepLinear + b->stepAngular.cross(point - b->rb->getCenterOfMassPosition());
}

void PhysicsWorld::Impl::gatherContacts() {
  contacts.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    int deepest = 0;
    for (int p = 1; p < points; ++p)
      if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance())
        deepest = p;
    const btManifoldPoint& pt = m->getContactPoint(deepest);
    Contact c;
    c.a = colliderOf(m->getBody0(), pt.m_index0);
    c.b = colliderOf(m->getBody1(), pt.m_index1);
    if (c.a == 0 || c.b == 0 || c.a == c.b) continue;
    c.key = pairKey(c.a, c.b);
    c.point = pt.getPositionWorldOnB();
    c.normal = pt.m_normalWorldOnB;
    c.relativeVelocity =
        impactVelocityAt(m->getBody0(), c.point) - impactVelocityAt(m->getBody1(), c.point);
    contacts.push_back(c);
  }
  // Fixed order whatever Bullet's manifold order was; one entry per collider pair.
  std::stable_sort(contacts.begin(), contacts.end(),
                   [](const Contact& x, const Contact& y) { return x.key < y.key; });
  contacts.erase(std::unique(contacts.begin(), contacts.end(),
                             [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                 contacts.end());
}

void PhysicsWorld::Impl::report(const Contact& c, bool begin) {
  const Collider* a = colliderByRaw(c.a);
  const Collider* b = colliderByRaw(c.b);
  if (!a || !b) return;
  if (a->desc.isTrigger || b->desc.isTrigger) {
    const Collider* trig = a->desc.isTrigger ? a : b;
    const Collider* other = trig == a ? b : a;
    TriggerEvent e{ColliderId{trig->id}, ColliderId{other->id}, trig->desc.userId,
                   other->desc.userId};
    (begin ? events.triggerEnter : events.triggerExit).push_back(e);
    return;
  }
  CollisionEvent e;
  e.a = ColliderId{c.a};
  e.b = ColliderId{c.b};
  e.userIdA = a->desc.userId;
  e.userIdB = b->desc.userId;
  if (begin) {
    e.point = ours(c.point);
    e.normal = ours(c.normal);
    e.relativeVelocity = ours(c.relativeVelocity);
    events.collisionBegin.push_back(e);
  } else {
    events.collisionEnd.push_back(e);
  }
}

void PhysicsWorld::Impl::diffContacts() {
  auto cur = contacts.begin();
  auto prev = previousContacts.begin();
  while (cur != contacts.end() || prev != previousContacts.end()) {
    if (prev == previousContacts.end() || (cur != contacts.end() && cur->key < prev->key)) {
      report(*cur++, true);
    } else if (cur == contacts.end() || prev->key < cur->key) {
      report(*prev++, false);
    } else {
      ++cur;
      ++prev;
    }
  }
  std::swap(contacts, previousContacts);
}

}  // namespace engine::physics
