/*
 * Turns collider components into shapes in the physics world and keeps the two in step. Setters,
 * enabling and Rigidbody changes only mark a collider dirty; PhysicsSystem::flush later calls
 * rebuild, which drops the old shape, asks the subclass for a new one through shape(), and creates
 * it on the owning body or as a static. Disabling and destroying release the shape at once.
 * Between rebuilds, pushMovedPose moves static shapes whose transform has changed.
 */
#include "engine/physics_scene/Collider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"

namespace engine {

namespace {
using physics::limits::kMaxLength;
using physics::limits::require;

// Mirrored objects have negative scale components, while shape sizes must not be negative: (-2, 1,
// 1) becomes (2, 1, 1).
Vector3 absolute(Vector3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float largest(Vector3 v) {
  return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}
}  // namespace

// Searched anew on each call, so the answer follows reparenting and added or destroyed bodies.
Rigidbody* Collider::attachedRigidbody() const {
  return Rigidbody::owning(transform());
}

void Collider::setIsTrigger(bool on) {
  trigger_ = on;
  changed();
}
// The range check comes first, so a refused value leaves the old centre in place and marks nothing
// dirty.
void Collider::setCenter(Vector3 c) {
  require(c, -kMaxLength, kMaxLength, "center");
  center_ = c;
  changed();
}
void Collider::setFriction(float f) {
  require(f, 0, physics::limits::kMaxFriction, "friction");
  friction_ = f;
  changed();
}
void Collider::setBounciness(float b) {
  require(b, 0, 1, "bounciness");
  bounciness_ = b;
  changed();
}

// An inactive collider has nothing to refresh: onEnable marks it dirty later, and rebuild then
// reads whatever values the setters stored meanwhile.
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
// After onDisable has already released the shape this does nothing more, since release clears both
// ids.
void Collider::onDestroy() {
  release();
}

// Safe to repeat: each id is reset once it is given up. The physics shape goes at once, but the
// user id is only retired, so that exit notices still to come can be traced back to this collider.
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
  // Comes before the active check, so a collider disabled after being marked dirty ends up with no
  // shape. It also takes the old entry off the system's list of movable colliders before
  // registerCollider adds a new one.
  release();
  if (!isActiveAndEnabled()) return;
  userId_ = s->registerCollider(this);
  physics::ColliderDesc d;
  Rigidbody* rb = attachedRigidbody();
  Vector3 scale = absolute(transform().lossyScale());
  try {
    // MeshCollider throws here for bad indices or an empty mesh. The error is logged and the
    // collider stays without a shape; its user id remains registered until the next release.
    d.shape = shape(scale);
  } catch (const std::exception& e) {
    Log::error(type().name() + " on '" + name() + "' cannot be built: " + e.what());
    return;
  }
  Vector3 scaledCenter = Vector3::scale(center_, scale);
  // A Rigidbody whose awake has not run yet has no body id. The collider is then built as static,
  // and awake marks it dirty so that it is rebuilt on the body.
  if (rb && rb->bodyId() != physics::BodyId::None) {
    Transform& root = rb->transform();
    Vector3 world = transform().position() + transform().rotation() * scaledCenter;
    d.body = rb->bodyId();
    // Brings the world pose into the body's frame by undoing the body's position and rotation.
    // With the body at (10, 0, 0) turned 180 degrees about Y, a collider at (12, 0, 0) has offset
    // (2, 0, 0), which becomes (-2, 0, 0).
    d.pose.position = root.rotation().conjugate() * (world - root.position());
    d.pose.rotation = root.rotation().conjugate() * transform().rotation();
    staticPose_ = false;
  } else {
    d.pose.position = transform().position() + transform().rotation() * scaledCenter;
    d.pose.rotation = transform().rotation();
    staticPose_ = true;
  }
  d.userId = userId_;
  // Keeps the layer within 0..31, so that it fits a 32-bit layer mask; 33 would wrap to 1.
  d.layer = static_cast<std::uint8_t>(gameObject().layer() & 31);
  d.isTrigger = trigger_;
  d.friction = friction_;
  d.bounciness = bounciness_;
  try {
    id_ = s->physicsWorld().createCollider(d);
  } catch (const std::exception& e) {
    Log::error(type().name() + " on '" + name() + "' cannot be built: " + e.what());
    id_ = physics::ColliderId::None;
  }
  // The shape now matches this transform version, so pushMovedPose stays idle until the transform
  // changes again.
  syncedVersion_ = transform().version();
}

// Colliders on a body are skipped because they move with it. Comparing version numbers keeps the
// check cheap for the many objects that did not move.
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

// Scene values pass through the same setters as game code, so the range checks apply to both.
SKYWAY_ABSTRACT_COMPONENT(Collider, Component) {
  t.property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger,
             "other colliders pass through and are reported instead of pushed");
  t.property("center", &Collider::center, &Collider::setCenter,
             "shape centre in the object's frame, m");
  t.property("friction", &Collider::friction, &Collider::setFriction,
             "surface friction coefficient, 0..100");
  t.property("bounciness", &Collider::bounciness, &Collider::setBounciness, "bounciness, 0..1");
}

void BoxCollider::setSize(Vector3 s) {
  require(s, 0, kMaxLength, "size");
  size_ = s;
  changed();
}
// The shape's first field stays at its default, because rebuild already puts center_ into the
// collider's pose; setting it here too would shift the box twice.
physics::Shape BoxCollider::shape(Vector3 scale) const {
  return physics::BoxShape{{}, Vector3::scale(size_, scale)};
}
SKYWAY_COMPONENT(BoxCollider, Collider) {
  t.property("size", &BoxCollider::size, &BoxCollider::setSize,
             "edge lengths in the object's frame, m");
}

void SphereCollider::setRadius(float r) {
  require(r, 0, kMaxLength, "radius");
  radius_ = r;
  changed();
}
// A sphere cannot stretch unevenly, so the largest axis scale wins: radius 0.5 under scale (1, 3,
// 2) gives 1.5.
physics::Shape SphereCollider::shape(Vector3 scale) const {
  return physics::SphereShape{{}, radius_ * largest(scale)};
}
SKYWAY_COMPONENT(SphereCollider, Collider) {
  t.property("radius", &SphereCollider::radius, &SphereCollider::setRadius, "radius, m");
}

void CapsuleCollider::setRadius(float r) {
  require(r, 0, kMaxLength, "radius");
  radius_ = r;
  changed();
}
void CapsuleCollider::setHeight(float h) {
  require(h, 0, kMaxLength, "height");
  height_ = h;
  changed();
}
void CapsuleCollider::setDirection(int d) {
  if (d < 0 || d > 2) throw SceneDataError("direction must be 0, 1 or 2, not " + std::to_string(d));
  direction_ = d;
  changed();
}
// Length follows the scale along the axis, and radius the larger of the other two. Height includes
// the caps, so it may not fall below two radii: radius 0.5, height 2, direction 1 and scale (3, 1,
// 1) give radius 1.5 and height max(2, 3) = 3.
physics::Shape CapsuleCollider::shape(Vector3 scale) const {
  float along = direction_ == 0 ? scale.x : (direction_ == 1 ? scale.y : scale.z);
  float across = direction_ == 0
                     ? std::max(scale.y, scale.z)
                     : (direction_ == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
  physics::CapsuleShape c;
  c.radius = radius_ * across;
  c.height = std::max(height_ * along, 2 * c.radius);
  // Relies on physics::Axis numbering X, Y and Z as 0, 1 and 2, the range setDirection enforces.
  c.axis = static_cast<physics::Axis>(direction_);
  return c;
}
SKYWAY_COMPONENT(CapsuleCollider, Collider) {
  t.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius, "radius, m");
  t.property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight,
             "end to end, caps included, m");
  t.property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection,
             "axis: 0 X, 1 Y, 2 Z");
}

// Every vertex is checked before the list is replaced, so a refused list leaves the old mesh
// whole.
void MeshCollider::setVertices(std::vector<Vector3> v) {
  for (size_t i = 0; i < v.size(); ++i)
    require(v[i], -kMaxLength, kMaxLength, "vertices[" + std::to_string(i) + "]");
  vertices_ = std::move(v);
  changed();
}
void MeshCollider::setTriangles(std::vector<int> t) {
  // Indices are checked against the vertices when the shape is built: the two lists are set
  // one after the other.
  if (t.size() % 3 != 0)
    throw SceneDataError("triangles need three indices each, not " + std::to_string(t.size()));
  for (int index : t)
    if (index < 0) throw SceneDataError("triangle index " + std::to_string(index) + " is negative");
  triangles_ = std::move(t);
  // Only marks the collider dirty, which gives the caller time to set the matching vertices before
  // the next flush checks the indices.
  changed();
}
physics::Shape MeshCollider::shape(Vector3 scale) const {
  physics::MeshShape m;
  for (Vector3 v : vertices_) m.vertices.push_back(Vector3::scale(v, scale));
  size_t whole = triangles_.size() - triangles_.size() % 3;
  for (size_t i = 0; i < whole; ++i) {
    int index = triangles_[i];
    // The highest valid index is one less than the vertex count: with 4 vertices, 3 passes and 4
    // throws, which rebuild catches and logs.
    if (index < 0 || static_cast<size_t>(index) >= vertices_.size())
      throw std::runtime_error("triangle index " + std::to_string(index) + " is out of range");
    m.indices.push_back(static_cast<std::uint32_t>(index));
  }
  if (m.indices.empty()) throw std::runtime_error("a mesh collider needs at least one triangle");
  return m;
}
SKYWAY_COMPONENT(MeshCollider, Collider) {
  t.property("vertices", &MeshCollider::vertices, &MeshCollider::setVertices, "vertices, m");
  t.property("triangles", &MeshCollider::triangles, &MeshCollider::setTriangles,
             "three vertex indices per triangle");
}

}  // namespace engine
