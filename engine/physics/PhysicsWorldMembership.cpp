// Bodies, colliders and wheels coming into and leaving the world.

#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics {

// ---- world membership ----
int PhysicsWorld::Impl::flagsFor(Motion m, bool trigger) {
  // Bullet calls its contact-added callback only when an object of the pair carries this flag, so
  // the friction and bounciness picked per collider depend on every object having it.
  int f = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (m == kStatic) f |= btCollisionObject::CF_STATIC_OBJECT;
  if (m == kKinematic && !trigger) f |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (trigger) f |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  return f;
}

// The state is forced because setActivationState leaves an object alone once it is in
// DISABLE_DEACTIVATION.
void PhysicsWorld::Impl::setActivation(btCollisionObject& o, Motion m) {
  // Static pieces sleep so the world skips their bounds every step; everything that moves is
  // kept awake (the game's bodies are few and always busy).
  o.forceActivationState(m == kStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::syncObjectMembership(Collider& c) {
  if (!c.object) return;
  Body* b = body(c.desc.body);
  bool want = c.desc.enabled && (!b || b->desc.enabled);
  if (want == c.inWorld) return;
  if (c.tag.motion == kStatic) {
    // A pickup or a marker coming or going is one small leaf: the tree stays balanced
    // without it, and rebuilding the whole track's tree for each would cost a drive dearly.
    if (!c.tag.trigger) staticRebuildIn = 3;
    ++staticGeneration;
  }
  if (want) {
    c.object->setWorldTransform(colliderWorld(c));
    if (b) {
      world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
    } else {
      btVector3 lo, hi;
      c.shape->getAabb(c.object->getWorldTransform(), lo, hi);
      c.object->setBroadphaseHandle(broadphase.createProxy(
          lo, hi, c.shape->getShapeType(), c.object.get(), btBroadphaseProxy::DefaultFilter,
          btBroadphaseProxy::AllFilter, &dispatcher));
    }
    setActivation(*c.object, c.tag.motion);
    world.updateSingleAabb(c.object.get());
  } else {
    dropContactsOf([&](std::uint32_t id) { return id == c.id; });
    leave(c);
  }
  c.inWorld = want;
}

// Colliders without a body live in the broadphase only, outside Bullet's list of collision
// objects: the world walks that list several times a step (bounds, islands, kinematic
// state), and a track has thousands of pieces that never move. Pairs, casts and contacts
// come from the broadphase, so they see the pieces all the same.
void PhysicsWorld::Impl::leave(Collider& c) {
  // This test has to mirror the branch in syncObjectMembership: a collider with a body went in
  // through the world's object list, one without got a bare broadphase proxy.
  if (c.desc.body != BodyId::None) {
    world.removeCollisionObject(c.object.get());
    return;
  }
  btBroadphaseProxy* proxy = c.object->getBroadphaseHandle();
  // Pairs go first, which frees the collision algorithms and manifolds cached for them while the
  // proxy still exists. The handle is cleared last so the object does not keep a pointer to a
  // destroyed proxy.
  broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
  broadphase.destroyProxy(proxy, &dispatcher);
  c.object->setBroadphaseHandle(nullptr);
}

// Moves the Bullet body in or out when its enabled flag changed, then lets the colliders follow.
// The collider pass runs even if the body itself stayed put, and it matters for triggers, which
// have their own objects.
void PhysicsWorld::Impl::syncBodyMembership(Body& b) {
  bool want = b.desc.enabled;
  if (want != b.inWorld) {
    if (want) {
      world.addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
      // Gravity and activation come after addRigidBody because that call sets both itself: world
      // gravity on moving bodies that do not opt out, and sleep on static ones.
      applyGravitySetting(b);
      setActivation(*b.rb, b.tag.motion);
      world.updateSingleAabb(b.rb.get());
    } else {
      dropContactsOf([&](std::uint32_t id) {
        const Collider* c = colliderByRaw(id);
        return c && c->desc.body == BodyId{b.id};
      });
      world.removeRigidBody(b.rb.get());
    }
    b.inWorld = want;
  }
  // The list must hold live colliders only, since the lookup is dereferenced unchecked;
  // destroyCollider erases the id before it frees the collider.
  for (std::uint32_t id : b.colliders) syncObjectMembership(*colliderByRaw(id));
}

// The flag and the vector go together: the flag stops Bullet from handing the body world gravity
// again, and the zero vector clears what it was given earlier.
void PhysicsWorld::Impl::applyGravitySetting(Body& b) {
  int f = b.rb->getFlags();
  if (b.desc.useGravity) {
    b.rb->setFlags(f & ~BT_DISABLE_WORLD_GRAVITY);
    b.rb->setGravity(world.getGravity());
  } else {
    b.rb->setFlags(f | BT_DISABLE_WORLD_GRAVITY);
    b.rb->setGravity(btVector3(0, 0, 0));
  }
}

// ---- bodies ----

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
  Impl::Body* b = impl_->bodies.add(std::make_unique<Impl::Body>());
  if (!b) return BodyId::None;
  b->desc = saneBody(desc);
  b->compound = std::make_unique<btCompoundShape>(false);
  // The compound is never left empty: colliderOf falls back to child 0 when an index is out of
  // range. rebuildCompound puts the placeholder back under the same rule.
  b->compound->addChildShape(btTransform::getIdentity(), &b->placeholder);
  b->tag.body = b->id;
  b->tag.motion = motionOf(desc.type);
  // The body starts with zero mass and gets its real mass from applyMassProperties below. That has
  // to happen before syncBodyMembership, because addRigidBody sorts bodies into static and moving
  // as they enter.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b->compound.get());
  info.m_startWorldTransform = bt(b->desc.pose);
  b->rb = std::make_unique<btRigidBody>(info);
  b->rb->setUserPointer(&b->tag);
  b->rb->setCollisionFlags(Impl::flagsFor(b->tag.motion, false));
  b->rb->setDamping(0, 0);
  b->rb->setSleepingThresholds(0, 0);
  b->previousPose = b->desc.pose;
  impl_->computeMassProperties(*b);
  impl_->applyMassProperties(*b);
  impl_->syncBodyMembership(*b);
  return BodyId{b->id};
}

void PhysicsWorld::destroyBody(BodyId id) {
  Impl::Body* b = impl_->body(id);
  if (!b) return;
  // The loop runs over a copy because destroyWheel erases from b->wheels.
  for (std::uint32_t w : std::vector<std::uint32_t>(b->wheels)) destroyWheel(WheelId{w});
  // Disabling first takes the body and its trigger objects out of the world, so Bullet holds none
  // of them when the colliders and then the body are freed.
  b->desc.enabled = false;
  impl_->syncBodyMembership(*b);
  for (std::uint32_t c : b->colliders) impl_->colliders.remove(c);
  impl_->bodies.remove(raw(id));
}

bool PhysicsWorld::isValid(BodyId id) const {
  return impl_->body(id) != nullptr;
}

void PhysicsWorld::setBodyEnabled(BodyId id, bool enabled) {
  if (Impl::Body* b = impl_->body(id)) {
    b->desc.enabled = enabled;
    impl_->syncBodyMembership(*b);
  }
}

bool PhysicsWorld::isBodyEnabled(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b && b->desc.enabled;
}

// ---- colliders ----

ColliderId PhysicsWorld::createCollider(const ColliderDesc& desc) {
  Impl::Body* b = impl_->body(desc.body);
  // A body id that no longer resolves is refused; otherwise the collider would silently become a
  // static piece of the world.
  if (desc.body != BodyId::None && !b) return ColliderId::None;
  bool isMesh = std::holds_alternative<MeshShape>(desc.shape);
  // Meshes are for the static track; Bullet's triangle meshes can't be simulated.
  if (isMesh && b) return ColliderId::None;
  // A shape Bullet cannot hold (no triangles, indices past the vertices, sizes that are not
  // numbers) is refused; one merely too big is clamped to what Bullet still handles.
  std::optional<ColliderDesc> sane = saneCollider(desc);
  if (!sane) return ColliderId::None;
  Impl::Collider* c = impl_->colliders.add(std::make_unique<Impl::Collider>());
  if (!c) return ColliderId::None;
  c->desc = std::move(*sane);
  c->desc.layer = static_cast<std::uint8_t>(std::min<int>(desc.layer, kLayerCount - 1));
  // The shape stores the collider's address and id, so it is built only once the collider is in
  // its final storage.
  impl_->buildShape(*c);
  c->tag.body = b ? b->id : 0;
  c->tag.layerBits = 1u << c->desc.layer;
  c->tag.motion = b ? b->tag.motion : kStatic;
  c->tag.trigger = desc.isTrigger;
  // Static pieces and triggers get their own collision object, and tag.collider lets colliderOf
  // name them directly. Solid colliders of a body become children of its compound and are found by
  // child index instead.
  if (!b || desc.isTrigger) {
    c->tag.collider = c->id;
    c->object = std::make_unique<btCollisionObject>();
    c->object->setCollisionShape(c->shape.get());
    c->object->setUserPointer(&c->tag);
    c->object->setCollisionFlags(Impl::flagsFor(c->tag.motion, desc.isTrigger));
    c->object->setFriction(c->desc.friction);
    c->object->setRestitution(c->desc.bounciness);
  }
  Impl::Collider& ref = *c;
  if (b) {
    // The id must be in the list before rebuildCompound, which walks that list to gather the
    // children.
    b->colliders.push_back(ref.id);
    if (!desc.isTrigger) impl_->rebuildCompound(*b);
  }
  impl_->syncObjectMembership(ref);
  return ColliderId{ref.id};
}

void PhysicsWorld::destroyCollider(ColliderId id) {
  Impl::Collider* c = impl_->collider(id);
  if (!c) return;
  // Switching the collider off takes it out of the world or the compound while its id still
  // resolves. report() drops an event whose collider can no longer be looked up, so contacts have
  // to be settled before the removal.
  setColliderEnabled(id, false);
  if (Impl::Body* b = impl_->body(c->desc.body)) std::erase(b->colliders, c->id);
  impl_->colliders.remove(raw(id));
}

bool PhysicsWorld::isValid(ColliderId id) const {
  return impl_->collider(id) != nullptr;
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
  Impl::Collider* c = impl_->collider(id);
  if (!c || c->desc.enabled == enabled) return;
  c->desc.enabled = enabled;
  if (c->object) {
    impl_->syncObjectMembership(*c);
    return;
  }
  // A collider without its own object always belongs to a body, as createCollider gives every
  // bodiless one an object, so this dereference holds.
  Impl::Body& b = *impl_->body(c->desc.body);
  if (!enabled) impl_->dropContactsOf([&](std::uint32_t other) { return other == c->id; });
  impl_->rebuildCompound(b);
}

bool PhysicsWorld::isColliderEnabled(ColliderId id) const {
  Impl::Collider* c = impl_->collider(id);
  return c && c->desc.enabled;
}

void PhysicsWorld::setColliderPose(ColliderId id, const Pose& p) {
  Impl::Collider* c = impl_->collider(id);
  if (!c) return;
  c->desc.pose = sanePose(p);
  if (c->object) {
    c->object->setWorldTransform(impl_->colliderWorld(*c));
    if (c->inWorld) {
      btBroadphaseProxy* proxy = c->object->getBroadphaseHandle();
      btVector3 oldMin = proxy->m_aabbMin, oldMax = proxy->m_aabbMax;
      impl_->world.updateSingleAabb(c->object.get());
      if (c->tag.motion == kStatic && !c->desc.isTrigger)
        impl_->forgetStaticsNear(oldMin, oldMax, proxy->m_aabbMin, proxy->m_aabbMax);
    }
  }
  if (!c->object || c->desc.isTrigger) {
    if (Impl::Body* b = impl_->body(c->desc.body); b && !c->desc.isTrigger)
      impl_->rebuildCompound(*b);
  }
}

// ---- wheels ----

WheelId PhysicsWorld::createWheel(const WheelDesc& desc) {
  Impl::Body* b = impl_->body(desc.body);
  if (!b || b->desc.type != BodyType::Dynamic) return WheelId::None;
  Impl::Wheel* w = impl_->wheels.add(std::make_unique<Impl::Wheel>());
  if (!w) return WheelId::None;
  w->desc = saneWheel(desc);
  // The suspension starts fully extended.
  w->extension = w->desc.suspensionDistance;
  b->wheels.push_back(w->id);
  return WheelId{w->id};
}

void PhysicsWorld::destroyWheel(WheelId id) {
  Impl::Wheel* w = impl_->wheel(id);
  if (!w) return;
  if (Impl::Body* b = impl_->body(w->desc.body)) std::erase(b->wheels, w->id);
  impl_->wheels.remove(raw(id));
}

bool PhysicsWorld::isValid(WheelId id) const {
  return impl_->wheel(id) != nullptr;
}

}  // namespace engine::physics
