#pragma once

// The physics world's private parts, shared by the files that implement PhysicsWorld (one job
// each: shapes and mass, membership, contacts, queries, wheel casts, the wheel step). Bullet is
// seen here and in those files only; nothing outside engine/physics includes this header.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/Conversions.h"
#include "engine/physics/internal/Slots.h"

namespace engine::physics {

enum Motion : std::uint8_t { kStatic = 0, kKinematic = 1, kDynamic = 2 };

inline Motion motionOf(BodyType t) {
  return t == BodyType::Dynamic ? kDynamic : (t == BodyType::Kinematic ? kKinematic : kStatic);
}

// What every Bullet collision object carries in its user pointer: enough to filter pairs and
// casts without touching our tables.
struct ObjectTag {
  std::uint32_t collider = 0;  // 0: a body's compound, resolve through the child shape
  std::uint32_t body = 0;
  std::uint32_t layerBits = 0;
  Motion motion = kStatic;
  bool trigger = false;
};

inline const ObjectTag* tagOf(const btCollisionObject* o) {
  return static_cast<const ObjectTag*>(o->getUserPointer());
}

// Volume (m³) and centre (m, in the collider's frame) of a shape; meshes have neither.
float shapeVolume(const Shape& s);
Vector3 shapeCenter(const Shape& s);

// What is handed to the world, brought into the ranges of PhysicsLimits.h: sizes, masses and
// the like clamped, values that are not numbers replaced by the defaults. A collider whose shape
// Bullet cannot build at all (a mesh without whole triangles or with indices past its vertices)
// gives nullopt.
std::optional<ColliderDesc> saneCollider(const ColliderDesc& d);
BodyDesc saneBody(const BodyDesc& d);
WheelDesc saneWheel(const WheelDesc& d);
Pose sanePose(const Pose& p);

struct PhysicsWorld::Impl {
  struct Collider {
    std::uint32_t id = 0;
    ColliderDesc desc;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    // Standalone colliders and triggers own a collision object; solid colliders of a body are
    // children of the body's compound instead.
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    bool inWorld = false;
    float volume = 0;
  };

  // Something a wheel cast may meet, with its world bounds (m) when it was gathered.
  struct Candidate {
    btVector3 min, max;
    btCollisionObject* object = nullptr;
    // A static collider's id and layer, kept here so the casts need not visit the object first.
    std::uint32_t collider = 0, layerBits = 0;
  };

  // The static colliders whose bounds meet a box (m) around a body's wheel casts, sorted by
  // collider id; gathered again when a cast leaves the box or the static set changes.
  struct StaticsNearby {
    btVector3 boxMin{0, 0, 0}, boxMax{0, 0, 0};
    std::uint64_t generation = 0;  // staticGeneration when gathered
    std::vector<Candidate> list;
  };

  struct Body {
    std::uint32_t id = 0;
    BodyDesc desc;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape placeholder;  // keeps an empty compound's bounds finite
    std::unique_ptr<btRigidBody> rb;
    ObjectTag tag;
    std::vector<std::uint32_t> colliders;
    std::vector<std::uint32_t> wheels;
    btVector3 com{0, 0, 0};
    bool comSet = false;
    btVector3 inertia{1, 1, 1};
    bool inertiaSet = false;
    bool inWorld = false;
    Pose previousPose;
    btVector3 pendingAcceleration{0, 0, 0};
    btVector3 pendingAngularAcceleration{0, 0, 0};
    // Velocities going into the last step: contacts report how fast things met, not the
    // velocity the solver left them with.
    btVector3 stepLinear{0, 0, 0}, stepAngular{0, 0, 0};
    // The root rotation last read back from Bullet's matrix (poseBasis): the pose, the wheel
    // poses and the interpolation all ask for it within a frame.
    mutable btMatrix3x3 poseBasis{0, 0, 0, 0, 0, 0, 0, 0, 0};
    mutable Quaternion poseRotation;
    StaticsNearby wheelStatics;  // shared by the body's wheels
  };

  struct Wheel {
    std::uint32_t id = 0;
    WheelDesc desc;
    float motor = 0, brake = 0, steer = 0;
    float angularVelocity = 0;
    float spinDegrees = 0;
    float extension = 0;
    bool grounded = false;
    WheelHit hit;
    // Filled by the cast pass and used by the force pass of the same step.
    btVector3 up{0, 1, 0}, forward{0, 0, 1};
    btVector3 top{0, 0, 0};               // wheel centre at full compression, world
    btVector3 relativeVelocity{0, 0, 0};  // at the contact, against the ground's
    std::uint32_t groundBody = 0;
  };

  struct LayerFilter : btOverlapFilterCallback {
    const std::array<std::uint32_t, kLayerCount>* matrix = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      const ObjectTag* a = tagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
      const ObjectTag* b = tagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
      if (!a || !b) return true;
      if (a->body != 0 && a->body == b->body) return false;
      if (a->trigger && b->trigger) return false;
      Motion top = std::max(a->motion, b->motion);
      if (top != kDynamic && !((a->trigger || b->trigger) && top == kKinematic)) return false;
      for (std::uint32_t bits = a->layerBits; bits != 0; bits &= bits - 1) {
        if ((*matrix)[std::countr_zero(bits)] & b->layerBits) return true;
      }
      return false;
    }
  };

  struct Contact {
    std::uint64_t key = 0;
    std::uint32_t a = 0, b = 0;
    btVector3 point, normal, relativeVelocity;
  };

  // ---- casts ----
  struct CastFilter {
    std::uint32_t layerMask = kAllLayers;
    bool hitTriggers = false;
    std::uint32_t excludeBody = 0;

    bool accepts(const btCollisionObject* o) const {
      const ObjectTag* t = tagOf(o);
      if (!t) return false;
      if (excludeBody != 0 && t->body == excludeBody) return false;
      if (t->trigger && !hitTriggers) return false;
      return (t->layerBits & layerMask) != 0;
    }
  };

  // Bullet keeps room for 4096 contact manifolds and pair algorithms up front (some 4 MiB,
  // all touched); a level has a few dozen touching pairs at a time, and past the pools Bullet
  // takes more from the heap.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
  }

  // Bullet's world and its parts; the world is torn down first in ~Impl. The exact sphere-box
  // contact makers outlive the dispatcher that holds them.
  std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox, boxSphere, capsule;
  btDefaultCollisionConfiguration config{poolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerFilter filter;
  std::array<std::uint32_t, kLayerCount> layerMatrix;

  Slots<Body> bodies;
  Slots<Collider> colliders;
  Slots<Wheel> wheels;

  std::vector<Contact> contacts, previousContacts;
  // Steps left until the static set is rebalanced after colliders came or went (track loading).
  int staticRebuildIn = 0;
  // Bumped whenever a static collider comes or goes: the wheels' candidate lists are gathered
  // again before their next cast (one that moves drops only the lists near it).
  std::uint64_t staticGeneration = 1;
  // The bodies in the world with their bounds at the start of this step, for the wheel casts;
  // filled on first use in a step.
  std::vector<Candidate> movers;
  bool moversReady = false;
  std::vector<const Candidate*> nearScratch;
  btNodeStack gatherStack;
  PhysicsEvents events;
  std::vector<std::uint32_t> groundedScratch;

  explicit Impl(const WorldSettings& s);
  ~Impl();

  // ---- lookups (PhysicsWorld.cpp) ----
  Body* body(BodyId id) const { return bodies.find(raw(id)); }
  Collider* collider(ColliderId id) const { return colliders.find(raw(id)); }
  Collider* colliderByRaw(std::uint32_t id) const { return colliders.find(id); }
  Wheel* wheel(WheelId id) const { return wheels.find(raw(id)); }
  WorldStats stats() const;

  // ---- transforms ----
  static btTransform rootTransform(const Body& b) {
    return b.rb->getWorldTransform() * translation(-b.com);
  }
  // rootTransform in our types; a matrix-to-quaternion conversion is only made when the body
  // has turned since the last one.
  static Pose rootPose(const Body& b) {
    const btTransform& t = b.rb->getWorldTransform();
    if (!(t.getBasis() == b.poseBasis)) {
      b.poseBasis = t.getBasis();
      b.poseRotation = ours(t.getRotation());
    }
    return {ours(t(-b.com)), b.poseRotation};
  }
  btTransform colliderLocal(const Collider& c) const {
    return bt(c.desc.pose) * translation(bt(shapeCenter(c.desc.shape)));
  }
  btTransform colliderWorld(const Collider& c) const {
    if (Body* b = body(c.desc.body)) return rootTransform(*b) * colliderLocal(c);
    return colliderLocal(c);
  }

  // ---- shapes and mass (PhysicsWorldShapes.cpp) ----
  void buildShape(Collider& c);
  bool isSolidChild(const Collider& c) const { return c.desc.enabled && !c.desc.isTrigger; }
  void computeMassProperties(Body& b);
  void applyMassProperties(Body& b);
  void moveCenterOfMass(Body& b, const btVector3& newCom);
  void rebuildCompound(Body& b);

  // ---- membership (PhysicsWorldMembership.cpp) ----
  static int flagsFor(Motion m, bool trigger);
  static void setActivation(btCollisionObject& o, Motion m);
  void syncObjectMembership(Collider& c);
  void leave(Collider& c);
  void syncBodyMembership(Body& b);
  void applyGravitySetting(Body& b);

  // ---- contacts (PhysicsWorldContacts.cpp) ----
  static bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                               const btCollisionObjectWrapper* w1, int, int);
  void registerExactContacts();
  std::uint32_t colliderOf(const btCollisionObject* o, int childIndex) const;
  btVector3 velocityAt(BodyId id, const btVector3& point) const;
  btVector3 impactVelocityAt(const btCollisionObject* o, const btVector3& point) const;
  void gatherContacts();
  void report(const Contact& c, bool begin);
  void diffContacts();
  // Ends, right away, the contacts of colliders that are leaving the world.
  template <class Pred>
  void dropContactsOf(Pred leaving) {
    auto keep = previousContacts.begin();
    for (auto it = previousContacts.begin(); it != previousContacts.end(); ++it) {
      if (leaving(it->a) || leaving(it->b)) {
        report(*it, false);
      } else {
        *keep++ = *it;
      }
    }
    previousContacts.erase(keep, previousContacts.end());
  }

  // ---- queries (PhysicsWorldQueries.cpp) ----
  bool childAccepted(const CastFilter& f, std::uint32_t colliderId) const {
    const Collider* c = colliderByRaw(colliderId);
    return c && ((1u << c->desc.layer) & f.layerMask) != 0;
  }
  struct RayQuery;
  CastHit makeHit(std::uint32_t colliderId, const btVector3& point, const btVector3& normal,
                  float distance) const;
  std::optional<CastHit> castRay(const btVector3& from, const btVector3& dir, float length,
                                 const CastFilter& f) const;
  std::optional<CastHit> castSphere(const btVector3& from, float radius, const btVector3& dir,
                                    float length, const CastFilter& f) const;

  // ---- wheel casts (PhysicsWorldWheelCasts.cpp) ----
  // How far (m) the gathered box reaches past a body's wheel casts, across and up or down: a car
  // at 30 m/s keeps the same candidates for several steps, and the box stays low enough to leave
  // out the pillars under the road.
  static constexpr btScalar kGatherReach = 4, kGatherRise = 1;
  static bool overlaps(const Candidate& c, const btVector3& lo, const btVector3& hi) {
    return c.min.x() <= hi.x() && c.max.x() >= lo.x() && c.min.y() <= hi.y() &&
           c.max.y() >= lo.y() && c.min.z() <= hi.z() && c.max.z() >= lo.z();
  }
  static bool contains(const btVector3& outerMin, const btVector3& outerMax, const btVector3& lo,
                       const btVector3& hi) {
    return outerMin.x() <= lo.x() && outerMin.y() <= lo.y() && outerMin.z() <= lo.z() &&
           outerMax.x() >= hi.x() && outerMax.y() >= hi.y() && outerMax.z() >= hi.z();
  }
  void gatherStatics(StaticsNearby& near, const btVector3& lo, const btVector3& hi,
                     const btVector3& margin = btVector3(kGatherReach, kGatherRise, kGatherReach));
  void gatherMovers();
  void forgetStaticsNear(const btVector3& oldMin, const btVector3& oldMax, const btVector3& newMin,
                         const btVector3& newMax);
  std::optional<CastHit> castWheelRay(const StaticsNearby& statics, const btVector3& from,
                                      const btVector3& dir, float length, const CastFilter& f);

  // ---- rays that only ask whether anything is there (PhysicsWorldProbes.cpp) ----
  // Drivers feel for the road beside their line with short rays, several a step each: the
  // statics around where they feel are gathered once into one of a few areas, kept like a
  // wheel's list, and a ray reads its area and the bodies instead of walking the broadphase.
  static constexpr int kProbeAreas = 32;
  static constexpr btScalar kProbeReach = 24, kProbeRise = 4;
  std::array<StaticsNearby, kProbeAreas> probeAreas;
  std::array<std::uint64_t, kProbeAreas> probeAreaUse{};
  std::uint64_t probeClock = 0;
  bool rayMeetsAnything(const btVector3& from, const btVector3& dir, float length,
                        const CastFilter& f);

  // ---- the step (PhysicsWorldStep.cpp) ----
  void preStep(float dt);
  /// One step of a body's wheels, in three passes: aim them (where each hangs and looks,
  /// and what is near), cast them (where each meets the ground, its spring's force), then
  /// drive them (the tyre forces of those on the ground).
  void stepWheels(Body& b, float dt);
  void aimWheels(Body& b, const btTransform& root, const btQuaternion& rootRot);
  /// False when no wheel is on the ground.
  bool castWheels(Body& b, const btVector3& comWorld, float dt);
  void driveWheels(Body& b, const btQuaternion& rootRot, const btVector3& comWorld, float dt);
  static void advanceSpin(Wheel& w, float dt);
  static void spinAirborne(Wheel& w, float dt);
  void step(float dt);
};

// Rays are what every wheel casts every step, so boxes and spheres are hit analytically:
// exact (Bullet's iterative convex cast leaves millimetres of noise against a 200 m slab,
// which a stiff spring turns into jitter) and several times cheaper. Other shapes go to Bullet.
struct PhysicsWorld::Impl::RayQuery : btBroadphaseRayCallback {
  const Impl* impl;
  CastFilter filter;
  btVector3 from, dir;
  btScalar length;
  btScalar best;
  btVector3 normal{0, 1, 0};
  std::uint32_t hitCollider = 0;

  RayQuery(const Impl* i, const CastFilter& f, const btVector3& origin, const btVector3& direction,
           btScalar maxDistance)
      : impl(i), filter(f), from(origin), dir(direction), length(maxDistance), best(maxDistance) {
    for (int k = 0; k < 3; ++k) {
      m_rayDirectionInverse[k] = dir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[k];
      m_signs[k] = m_rayDirectionInverse[k] < 0;
    }
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    visit(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }

  // Tests the object's collider, or each accepted collider of a body's compound.
  void visit(btCollisionObject* object) {
    if (!filter.accepts(object)) return;
    const ObjectTag* tag = tagOf(object);
    const btCollisionShape* shape = object->getCollisionShape();
    if (tag->collider != 0) {
      testShape(object, shape, object->getWorldTransform(), tag->collider);
      return;
    }
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      const btCollisionShape* child = compound->getChildShape(i);
      auto id = static_cast<std::uint32_t>(child->getUserIndex());
      if (id == 0 || !impl->childAccepted(filter, id)) continue;
      testShape(object, child, object->getWorldTransform() * compound->getChildTransform(i), id);
    }
  }

  void accept(btScalar t, const btVector3& n, std::uint32_t id) {
    if (t < 0 || t >= best) return;
    best = t;
    normal = n;
    hitCollider = id;
  }

  void testShape(btCollisionObject* object, const btCollisionShape* shape, const btTransform& xf,
                 std::uint32_t id) {
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        const btMatrix3x3& basis = xf.getBasis();
        btVector3 o = (from - xf.getOrigin()) * basis;  // into the box's frame
        btVector3 d = dir * basis;
        btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
        int axis = -1;
        for (int k = 0; k < 3; ++k) {
          if (std::fabs(d[k]) < btScalar(1e-9)) {
            if (o[k] < -h[k] || o[k] > h[k]) return;
            continue;
          }
          btScalar t0 = (-h[k] - o[k]) / d[k], t1 = (h[k] - o[k]) / d[k];
          if (t0 > t1) std::swap(t0, t1);
          if (t0 > enter) {
            enter = t0;
            axis = k;
          }
          exit = std::min(exit, t1);
          if (enter > exit) return;
        }
        if (axis < 0) return;
        btVector3 n(0, 0, 0);
        n[axis] = d[axis] > 0 ? -1 : 1;
        accept(enter, basis * n, id);
        return;
      }
      case SPHERE_SHAPE_PROXYTYPE: {
        btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
        btVector3 oc = from - xf.getOrigin();
        btScalar b = oc.dot(dir), c = oc.dot(oc) - r * r;
        btScalar disc = b * b - c;
        if (c < 0 || disc < 0) return;  // starts inside, or misses
        btScalar t = -b - std::sqrt(disc);
        accept(t, (oc + dir * t) / r, id);
        return;
      }
      default: {
        btVector3 to = from + dir * best;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        btCollisionWorld::rayTestSingle(translation(from), translation(to), object, shape, xf, cb);
        if (cb.hasHit()) accept(cb.m_closestHitFraction * best, cb.m_hitNormalWorld, id);
      }
    }
  }
};

}  // namespace engine::physics
