/*
 * Gives scene objects their collision shapes by keeping one collider in the physics world for each
 * enabled component. Setters and enabling only mark the component dirty with the current
 * PhysicsSystem; rebuild() does the work, dropping the old collider and making a new one from the
 * transform, the subclass's shape() and the material values. A collider whose Rigidbody has a body
 * is posed relative to that body, while one without is placed in the world and follows its
 * transform through pushMovedPose(). Disabling and destroying both go through release(), which
 * gives up the two ids held here.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
Vector3 absolute(Vector3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float largest(Vector3 v) {
  return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}
}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
  return Rigidbody::owning(transform());
}

void Collider::setIsTrigger(bool on) {
  trigger_ = on;
  changed();
}
void Collider::setCenter(Vector3 c) {
  center_ = c;
  changed();
}

// Edits made while inactive need no mark, because onEnable() marks the component dirty and the
// rebuild reads the values as they are then.
void Collider::changed() {
  if (!isActiveAndEnabled()) return;
  if (PhysicsSystem* s = PhysicsSystem::current()) s->markDirty(this);
}

void Collider::onEnable() {
  if (PhysicsSystem* s = PhysicsSystem::current()) s->markDirty(this);
}

void Collider::onDisable() {
  release();
}
void Collider::onDestroy() {
  release();
}

// The two ids are handled separately because a failed rebuild leaves userId_ registered with no
// collider behind it. Both end at zero, so a second call does nothing.
void Collider::release() {
  PhysicsSystem* s = PhysicsSystem::current();
  if (!s) return;
  if (id_ != physics::ColliderId::None) s->physicsWorld().destroyCollider(id_);
  id_ = physics::ColliderId::None;
  if (userId_) s->retireCollider(userId_);
  userId_ = 0;
}

void Collider::rebuild() {
  PhysicsSystem* s = PhysicsSystem::current();
  if (!s) return;
  // Released before the active check, so rebuilding an inactive component leaves it with no
  // collider.
  release();
  if (!isActiveAndEnabled()) return;
  userId_ = s->registerCollider(this);
  physics::ColliderDesc d;
  Rigidbody* rb = attachedRigidbody();
  Vector3 scale = absolute(transform().lossyScale());
  try {
    // shape() may throw, as MeshCollider does on a bad index; the error is logged and id_ stays
    // None, which also keeps pushMovedPose() away.
    d.shape = shape(scale);
  } catch (const std::exception& e) {
    Log::error(type().name() + " on '" + name() + "' cannot be built: " + e.what());
    return;
  }
  Vector3 scaledCenter = Vector3::scale(center_, scale);
  if (rb && rb->bodyId() != physics::BodyId::None) {
    Transform& root = rb->transform();
    Vector3 world = transform().position() + transform().rotation() * scaledCenter;
    d.body = rb->bodyId();
    // The conjugate undoes the root's rotation. With an unrotated root at (10, 0, 0) and the
    // centre at (10, 1, 2) in the world, the local position is (0, 1, 2).
    d.pose.position = root.rotation().conjugate() * (world - root.position());
    d.pose.rotation = root.rotation().conjugate() * transform().rotation();
    staticPose_ = false;
  } else {
    d.pose.position = transform().position() + transform().rotation() * scaledCenter;
    d.pose.rotation = transform().rotation();
    // Also taken when there is a Rigidbody that has no body yet.
    staticPose_ = true;
  }
  d.userId = userId_;
  // Keeps the layer within 0..31: 33 becomes 1.
  d.layer = static_cast<std::uint8_t>(gameObject().layer() & 31);
  d.isTrigger = trigger_;
  d.friction = friction;
  d.bounciness = bounciness;
  try {
    id_ = s->physicsWorld().createCollider(d);
  } catch (const std::exception& e) {
    Log::error(type().name() + " on '" + name() + "' cannot be built: " + e.what());
    id_ = physics::ColliderId::None;
  }
  syncedVersion_ = transform().version();
}

// Colliders on a body are skipped, since their pose is relative to it. For the rest, the
// transform's version tells whether anything moved since the last sync.
void Collider::pushMovedPose() {
  if (!staticPose_ || id_ == physics::ColliderId::None) return;
  unsigned long long v = transform().version();
  if (v == syncedVersion_) return;
  syncedVersion_ = v;
  PhysicsSystem* s = PhysicsSystem::current();
  if (!s) return;
  Vector3 scale = absolute(transform().lossyScale());
  s->physicsWorld().setColliderPose(
      id_, {transform().position() + transform().rotation() * Vector3::scale(center_, scale),
            transform().rotation()});
}

SKYWAY_ABSTRACT_COMPONENT(Collider, Component) {
  t.property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger, "reports, does not push");
  t.property("center", &Collider::center, &Collider::setCenter,
             "shape centre in the object's frame, m");
  t.field("friction", &Collider::friction, "surface friction coefficient");
  t.field("bounciness", &Collider::bounciness, "bounciness, 0..1");
}

void BoxCollider::setSize(Vector3 s) {
  size_ = absolute(s);
  changed();
}
physics::Shape BoxCollider::shape(Vector3 scale) const {
  // The shape's own centre stays zero because rebuild() already puts center_ into the pose;
  // setting it here too would shift the box twice.
  return physics::BoxShape{{}, Vector3::scale(size_, scale)};
}
SKYWAY_COMPONENT(BoxCollider, Collider) {
  t.property("size", &BoxCollider::size, &BoxCollider::setSize, "edge lengths, m");
}

void SphereCollider::setRadius(float r) {
  radius_ = std::fabs(r);
  changed();
}
physics::Shape SphereCollider::shape(Vector3 scale) const {
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
  return physics::SphereShape{{}, radius_ * largest(scale)};
}
SKYWAY_COMPONENT(SphereCollider, Collider) {
  t.property("radius", &SphereCollider::radius, &SphereCollider::setRadius, "radius, m");
}

void CapsuleCollider::setRadius(float r) {
  radius_ = std::fabs(r);
  changed();
}
void CapsuleCollider::setHeight(float h) {
  height_ = std::fabs(h);
  changed();
}
void CapsuleCollider::setDirection(int d) {
  // Anything outside 0..2 falls back to Y.
  direction_ = d < 0 || d > 2 ? 1 : d;
  changed();
}
physics::Shape CapsuleCollider::shape(Vector3 scale) const {
  float along = direction_ == 0 ? scale.x : (direction_ == 1 ? scale.y : scale.z);
  float across = direction_ == 0
                     ? std::max(scale.y, scale.z)
                     : (direction_ == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
  physics::CapsuleShape c;
  c.radius = radius_ * across;
  // The height includes the caps, so it cannot go below two radii. Along Y with radius 0.5, height
  // 2 and scale (3, 1, 1), the radius is 1.5 and the height rises from 2 to 3, leaving a sphere.
  c.height = std::max(height_ * along, 2 * c.radius);
  // Relies on Axis listing X, Y, Z in the order 0, 1, 2.
  c.axis = static_cast<physics::Axis>(direction_);
  return c;
}
SKYWAY_COMPONENT(CapsuleCollider, Collider) {
  t.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius, "radius, m");
  t.property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight, "end to end, m");
  t.property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection,
             "axis: 0 X, 1 Y, 2 Z");
}

void MeshCollider::setVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  changed();
}
void MeshCollider::setTriangles(std::vector<int> t) {
  triangles_ = std::move(t);
  changed();
}
physics::Shape MeshCollider::shape(Vector3 scale) const {
  physics::MeshShape m;
  for (Vector3 v : vertices_) m.vertices.push_back(Vector3::scale(v, scale));
  // Leftover indices that do not fill a triangle are dropped: of 8, the first 6 are used.
  size_t whole = triangles_.size() - triangles_.size() % 3;
  for (size_t i = 0; i < whole; ++i) {
    int index = triangles_[i];
    if (index < 0 || static_cast<size_t>(index) >= vertices_.size())
      throw std::runtime_error("triangle index " + std::to_string(index) + " is out of range");
    m.indices.push_back(static_cast<std::uint32_t>(index));
  }
  return m;
}
SKYWAY_COMPONENT(MeshCollider, Collider) {
  t.property("vertices", &MeshCollider::vertices, &MeshCollider::setVertices, "vertices, m");
  t.property("triangles", &MeshCollider::triangles, &MeshCollider::setTriangles,
             "three vertex indices per triangle");
}

}  // namespace engine
