#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

/// Position, rotation and scale of a scene object within its parent, and the hierarchy.
/// World values are derived from the parent chain; setting a world value keeps the parent
/// and rewrites the local value.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q);
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s);
  /// Local Euler angles in degrees, each in [0, 360).
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::euler(degrees)); }

  Vector3 position() const { return worldPose().position; }
  void setPosition(Vector3 p);
  Quaternion rotation() const { return worldPose().rotation; }
  void setRotation(Quaternion q);
  /// World Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }
  /// Product of the scales up the chain (no shear).
  Vector3 lossyScale() const { return worldPose().scale; }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 right() const { return rotation() * Vector3::right(); }

  /// Local point to world, and back.
  Vector3 transformPoint(Vector3 local) const;
  /// A local point taken up the chain as far as `ancestor`'s own space, by the arithmetic of
  /// transformPoint: `ancestor.transformPoint` of it is transformPoint(local) to the bit, so
  /// a point fixed under a moving object is carried down the chain once, not every read.
  /// The point unchanged when `ancestor` is this transform; nothing when it is not above.
  std::optional<Vector3> pointIn(const Transform& ancestor, Vector3 local) const;
  /// Bumped on every change of a transform from this one up to `ancestor`, `ancestor`
  /// itself left out.
  unsigned long long versionBelow(const Transform& ancestor) const;
  Vector3 inverseTransformPoint(Vector3 world) const;
  /// Local direction to world (rotation only), and back.
  Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 inverseTransformDirection(Vector3 world) const { return rotation().conjugate() * world; }

  /// Moves by a world-space offset.
  void translate(Vector3 offset) { setPosition(position() + offset); }
  /// Turns in the object's own space: rotation = rotation * Euler(x, y, z).
  void rotate(float x, float y, float z) {
    setLocalRotation(localRotation_ * Quaternion::euler(x, y, z));
  }
  /// Turns forward toward the target with world up as up.
  void lookAt(Vector3 target, Vector3 worldUp = Vector3::up());

  Transform* parent() const { return parent_; }
  /// Re-parents; with keepWorld the world pose is kept, otherwise the local values.
  void setParent(Transform* parent, bool keepWorld = true);
  size_t childCount() const { return children_.size(); }
  Transform* child(size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
  }
  const std::vector<Transform*>& children() const { return children_; }
  /// The descendant at a slash-separated path of names ("root/Hips"), active or not.
  Transform* find(const std::string& path) const;
  Transform* root();
  bool isChildOf(const Transform& other) const;
  size_t siblingIndex() const;

  /// Links under a parent without lifecycle or world bookkeeping (scene building only).
  void setParentDuringLoad(Transform* parent);

  /// Bumped on every change of this transform or an ancestor's pose (for caches).
  unsigned long long version() const;
  /// The last version given to any transform: unchanged, no transform anywhere has moved.
  static unsigned long long latestVersion();

 private:
  friend class GameObject;
  friend class World;
  void detachChild(Transform* child);
  void touch();

  /// World values derived from the parent chain, kept until this transform or an ancestor
  /// changes: read far more often than objects move, and each read would otherwise walk
  /// and multiply up the whole chain. Computed with the very arithmetic of a walk, so a
  /// kept value is the value a walk gives, to the bit.
  struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
  };
  const WorldPose& worldPose() const;
  /// Forgets the kept world values of this transform and its descendants. A transform
  /// without them has descendants without them (a kept value is computed from its
  /// parent's), so the walk stops where they are already forgotten.
  void forgetWorldPose();

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  unsigned long long ownVersion_ = 0;
  mutable WorldPose world_;
  mutable bool worldKept_ = false;
};

}  // namespace engine
