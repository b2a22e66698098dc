/*
 * Each call looks up its id through impl_->body or impl_->collider and works on the record found
 * there. An id that finds no record makes a setter do nothing and a getter return a fixed default.
 * The record holds the settings in desc beside the Bullet object, with bt() and ours() converting
 * between the engine's types and Bullet's. Setters that change mass, centre of mass or gravity
 * store the new value first and then pass the derived state on to Bullet, so the order inside them
 * matters. step() fills impl_->events, and drainEvents() empties it.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/WorldImpl.h"

// The world itself and the plain reads and writes of body and collider state. The other jobs
// live beside this file: PhysicsWorldShapes (shapes and mass), PhysicsWorldMembership (adding
// and removing), PhysicsWorldContacts, PhysicsWorldQueries, PhysicsWorldWheelCasts and
// PhysicsWorldStep (forces, the wheel step and the wheels' state).

namespace engine::physics {

namespace {
// Velocities, forces and the like from code: what is not a number, or beyond any sane size, is
// ignored rather than let into Bullet, where one NaN spreads to everything the body touches.
constexpr float kMaxMagnitude = 1.0e9f;
// One bad component rejects the whole vector. Infinity fails the comparison as well, while a
// component of exactly 1.0e9 still passes.
bool sane(Vector3 v) {
  return std::fabs(v.x) <= kMaxMagnitude && std::fabs(v.y) <= kMaxMagnitude &&
         std::fabs(v.z) <= kMaxMagnitude;  // false for NaN too
}
}  // namespace

PhysicsWorld::Impl::Impl(const WorldSettings& s) {
  // Each layer starts with all 32 bits set, so every pair may touch until setLayerCollision clears
  // a bit. The filter holds a pointer to this matrix, so later changes reach it without
  // registering it again.
  layerMatrix.fill(kAllLayers);
  filter.matrix = &layerMatrix;
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(bt(s.gravity));
  world.getSolverInfo().m_numIterations = s.solverIterations;
  // Only moving objects refresh their bounds; the ~300 static track pieces never do.
  world.setForceUpdateAllAabbs(false);
  // This callback is a global of Bullet, shared by all worlds in the process, and Bullet calls it
  // only for objects flagged for custom material handling.
  gContactAddedCallback = &Impl::combineMaterials;
  // Polyhedral shapes (body boxes) against triangles by face clipping, see buildShape.
  world.getDispatchInfo().m_enableSatConvex = true;
  registerExactContacts();
}

PhysicsWorld::Impl::~Impl() {
  // Bullet's world keeps bare pointers to these objects, so whatever is still in it is taken out
  // before the members that own the objects are destroyed.
  for (auto& c : colliders)
    if (c && c->inWorld) leave(*c);
  for (auto& b : bodies)
    if (b && b->inWorld) world.removeRigidBody(b->rb.get());
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const WorldSettings& settings)
    : impl_(std::make_unique<Impl>(settings)) {}
// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
  impl_->step(dt);
}

// The swap leaves an empty set behind, so each event is handed out once and a second call without
// a step or change in between returns nothing.
PhysicsEvents PhysicsWorld::drainEvents() {
  PhysicsEvents out;
  std::swap(out, impl_->events);
  return out;
}

Vector3 PhysicsWorld::gravity() const {
  return ours(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(Vector3 g) {
  if (!sane(g)) return;
  impl_->world.setGravity(bt(g));
  // Bullet keeps a gravity for each body, and setting the world's can overwrite it. The bodies'
  // own useGravity choice is therefore applied again afterwards, also for bodies that are out of
  // the world just now.
  for (auto& b : impl_->bodies)
    if (b && b->desc.type == BodyType::Dynamic) impl_->applyGravitySetting(*b);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  // Layers outside 0..31 are ignored: they would index past the matrix and shift by an invalid
  // amount.
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
  // Both directions are written so that the matrix stays symmetric. Turning off layers 3 and 5
  // clears bit 5 (mask 32) in row 3 and bit 3 (mask 8) in row 5.
  auto set = [&](int x, int y) {
    if (collide)
      impl_->layerMatrix[x] |= 1u << y;
    else
      impl_->layerMatrix[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
  return (impl_->layerMatrix[a] >> b) & 1u;
}

// An unknown id also reads as Static, so use isValid to tell the two apart.
BodyType PhysicsWorld::bodyType(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? b->desc.type : BodyType::Static;
}

Pose PhysicsWorld::pose(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? Impl::rootPose(*b) : Pose{};
}

void PhysicsWorld::setPose(BodyId id, const Pose& unchecked, bool resetVelocity) {
  Impl::Body* b = impl_->body(id);
  if (!b) return;
  Pose p = sanePose(unchecked);
  // Bullet places a body by its centre of mass, so the root pose is shifted by the local offset.
  // An unrotated root at (0, 1, 0) with com (0, -0.2, 0) puts Bullet's transform at (0, 0.8, 0).
  btTransform com = bt(p) * translation(b->com);
  b->rb->setWorldTransform(com);
  // Bullet measures a kinematic body's velocity from this transform to the current one, so moving
  // both makes the jump a teleport without speed. Setting previousPose likewise keeps
  // interpolatedPose from drawing a sweep between the old and new places.
  b->rb->setInterpolationWorldTransform(com);
  b->previousPose = p;
  if (resetVelocity) {
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
  }
  // Colliders in the world with an object of their own must follow at once, or queries before the
  // next step would meet them at the old place. Bounds are refreshed by hand because the world
  // does not update those of inactive objects.
  for (std::uint32_t c : b->colliders) {
    Impl::Collider& col = *impl_->colliderByRaw(c);
    if (col.inWorld) {
      col.object->setWorldTransform(impl_->colliderWorld(col));
      impl_->world.updateSingleAabb(col.object.get());
    }
  }
  if (b->inWorld) impl_->world.updateSingleAabb(b->rb.get());
}

// Changes one half of the current pose and leaves the rest to setPose. With an unknown id, pose()
// gives a default and setPose then ignores it.
void PhysicsWorld::setPosition(BodyId id, Vector3 position, bool resetVelocity) {
  Pose p = pose(id);
  p.position = position;
  setPose(id, p, resetVelocity);
}

void PhysicsWorld::setRotation(BodyId id, Quaternion rotation, bool resetVelocity) {
  Pose p = pose(id);
  p.rotation = rotation;
  setPose(id, p, resetVelocity);
}

// The interpolation transform stays at the old pose, unlike in setPose, and the distance between
// the two becomes the velocity: a target 0.1 m away with a step of 0.02 s gives 5 m/s. Bodies of
// another type are teleported and keep their velocity.
void PhysicsWorld::moveKinematic(BodyId id, const Pose& unchecked) {
  Impl::Body* b = impl_->body(id);
  if (!b) return;
  Pose target = sanePose(unchecked);
  if (b->desc.type != BodyType::Kinematic) {
    setPose(id, target);
    return;
  }
  // Only the target is set: Bullet derives the velocity from the last pose when it steps.
  b->rb->setWorldTransform(bt(target) * translation(b->com));
  if (b->inWorld) impl_->world.updateSingleAabb(b->rb.get());
}

Pose PhysicsWorld::interpolatedPose(BodyId id, float alpha) const {
  Impl::Body* b = impl_->body(id);
  if (!b) return {};
  Pose now = Impl::rootPose(*b);
  if (b->desc.interpolation != Interpolation::Interpolate) return now;
  return {Vector3::lerp(b->previousPose.position, now.position, alpha),
          Quaternion::slerp(b->previousPose.rotation, now.rotation, alpha)};
}

void PhysicsWorld::setInterpolation(BodyId id, Interpolation mode) {
  if (Impl::Body* b = impl_->body(id)) {
    b->desc.interpolation = mode;
    // Starts the blend from the present pose, so that the first frames after switching do not use
    // an outdated one.
    b->previousPose = Impl::rootPose(*b);
  }
}

Interpolation PhysicsWorld::interpolation(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? b->desc.interpolation : Interpolation::None;
}

Vector3 PhysicsWorld::velocity(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? ours(b->rb->getLinearVelocity()) : Vector3{};
}

// Static and kinematic bodies ignore this; a kinematic body gets its velocity from moveKinematic.
void PhysicsWorld::setVelocity(BodyId id, Vector3 v) {
  Impl::Body* b = impl_->body(id);
  if (b && b->desc.type == BodyType::Dynamic && sane(v)) b->rb->setLinearVelocity(bt(v));
}

Vector3 PhysicsWorld::angularVelocity(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? ours(b->rb->getAngularVelocity()) : Vector3{};
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vector3 w) {
  Impl::Body* b = impl_->body(id);
  if (b && b->desc.type == BodyType::Dynamic && sane(w)) b->rb->setAngularVelocity(bt(w));
}

Vector3 PhysicsWorld::pointVelocity(BodyId id, Vector3 worldPoint) const {
  Impl::Body* b = impl_->body(id);
  if (!b) return {};
  return ours(impl_->velocityAt(id, bt(worldPoint)));
}

float PhysicsWorld::mass(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? b->desc.mass : 0.0f;
}

void PhysicsWorld::setMass(BodyId id, float m) {
  Impl::Body* b = impl_->body(id);
  if (!b) return;
  // The old mass is read before it is overwritten because it serves as the fallback and as the
  // base of the inertia ratio. Going from 100 to 150 kg turns a set inertia of (2, 3, 4) into (3,
  // 4.5, 6).
  float old = b->desc.mass;
  b->desc.mass = limits::clampOr(m, limits::kMinMass, limits::kMaxMass, old);
  // A set inertia scales with the mass, as it would for the same shape made heavier.
  if (b->inertiaSet) b->inertia *= b->desc.mass / old;
  impl_->computeMassProperties(*b);
  impl_->applyMassProperties(*b);
}

float PhysicsWorld::drag(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? b->desc.drag : 0.0f;
}
// Only stored here and not passed to Bullet's own damping, so a change shows from the next step.
void PhysicsWorld::setDrag(BodyId id, float d) {
  if (Impl::Body* b = impl_->body(id)) b->desc.drag = limits::clampOr(d, 0, limits::kMaxDrag, 0);
}
float PhysicsWorld::angularDrag(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? b->desc.angularDrag : 0.0f;
}
void PhysicsWorld::setAngularDrag(BodyId id, float d) {
  if (Impl::Body* b = impl_->body(id))
    b->desc.angularDrag = limits::clampOr(d, 0, limits::kMaxDrag, 0);
}
bool PhysicsWorld::useGravity(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b && b->desc.useGravity;
}
void PhysicsWorld::setUseGravity(BodyId id, bool use) {
  if (Impl::Body* b = impl_->body(id)) {
    b->desc.useGravity = use;
    if (b->desc.type == BodyType::Dynamic) impl_->applyGravitySetting(*b);
  }
}

Vector3 PhysicsWorld::centerOfMass(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? ours(b->com) : Vector3{};
}

void PhysicsWorld::setCenterOfMass(BodyId id, Vector3 localOffset) {
  Impl::Body* b = impl_->body(id);
  if (!b || !sane(localOffset)) return;
  b->comSet = true;
  impl_->moveCenterOfMass(
      *b, bt(limits::clampOr(localOffset, -limits::kMaxLength, limits::kMaxLength, {})));
  // Computed moments are taken about the centre of mass and go stale when it moves. With a set
  // inertia this work is skipped, which keeps frequent shifts cheap.
  if (!b->inertiaSet) {
    impl_->computeMassProperties(*b);
    impl_->applyMassProperties(*b);
  }
}

void PhysicsWorld::resetCenterOfMass(BodyId id) {
  Impl::Body* b = impl_->body(id);
  if (!b) return;
  b->comSet = false;
  // computeMassProperties overwrites com, so the result is saved and the old offset put back.
  // moveCenterOfMass then sees the real change from old to new and can keep the root where it is.
  btVector3 before = b->com;
  impl_->computeMassProperties(*b);
  btVector3 automatic = b->com;
  b->com = before;
  impl_->moveCenterOfMass(*b, automatic);
  impl_->applyMassProperties(*b);
}

Vector3 PhysicsWorld::worldCenterOfMass(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? ours(b->rb->getCenterOfMassPosition()) : Vector3{};
}

Vector3 PhysicsWorld::inertiaTensor(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? ours(b->inertia) : Vector3{};
}

void PhysicsWorld::setInertiaTensor(BodyId id, Vector3 moments) {
  Impl::Body* b = impl_->body(id);
  if (!b || !sane(moments)) return;
  b->inertiaSet = true;
  b->inertia = bt(limits::clampOr(moments, limits::kMinInertia, limits::kMaxInertia, {1, 1, 1}));
  impl_->applyMassProperties(*b);
}

void PhysicsWorld::resetInertiaTensor(BodyId id) {
  Impl::Body* b = impl_->body(id);
  if (!b) return;
  // Cleared before the computation so that the moments come from the colliders again.
  b->inertiaSet = false;
  impl_->computeMassProperties(*b);
  impl_->applyMassProperties(*b);
}

void PhysicsWorld::setLinearFactor(BodyId id, Vector3 factor) {
  if (Impl::Body* b = impl_->body(id))
    b->rb->setLinearFactor(bt(limits::clampOr(factor, 0, 1, {1, 1, 1})));
}

void PhysicsWorld::setAngularFactor(BodyId id, Vector3 factor) {
  if (Impl::Body* b = impl_->body(id))
    b->rb->setAngularFactor(bt(limits::clampOr(factor, 0, 1, {1, 1, 1})));
}

Vector3 PhysicsWorld::angularFactor(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? ours(b->rb->getAngularFactor()) : Vector3::one();
}

void PhysicsWorld::addForce(BodyId id, Vector3 f, ForceMode mode) {
  Impl::Body* b = impl_->body(id);
  if (!b || b->desc.type != BodyType::Dynamic || !sane(f)) return;
  btRigidBody& rb = *b->rb;
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(bt(f));
      break;
    case ForceMode::Acceleration:
      // Summed up in the body's record rather than given to Bullet as a force, so several calls
      // before a step add together.
      b->pendingAcceleration += bt(f);
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(bt(f));
      break;
    case ForceMode::VelocityChange:
      // Writing the velocity directly bypasses the frozen axes, which Bullet's impulse call
      // respects by itself. With a linear factor of (1, 0, 1), a change of (2, 3, 0) adds only (2,
      // 0, 0).
      rb.setLinearVelocity(rb.getLinearVelocity() + bt(f) * rb.getLinearFactor());
      break;
  }
}

void PhysicsWorld::addTorque(BodyId id, Vector3 t, ForceMode mode) {
  Impl::Body* b = impl_->body(id);
  if (!b || b->desc.type != BodyType::Dynamic || !sane(t)) return;
  btRigidBody& rb = *b->rb;
  switch (mode) {
    case ForceMode::Force:
      rb.applyTorque(bt(t));
      break;
    case ForceMode::Acceleration:
      b->pendingAngularAcceleration += bt(t);
      break;
    case ForceMode::Impulse:
      rb.applyTorqueImpulse(bt(t));
      break;
    case ForceMode::VelocityChange:
      rb.setAngularVelocity(rb.getAngularVelocity() + bt(t) * rb.getAngularFactor());
      break;
  }
}

void PhysicsWorld::addForceAtPosition(BodyId id, Vector3 f, Vector3 worldPoint, ForceMode mode) {
  Impl::Body* b = impl_->body(id);
  if (!b || b->desc.type != BodyType::Dynamic || !sane(f) || !sane(worldPoint)) return;
  btRigidBody& rb = *b->rb;
  // Bullet expects the lever arm from the centre of mass, in world axes, not from the body root.
  btVector3 rel = bt(worldPoint) - rb.getCenterOfMassPosition();
  btVector3 force = bt(f);
  // Multiplying by the mass reduces four modes to two: at 200 kg, an acceleration of 3 becomes a
  // force of 600 and a velocity change of 3 an impulse of 600.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) force *= b->desc.mass;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    rb.applyForce(force, rel);
  } else {
    rb.applyImpulse(force, rel);
  }
}

// None is the answer both for a static collider and for an unknown id.
BodyId PhysicsWorld::colliderBody(ColliderId id) const {
  Impl::Collider* c = impl_->collider(id);
  return c ? c->desc.body : BodyId::None;
}

std::uint64_t PhysicsWorld::colliderUserId(ColliderId id) const {
  Impl::Collider* c = impl_->collider(id);
  return c ? c->desc.userId : 0;
}

std::uint8_t PhysicsWorld::colliderLayer(ColliderId id) const {
  Impl::Collider* c = impl_->collider(id);
  return c ? c->desc.layer : 0;
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
  Impl::Collider* c = impl_->collider(id);
  return c && c->desc.isTrigger;
}

int PhysicsWorld::bodyCount() const {
  return impl_->bodies.liveCount();
}

int PhysicsWorld::colliderCount() const {
  return impl_->colliders.liveCount();
}

WorldStats PhysicsWorld::stats() const {
  WorldStats s;
  s.bodySlots = impl_->bodies.slotCount();
  s.colliderSlots = impl_->colliders.slotCount();
  s.wheelSlots = impl_->wheels.slotCount();
  s.bulletObjects = impl_->world.getNumCollisionObjects();
  // The broadphase keeps two trees, one for recently moved bounds and one for settled ones, and a
  // proxy sits in one of them at a time, so the sum counts each once.
  s.broadphaseProxies = impl_->broadphase.m_sets[0].m_leaves + impl_->broadphase.m_sets[1].m_leaves;
  s.overlappingPairs = impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
  s.manifolds = impl_->dispatcher.getNumManifolds();
  s.contacts = static_cast<int>(impl_->previousContacts.size());
  return s;
}

}  // namespace engine::physics
