/*
 * Links a Rigidbody component to a body in the physics world. awake creates the body disabled and
 * claims the colliders and wheels below it, onEnable and onDisable switch it, and onDestroy
 * removes it and hands its colliders on. Setters store the value and forward it when a body
 * exists, so they also work before awake. Transform versions tell a pose changed by the game,
 * which is pushed to the body, from one written back by the simulation.
 */
#include "engine/physics_scene/Rigidbody.h"

#include "engine/physics/PhysicsLimits.h"
#include "engine/physics_scene/Collider.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/WheelCollider.h"

namespace engine {

namespace limits = physics::limits;

// Starts at the given object itself and climbs towards the root, so the nearest body wins. Bodies
// marked destroyed are passed over, which lets colliders find one further up.
Rigidbody* Rigidbody::owning(const Transform& at) {
  for (const Transform* t = &at; t; t = t->parent())
    if (auto* rb = t->gameObject().getComponent<Rigidbody>(); rb && !rb->isDestroyed()) return rb;
  return nullptr;
}

// Gives nullptr unless there is both a system and a body, so this single check guards the
// forwarding in the methods below.
physics::PhysicsWorld* Rigidbody::world() const {
  PhysicsSystem* s = PhysicsSystem::current();
  return s && body_ != physics::BodyId::None ? &s->physicsWorld() : nullptr;
}

void Rigidbody::awake() {
  PhysicsSystem* s = PhysicsSystem::current();
  if (!s) return;
  physics::BodyDesc d;
  d.type = kinematic_ ? physics::BodyType::Kinematic : physics::BodyType::Dynamic;
  d.pose = {transform().position(), transform().rotation()};
  d.mass = mass_;
  d.drag = drag_;
  d.angularDrag = angularDrag_;
  d.useGravity = useGravity_;
  d.interpolation =
      interpolation_ ? physics::Interpolation::Interpolate : physics::Interpolation::None;
  // The body takes no part in the simulation until onEnable switches it on, so an object that
  // wakes disabled stays out.
  d.enabled = false;
  body_ = s->physicsWorld().createBody(d);
  // Must follow createBody, because applyConstraints reaches the world only once body_ is set.
  applyConstraints();
  s->addBody(this);
  syncedVersion_ = transform().version();
  // Colliders and wheels already on the object or below (but not under a nearer body) now
  // belong to this body.
  for (Collider* c : gameObject().getComponentsInChildren<Collider>(true))
    if (c->attachedRigidbody() == this) s->markDirty(c);
  // Wheels are rebuilt right away rather than marked, which is possible because body_ already
  // exists here.
  for (WheelCollider* w : gameObject().getComponentsInChildren<WheelCollider>(true))
    if (owning(w->transform()) == this && w->isActiveAndEnabled()) w->rebuild();
}

void Rigidbody::onEnable() {
  if (auto* w = world()) {
    // The system does not push poses for disabled bodies, so a transform moved meanwhile is caught
    // up before the body starts to take part.
    pushMovedPose();
    w->setBodyEnabled(body_, true);
  }
}

void Rigidbody::onDisable() {
  if (auto* w = world()) w->setBodyEnabled(body_, false);
}

// Gathers the colliders and releases the wheels while body_ is still set, then clears it before
// destroying the body, so that world() gives nullptr from then on. Without a system or a body
// there is nothing to undo.
void Rigidbody::onDestroy() {
  PhysicsSystem* s = PhysicsSystem::current();
  if (!s || body_ == physics::BodyId::None) return;
  s->removeBody(this);
  std::vector<Collider*> owned;
  for (Collider* c : gameObject().getComponentsInChildren<Collider>(true))
    if (c->attachedRigidbody() == this) owned.push_back(c);
  for (WheelCollider* w : gameObject().getComponentsInChildren<WheelCollider>(true))
    if (owning(w->transform()) == this) w->release();
  physics::BodyId gone = body_;
  body_ = physics::BodyId::None;
  s->physicsWorld().destroyBody(gone);
  // They fall to a body further up, or become static.
  for (Collider* c : owned) s->markDirty(c);
}

void Rigidbody::pullPose() {
  auto* w = world();
  // A kinematic body is led by its transform, so reading its pose back would reverse the direction
  // of control.
  if (!w || kinematic_ || !isActiveAndEnabled()) return;
  physics::Pose p = w->pose(body_);
  transform().setPosition(p.position);
  transform().setRotation(p.rotation);
  // Records the version after both writes; otherwise the next pushMovedPose would take the
  // simulation's own result for a move by the game and send it back.
  syncedVersion_ = transform().version();
}

// Called before each step and on enabling; does nothing when the transform is unchanged since the
// last sync. A kinematic body is moved through moveKinematic, while a dynamic one is placed
// directly, with false in the place where teleport passes resetVelocity, so it keeps its velocity.
void Rigidbody::pushMovedPose() {
  auto* w = world();
  if (!w) return;
  unsigned long long v = transform().version();
  if (v == syncedVersion_) return;
  physics::Pose p{transform().position(), transform().rotation()};
  if (kinematic_)
    w->moveKinematic(body_, p);
  else
    w->setPose(body_, p, false);
  syncedVersion_ = v;
}

// Places the body directly even when it is kinematic, instead of going through moveKinematic.
// Recording the version afterwards keeps the next step from pushing the same pose again.
void Rigidbody::teleport(Vector3 position, Quaternion rotation, bool resetVelocity) {
  transform().setPosition(position);
  transform().setRotation(rotation);
  if (auto* w = world()) {
    w->setPose(body_, {position, rotation}, resetVelocity);
    syncedVersion_ = transform().version();
  }
}

void Rigidbody::setMass(float kg) {
  // A body lighter than its wheels' springs can carry is flung off them: refused.
  limits::require(kg, limits::kMinMass, limits::kMaxMass, "mass");
  // Stored even without a body: awake copies the value into the descriptor when it creates one.
  mass_ = kg;
  if (auto* w = world()) w->setMass(body_, mass_);
}
void Rigidbody::setDrag(float d) {
  limits::require(d, 0, limits::kMaxDrag, "drag");
  drag_ = d;
  if (auto* w = world()) w->setDrag(body_, drag_);
}
void Rigidbody::setAngularDrag(float d) {
  limits::require(d, 0, limits::kMaxDrag, "angularDrag");
  angularDrag_ = d;
  if (auto* w = world()) w->setAngularDrag(body_, angularDrag_);
}
void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  if (auto* w = world()) w->setUseGravity(body_, on);
}
void Rigidbody::setIsKinematic(bool on) {
  // Setting the same value again must not cost a new body, since the code below replaces it and
  // queues its colliders for rebuilding.
  if (on == kinematic_) return;
  kinematic_ = on;
  PhysicsSystem* s = PhysicsSystem::current();
  if (!s || body_ == physics::BodyId::None) return;
  // The body type is fixed at creation: rebuild it with the same colliders.
  bool running = isActiveAndEnabled();
  // onDestroy and awake are called directly as a teardown and a fresh start, so the component
  // itself lives on. body_ changes in between, so an id copied earlier no longer names this body.
  // awake leaves the new body disabled, hence the onEnable for one that was running.
  onDestroy();
  awake();
  if (running) onEnable();
}
void Rigidbody::setInterpolation(int mode) {
  if (mode != 0 && mode != 1)
    throw SceneDataError("interpolation must be 0 or 1, not " + std::to_string(mode));
  interpolation_ = mode;
  if (auto* w = world())
    w->setInterpolation(body_,
                        mode ? physics::Interpolation::Interpolate : physics::Interpolation::None);
}
void Rigidbody::setConstraints(int bits) {
  constexpr int kAll = kFreezePositionX | kFreezePositionY | kFreezePositionZ | kFreezeRotationX |
                       kFreezeRotationY | kFreezeRotationZ;
  // Refuses any bit outside the six flags. With the values listed in the property table they add
  // up to 126, so 80 (16 + 64) passes, while 1 and 128 throw.
  if ((bits & ~kAll) != 0)
    throw SceneDataError("constraints must be freeze bits (2..64), not " + std::to_string(bits));
  constraints_ = bits;
  applyConstraints();
}
void Rigidbody::applyConstraints() {
  auto* w = world();
  if (!w) return;
  // Turns a freeze bit into a multiplier for its axis, 0 when frozen and 1 when free. Constraints
  // of 80 (16 + 64) give a linear factor of (1, 1, 1) and an angular factor of (0, 1, 0), leaving
  // only rotation about Y.
  auto f = [&](int bit) { return (constraints_ & bit) ? 0.0f : 1.0f; };
  w->setLinearFactor(body_, {f(kFreezePositionX), f(kFreezePositionY), f(kFreezePositionZ)});
  w->setAngularFactor(body_, {f(kFreezeRotationX), f(kFreezeRotationY), f(kFreezeRotationZ)});
}

// Asks the body when there is one, so the result can differ from the stored center_, which serves
// only as the fallback.
Vector3 Rigidbody::centerOfMass() const {
  if (auto* w = world()) return w->centerOfMass(body_);
  return center_;
}
void Rigidbody::setCenterOfMass(Vector3 local) {
  limits::require(local, -limits::kMaxLength, limits::kMaxLength, "centerOfMass");
  center_ = local;
  customCenter_ = true;
  if (auto* w = world()) w->setCenterOfMass(body_, local);
}
void Rigidbody::resetCenterOfMass() {
  customCenter_ = false;
  if (auto* w = world()) w->resetCenterOfMass(body_);
}
Vector3 Rigidbody::worldCenterOfMass() const {
  if (auto* w = world()) return w->worldCenterOfMass(body_);
  return transform().transformPoint(center_);
}
Vector3 Rigidbody::inertiaTensor() const {
  if (auto* w = world()) return w->inertiaTensor(body_);
  return inertia_;
}
void Rigidbody::setInertiaTensor(Vector3 moments) {
  limits::require(moments, limits::kMinInertia, limits::kMaxInertia, "inertiaTensor");
  inertia_ = moments;
  customInertia_ = true;
  if (auto* w = world()) w->setInertiaTensor(body_, moments);
}

// Velocities live only in the physics body: without one this reads as zero, and setVelocity has no
// effect.
Vector3 Rigidbody::velocity() const {
  auto* w = world();
  return w ? w->velocity(body_) : Vector3{};
}
void Rigidbody::setVelocity(Vector3 v) {
  if (auto* w = world()) w->setVelocity(body_, v);
}
Vector3 Rigidbody::angularVelocity() const {
  auto* w = world();
  return w ? w->angularVelocity(body_) : Vector3{};
}
void Rigidbody::setAngularVelocity(Vector3 v) {
  if (auto* w = world()) w->setAngularVelocity(body_, v);
}
Vector3 Rigidbody::getPointVelocity(Vector3 p) const {
  auto* w = world();
  return w ? w->pointVelocity(body_, p) : Vector3{};
}
// Reads the body rather than the transform, so a transform moved by the game shows here only after
// its pose is pushed.
Vector3 Rigidbody::position() const {
  auto* w = world();
  return w ? w->pose(body_).position : transform().position();
}
Quaternion Rigidbody::rotation() const {
  auto* w = world();
  return w ? w->pose(body_).rotation : transform().rotation();
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
  if (auto* w = world()) w->addForce(body_, force, mode);
}
// Turns the local force into world space with the body's current rotation, then takes the same
// path as addForce. Without a body the force is dropped.
void Rigidbody::addRelativeForce(Vector3 localForce, ForceMode mode) {
  addForce(rotation() * localForce, mode);
}
void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
  if (auto* w = world()) w->addTorque(body_, torque, mode);
}
void Rigidbody::addRelativeTorque(Vector3 localTorque, ForceMode mode) {
  addTorque(rotation() * localTorque, mode);
}
void Rigidbody::addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  if (auto* w = world()) w->addForceAtPosition(body_, force, worldPoint, mode);
}

// Loading a scene runs these setters, so a value out of range is refused there just as it is in
// game code.
SKYWAY_COMPONENT(Rigidbody, Component) {
  t.property("mass", &Rigidbody::mass, &Rigidbody::setMass, "mass, kg");
  t.property("drag", &Rigidbody::drag, &Rigidbody::setDrag, "linear damping per second");
  t.property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag,
             "angular damping per second");
  t.property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity, "falls");
  t.property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic,
             "moved by the game, not simulated");
  t.property("interpolation", &Rigidbody::interpolation, &Rigidbody::setInterpolation,
             "0 none, 1 interpolate");
  t.property("constraints", &Rigidbody::constraints, &Rigidbody::setConstraints,
             "freeze bits: 2/4/8 position x/y/z, 16/32/64 rotation x/y/z");
  t.property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::setCenterOfMass,
             "centre of mass in the object's own frame, m");
}

}  // namespace engine
