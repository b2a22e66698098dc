/*
 * Walks an object and its active children and collects a world-space oriented box for each enabled
 * wheel and each enabled solid collider that has a size. The recursion appends to a single list,
 * parents before children.
 */
#include "engine/physics_scene/SolidBounds.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics_scene/Collider.h"
#include "engine/physics_scene/WheelCollider.h"

namespace engine {
namespace {

// A mirrored object has a negative scale, which would otherwise give negative half sizes.
Vector3 unsignedScale(Vector3 v) {
  return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

/// Half the size of the box around a collider in its object's frame, unscaled, or a zero
/// vector for shapes that have no box (a triangle mesh is scenery, not a thing to frame).
Vector3 halfSizeOf(const Collider& c) {
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return box->size() * 0.5f;
  if (auto* ball = dynamic_cast<const SphereCollider*>(&c)) {
    const float r = ball->radius();
    return {r, r, r};
  }
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const float r = capsule->radius();
    Vector3 half{r, r, r};
    // The height includes the round ends, so it can't go below the radius: height 2 and radius 0.5
    // give 1 along the axis, height 0.6 gives 0.5.
    const float along = std::max(capsule->height() * 0.5f, r);
    if (capsule->direction() == 0) half.x = along;
    if (capsule->direction() == 1) half.y = along;
    if (capsule->direction() == 2) half.z = along;
    return half;
  }
  return {};
}

void gather(const GameObject& object, std::vector<OrientedBox>& out) {
  // Returning here skips the whole subtree, not just this object.
  if (object.isDestroyed() || !object.activeInHierarchy()) return;
  const Transform& t = object.transform();
  const Vector3 scale = unsignedScale(t.lossyScale());
  for (const Collider* c : object.getComponents<Collider>()) {
    if (!c->enabled() || c->isTrigger()) continue;
    const Vector3 half = Vector3::scale(halfSizeOf(*c), scale);
    // Drops shapes for which halfSizeOf gave zero.
    if (half.sqrMagnitude() <= 0) continue;
    out.push_back({t.transformPoint(c->center()), t.rotation(), half});
  }
  for (const WheelCollider* w : object.getComponents<WheelCollider>()) {
    if (!w->enabled()) continue;
    // The largest axis keeps the tyre round under uneven scale; its half width, on local x, is
    // taken as half the radius.
    const float r = w->radius() * std::max({scale.x, scale.y, scale.z});
    out.push_back({t.transformPoint(w->center()), t.rotation(), {r * 0.5f, r, r}});
  }
  for (const Transform* child : t.children()) gather(child->gameObject(), out);
}

}  // namespace

std::vector<OrientedBox> solidBounds(const GameObject& object) {
  std::vector<OrientedBox> out;
  gather(object, out);
  return out;
}

}  // namespace engine
