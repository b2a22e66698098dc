#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Rigidbody;

/// Base of the solid and trigger volumes. A collider belongs to the nearest rigid body on
/// its object or an ancestor; without one it is static. The setters refuse values outside
/// the ranges of PhysicsLimits.h with a SceneDataError (a scene naming one fails to load).
class Collider : public Component {
  SKYWAY_COMPONENT_DECL(Collider)

 public:
  // Scene fields, here and in the shapes below: each one's doc, unit included, is its
  // string in the table in Collider.cpp.
  bool isTrigger() const { return trigger_; }
  void setIsTrigger(bool on);
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c);
  float friction() const { return friction_; }
  void setFriction(float f);
  float bounciness() const { return bounciness_; }
  void setBounciness(float b);

  /// The rigid body this collider belongs to, or nullptr.
  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  /// Creates (or re-creates) the physics shape from the current scene values.
  void rebuild();
  physics::ColliderId colliderId() const { return id_; }
  /// Pushes a moved static collider's pose into the world.
  void pushMovedPose();

 protected:
  /// The shape in the object's frame, scaled by the object's world scale.
  virtual physics::Shape shape(Vector3 scale) const = 0;
  void changed();

 private:
  void release();
  bool trigger_ = false;
  Vector3 center_;
  float friction_ = 0.6f, bounciness_ = 0;
  physics::ColliderId id_ = physics::ColliderId::None;
  std::uint64_t userId_ = 0;
  bool staticPose_ = false;
  unsigned long long syncedVersion_ = 0;
};

/// A box volume.
class BoxCollider : public Collider {
  SKYWAY_COMPONENT_DECL(BoxCollider)

 public:
  Vector3 size() const { return size_; }
  void setSize(Vector3 s);

 protected:
  physics::Shape shape(Vector3 scale) const override;

 private:
  Vector3 size_{1, 1, 1};
};

/// A ball volume.
class SphereCollider : public Collider {
  SKYWAY_COMPONENT_DECL(SphereCollider)

 public:
  float radius() const { return radius_; }
  void setRadius(float r);

 protected:
  physics::Shape shape(Vector3 scale) const override;

 private:
  float radius_ = 0.5f;
};

/// A capsule volume along one of the object's axes.
class CapsuleCollider : public Collider {
  SKYWAY_COMPONENT_DECL(CapsuleCollider)

 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  int direction() const { return direction_; }
  void setDirection(int d);

 protected:
  physics::Shape shape(Vector3 scale) const override;

 private:
  float radius_ = 0.5f, height_ = 2;
  int direction_ = 1;
};

/// A triangle mesh (static track pieces): vertices in the object's frame, three indices
/// per triangle.
class MeshCollider : public Collider {
  SKYWAY_COMPONENT_DECL(MeshCollider)

 public:
  std::vector<Vector3> vertices() const { return vertices_; }
  void setVertices(std::vector<Vector3> v);
  std::vector<int> triangles() const { return triangles_; }
  void setTriangles(std::vector<int> t);

 protected:
  physics::Shape shape(Vector3 scale) const override;

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace engine
