/*
 * Keeps a tree of local poses and derives world poses from it on demand. Each pose setter ends in
 * touch(), which stamps the transform with a fresh number from one process-wide counter and drops
 * the world values cached from it downward; the next read rebuilds them from the nearest ancestor
 * still cached. World setters first convert to local values through the parent, then take the same
 * route.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
unsigned long long globalVersion = 0;
}

unsigned long long Transform::latestVersion() {
  return globalVersion;
}

// The number is raised even when the pose is already forgotten, since a cache keyed on version()
// must notice each change, not just the first after a read.
void Transform::touch() {
  ownVersion_ = ++globalVersion;
  forgetWorldPose();
}

void Transform::forgetWorldPose() {
  if (!worldKept_) return;
  worldKept_ = false;
  std::vector<Transform*> stack(children_.begin(), children_.end());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (!t->worldKept_) continue;
    t->worldKept_ = false;
    stack.insert(stack.end(), t->children_.begin(), t->children_.end());
  }
}

const Transform::WorldPose& Transform::worldPose() const {
  if (worldKept_) return world_;
  // The nearest ancestor with kept values is the top of what must be computed; each level
  // below it is computed from its parent's, top down, without recursing.
  std::vector<const Transform*> chain;
  for (const Transform* t = this; t && !t->worldKept_; t = t->parent_) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform& t = **it;
    if (!t.parent_) {
      t.world_ = {t.localPosition_, t.localRotation_, t.localScale_};
    } else {
      const WorldPose& up = t.parent_->world_;
      t.world_.rotation = up.rotation * t.localRotation_;
      t.world_.scale = Vector3::scale(up.scale, t.localScale_);
      // Through the chain, each level's own scale, rotation and offset in turn: the order
      // of the arithmetic decides the last bits, and drives depend on those.
      t.world_.position = t.parent_->transformPoint(t.localPosition_);
    }
    t.worldKept_ = true;
  }
  return world_;
}

// Numbers come from one rising counter, so the largest in the chain grows on any change in it: own
// 7 under a parent at 12 reads 12, and a later touch of either gives at least 13.
unsigned long long Transform::version() const {
  unsigned long long v = ownVersion_;
  for (Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->ownVersion_);
  return v;
}

void Transform::setLocalPosition(Vector3 p) {
  localPosition_ = p;
  touch();
}
void Transform::setLocalRotation(Quaternion q) {
  // Kept at unit length because the world-to-local conversions use the conjugate, which undoes a
  // rotation only for unit quaternions.
  localRotation_ = q.normalized();
  touch();
}
void Transform::setLocalScale(Vector3 s) {
  localScale_ = s;
  touch();
}

void Transform::setPosition(Vector3 p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quaternion q) {
  setLocalRotation(parent_ ? parent_->rotation().conjugate() * q : q);
}

Vector3 Transform::transformPoint(Vector3 local) const {
  Vector3 p = localPosition_ + localRotation_ * Vector3::scale(localScale_, local);
  return parent_ ? parent_->transformPoint(p) : p;
}

std::optional<Vector3> Transform::pointIn(const Transform& ancestor, Vector3 local) const {
  Vector3 p = local;
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return p;
    p = t->localPosition_ + t->localRotation_ * Vector3::scale(t->localScale_, p);
  }
  return std::nullopt;
}

unsigned long long Transform::versionBelow(const Transform& ancestor) const {
  unsigned long long v = 0;
  for (const Transform* t = this; t && t != &ancestor; t = t->parent_)
    v = std::max(v, t->ownVersion_);
  return v;
}

// Undoes the chain from the root down, at each level offset, then rotation, then scale, the
// reverse of transformPoint. For an unrotated root at x = 1 with scale 2, world x = 5 gives (5 -
// 1) / 2 = 2. An axis scaled to zero answers 0.
Vector3 Transform::inverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  Vector3 r = localRotation_.conjugate() * (p - localPosition_);
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(r.z, localScale_.z)};
}

void Transform::lookAt(Vector3 target, Vector3 worldUp) {
  Vector3 d = target - position();
  if (d.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::lookRotation(d, worldUp));
}

void Transform::detachChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a loop
  // Read before the links change, since world values are derived through the old parent.
  Vector3 p = position();
  Quaternion r = rotation();
  Vector3 s = lossyScale();
  bool wasActive = owner_.activeInHierarchy();
  if (parent_)
    parent_->detachChild(this);
  else
    owner_.detachFromSceneRoots();
  parent_ = parent;
  if (parent_)
    parent_->children_.push_back(this);
  else
    owner_.attachToSceneRoots();
  if (keepWorld) {
    setPosition(p);
    setRotation(r);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // A world scale of 6 under a parent scale of 2 becomes 3 locally; under a zero scale the world
    // number itself is stored.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
  }
  // Needed without keepWorld too: the local values stay, but the world pose now follows another
  // chain.
  touch();
  owner_.hierarchyActivationChanged(wasActive);
}

void Transform::setParentDuringLoad(Transform* parent) {
  if (parent_) parent_->detachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  touch();
}

// Takes the first child with each name and does not go back to try a later sibling of the same
// name. "root/Hips" takes two passes, "root" then "Hips"; an empty path looks for a child with an
// empty name.
Transform* Transform::find(const std::string& path) const {
  const Transform* at = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->owner_.name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(at);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

// A root answers 0 whatever its place among the roots; World::placeInScene takes that place from
// the root list instead.
size_t Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<size_t>(it - parent_->children_.begin());
}

}  // namespace engine
