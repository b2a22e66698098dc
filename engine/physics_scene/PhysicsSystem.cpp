/*
 * Runs the physics world in step with the scene and translates between physics ids and components.
 * Each fixed step rebuilds dirty colliders, pushes poses the game has changed, simulates, pulls
 * simulated poses back into the transforms and then delivers contact notices. Colliders are known
 * to the physics world by user ids, which stay resolvable for one round of notices after they are
 * retired. Raycasts flush dirty colliders first and turn the hit's id back into a component.
 */
#include "engine/physics_scene/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics_scene/Collider.h"
#include "engine/physics_scene/Collision.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/physics_scene/WheelCollider.h"

namespace engine {

namespace {
// The most recently constructed system still alive. Each system remembers the one before it and
// restores it on destruction, so nested systems must be destroyed in reverse order of creation.
PhysicsSystem* currentSystem = nullptr;

// Removes every occurrence and keeps the order of the rest; a value that is not in the list
// changes nothing.
template <class T>
void eraseValue(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

// Looked up when called rather than when the ray was cast, so it reflects the hierarchy at that
// moment.
Rigidbody* SceneRaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

PhysicsSystem::PhysicsSystem(World& world) : world_(world), previous_(currentSystem) {
  currentSystem = this;
  world_.addSystem(this);
}

PhysicsSystem::~PhysicsSystem() {
  world_.removeSystem(this);
  currentSystem = previous_;
}

PhysicsSystem* PhysicsSystem::current() {
  return currentSystem;
}

// Ids start at 1, because Collider uses 0 for not registered. A rebuilt collider gets a fresh id
// each time, so an old id waiting to be erased cannot take the new entry with it.
std::uint64_t PhysicsSystem::registerCollider(Collider* collider) {
  std::uint64_t id = ++nextUserId_;
  colliders_[id] = collider->weak_from_this();
  // Colliders of objects marked static never move, so they are not checked every step.
  if (!collider->attachedRigidbody() && !collider->gameObject().isStatic())
    movableBodilessColliders_.push_back(collider);
  return id;
}

// The collider leaves the movable list immediately, as that list holds raw pointers, while its
// entry in colliders_ lasts until fixedStep erases it. Unknown ids are ignored.
void PhysicsSystem::retireCollider(std::uint64_t userId) {
  auto it = colliders_.find(userId);
  if (it == colliders_.end()) return;
  if (auto c = it->second.lock())
    eraseValue(movableBodilessColliders_, static_cast<Collider*>(c.get()));
  // The world reports the contacts it ends (trigger exits) with the next step's notices, so
  // the id must still name the collider then.
  retired_.push_back(userId);
}

// Gives nullptr for an id that was erased and for a collider that is gone or marked destroyed, so
// callers must check the result.
Collider* PhysicsSystem::colliderOf(std::uint64_t userId) const {
  auto it = colliders_.find(userId);
  if (it == colliders_.end()) return nullptr;
  auto c = it->second.lock();
  return c && !c->isDestroyed() ? static_cast<Collider*>(c.get()) : nullptr;
}

// Holds a weak reference, so a collider may die before the flush. One marked twice is listed
// twice.
void PhysicsSystem::markDirty(Collider* collider) {
  dirty_.push_back(collider->weak_from_this());
}
void PhysicsSystem::addBody(Rigidbody* body) {
  bodies_.push_back(body);
}
void PhysicsSystem::removeBody(Rigidbody* body) {
  eraseValue(bodies_, body);
}

void PhysicsSystem::flush() {
  if (dirty_.empty()) return;
  // Works on a list of its own, so a collider marked dirty during a rebuild goes into dirty_ for
  // the next flush and does not disturb this loop.
  auto list = std::move(dirty_);
  dirty_.clear();
  for (auto& w : list) {
    auto c = w.lock();
    if (c && !c->isDestroyed()) static_cast<Collider*>(c.get())->rebuild();
  }
}

// Disabled bodies are passed over here; Rigidbody::onEnable pushes their pose when they come back.
void PhysicsSystem::pushMovedObjects() {
  for (Rigidbody* b : bodies_)
    if (b->isActiveAndEnabled()) b->pushMovedPose();
  for (Collider* c : movableBodilessColliders_) c->pushMovedPose();
}

void PhysicsSystem::pullBodies() {
  for (Rigidbody* b : bodies_) b->pullPose();
}

// The order matters: shapes must exist and poses be current before the step, and transforms must
// hold the results before any notice runs, so handlers see the scene as it is after the step.
void PhysicsSystem::fixedStep(float dt) {
  flush();
  pushMovedObjects();
  physics_.step(dt);
  pullBodies();
  std::vector<std::uint64_t> retiring;
  retiring.swap(retired_);  // ids retired while these notices run wait for the next step
  deliverEvents();
  // Erased only after delivery, since deliverEvents still needs these ids to find colliders that
  // were released or rebuilt before the step.
  for (std::uint64_t id : retiring) colliders_.erase(id);
}

namespace {

/// The objects that hear about a contact of this collider: its own object and, when
/// different, the one carrying its rigid body.
std::vector<GameObject*> listeners(Collider& c) {
  std::vector<GameObject*> out{&c.gameObject()};
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
    out.push_back(&rb->gameObject());
  return out;
}

// Works on a copy of the component list that shares ownership, so a notice may add or remove
// components without upsetting the loop.
void tellObject(World& world, GameObject& object, const std::function<void(Component&)>& notice) {
  std::vector<std::shared_ptr<Component>> comps = object.components();
  for (auto& c : comps) world.deliver(*c, notice);
}

}  // namespace

// Trigger enters are told first, then trigger exits, then collision begins. Each event reaches
// both sides, and each side is handed the other one.
void PhysicsSystem::deliverEvents() {
  physics::PhysicsEvents events = physics_.drainEvents();
  if (events.empty()) return;
  // Hold the colliders while their notices run: a notice may disable or destroy them.
  auto pair = [&](std::uint64_t a, std::uint64_t b) {
    return std::make_pair(
        colliderOf(a) ? colliderOf(a)->weak_from_this() : std::weak_ptr<Component>(),
        colliderOf(b) ? colliderOf(b)->weak_from_this() : std::weak_ptr<Component>());
  };
  auto triggerPass = [&](const std::vector<physics::TriggerEvent>& list, bool enter) {
    for (const auto& e : list) {
      auto [tw, ow] = pair(e.triggerUserId, e.otherUserId);
      auto trig = tw.lock();
      auto other = ow.lock();
      // An event is dropped for both sides when either collider can no longer be found. A disabled
      // collider still resolves, so its exit is delivered; a destroyed one does not.
      if (!trig || !other) continue;
      auto* t = static_cast<Collider*>(trig.get());
      auto* o = static_cast<Collider*>(other.get());
      for (GameObject* g : listeners(*t))
        tellObject(world_, *g,
                   [&](Component& c) { enter ? c.onTriggerEnter(*o) : c.onTriggerExit(*o); });
      for (GameObject* g : listeners(*o))
        tellObject(world_, *g,
                   [&](Component& c) { enter ? c.onTriggerEnter(*t) : c.onTriggerExit(*t); });
    }
  };
  triggerPass(events.triggerEnter, true);
  triggerPass(events.triggerExit, false);
  for (const auto& e : events.collisionBegin) {
    auto [aw, bw] = pair(e.userIdA, e.userIdB);
    auto sa = aw.lock();
    auto sb = bw.lock();
    if (!sa || !sb) continue;
    auto* a = static_cast<Collider*>(sa.get());
    auto* b = static_cast<Collider*>(sb.get());
    // As the receiver sees it: the other side's object is the one carrying its body, if any.
    auto objectOf = [](Collider* c) {
      Rigidbody* rb = c->attachedRigidbody();
      return rb ? &rb->gameObject() : &c->gameObject();
    };
    // The event's normal and relative velocity are given as A sees them, so both are negated for
    // B. If A moves at (3, 0, 0) towards a resting B, A is told (3, 0, 0) and B (-3, 0, 0).
    Collision toA{objectOf(b), b, b->attachedRigidbody(), e.point, e.normal, e.relativeVelocity};
    Collision toB{objectOf(a), a, a->attachedRigidbody(), e.point, -e.normal, -e.relativeVelocity};
    for (GameObject* g : listeners(*a))
      tellObject(world_, *g, [&](Component& c) { c.onCollisionEnter(toA); });
    for (GameObject* g : listeners(*b))
      tellObject(world_, *g, [&](Component& c) { c.onCollisionEnter(toB); });
  }
}

// The flush lets the ray meet colliders enabled or edited since the last step. Transforms that
// were merely moved are not pushed here; fixedStep does that.
std::optional<SceneRaycastHit> PhysicsSystem::raycast(Vector3 origin, Vector3 direction,
                                                      float maxDistance, std::uint32_t layerMask,
                                                      bool hitTriggers) {
  flush();
  auto hit = physics_.raycast(origin, direction, maxDistance, layerMask, hitTriggers);
  if (!hit) return std::nullopt;
  return SceneRaycastHit{hit->point, hit->normal, hit->distance, colliderOf(hit->userId)};
}

std::optional<SceneRaycastHit> Physics::raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, std::uint32_t layerMask) {
  PhysicsSystem* s = PhysicsSystem::current();
  if (!s) return std::nullopt;
  return s->raycast(origin, direction, maxDistance, layerMask);
}

bool PhysicsSystem::raycastMeetsAnything(Vector3 origin, Vector3 direction, float maxDistance,
                                         std::uint32_t layerMask) {
  flush();
  return physics_.rayMeetsAnything(origin, direction, maxDistance, layerMask);
}

// Without a physics system there is nothing to meet, so the answer is false.
bool Physics::raycastMeetsAnything(Vector3 origin, Vector3 direction, float maxDistance,
                                   std::uint32_t layerMask) {
  PhysicsSystem* s = PhysicsSystem::current();
  return s && s->raycastMeetsAnything(origin, direction, maxDistance, layerMask);
}

Vector3 Physics::gravity() {
  PhysicsSystem* s = PhysicsSystem::current();
  // Without a physics system, the gravity a new world starts with.
  return s ? s->physicsWorld().gravity() : physics::WorldSettings{}.gravity;
}

}  // namespace engine
