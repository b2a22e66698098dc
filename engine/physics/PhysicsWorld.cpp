#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/math/Mathf.h"

// Bullet stays in this file. Its vector algebra is the same as ours, so x, y, z and the
// quaternion components pass through unchanged; "left-handed" only changes how we read them.

namespace engine::physics {

namespace {

btVector3 bt(Vector3 v) {
  return {v.x, v.y, v.z};
}
Vector3 ours(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
btQuaternion bt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
Quaternion ours(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
          static_cast<float>(q.w())};
}
btTransform bt(const Pose& p) {
  return btTransform(bt(p.rotation.normalized()), bt(p.position));
}
btTransform translation(const btVector3& v) {
  return btTransform(btQuaternion::getIdentity(), v);
}

template <class Id>
std::uint32_t raw(Id id) {
  return static_cast<std::uint32_t>(id);
}

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
  return a < b ? (std::uint64_t(a) << 32 | b) : (std::uint64_t(b) << 32 | a);
}

enum Motion : std::uint8_t { kStatic = 0, kKinematic = 1, kDynamic = 2 };

Motion motionOf(BodyType t) {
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

const ObjectTag* tagOf(const btCollisionObject* o) {
  return static_cast<const ObjectTag*>(o->getUserPointer());
}

float shapeVolume(const Shape& s) {
  constexpr float kPi = mathf::kPi;
  if (auto* b = std::get_if<BoxShape>(&s)) return std::fabs(b->size.x * b->size.y * b->size.z);
  if (auto* sp = std::get_if<SphereShape>(&s)) return 4.0f / 3.0f * kPi * std::pow(sp->radius, 3.f);
  if (auto* c = std::get_if<CapsuleShape>(&s)) {
    float cylinder = std::max(c->height - 2 * c->radius, 0.0f);
    return kPi * c->radius * c->radius * cylinder + 4.0f / 3.0f * kPi * std::pow(c->radius, 3.f);
  }
  return 0.0f;
}

Vector3 shapeCenter(const Shape& s) {
  return std::visit(
      [](const auto& shape) -> Vector3 {
        if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, MeshShape>) {
          return Vector3::zero();
        } else {
          return shape.center;
        }
      },
      s);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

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

  // Bullet's world and its parts; the world is torn down first in ~Impl.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerFilter filter;
  std::array<std::uint32_t, kLayerCount> layerMatrix;

  std::vector<std::unique_ptr<Body>> bodies;
  std::vector<std::unique_ptr<Collider>> colliders;
  std::vector<std::unique_ptr<Wheel>> wheels;

  std::vector<Contact> contacts, previousContacts;
  // Steps left until the static set is rebalanced after colliders came or went (track loading).
  int staticRebuildIn = 0;
  // Bumped whenever a static collider comes, goes or moves: the wheels' candidate lists are
  // gathered again before their next cast.
  std::uint64_t staticGeneration = 1;
  // The bodies in the world with their bounds at the start of this step, for the wheel casts;
  // filled on first use in a step.
  std::vector<Candidate> movers;
  bool moversReady = false;
  std::vector<const Candidate*> nearScratch;
  btNodeStack gatherStack;
  PhysicsEvents events;
  std::vector<std::uint32_t> groundedScratch;

  explicit Impl(const WorldSettings& s) {
    layerMatrix.fill(kAllLayers);
    filter.matrix = &layerMatrix;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(bt(s.gravity));
    world.getSolverInfo().m_numIterations = s.solverIterations;
    // Only moving objects refresh their bounds; the ~300 static track pieces never do.
    world.setForceUpdateAllAabbs(false);
    gContactAddedCallback = &Impl::combineMaterials;
  }

  ~Impl() {
    for (auto& c : colliders)
      if (c && c->inWorld) leave(*c);
    for (auto& b : bodies)
      if (b && b->inWorld) world.removeRigidBody(b->rb.get());
  }

  // Per-collider friction and bounciness: Bullet keeps them per object, but a car's compound
  // has several colliders, so we pick them from the child shapes as contacts are made.
  static const Collider* materialOf(const btCollisionObjectWrapper* w) {
    if (auto* c = static_cast<const Collider*>(w->getCollisionShape()->getUserPointer())) return c;
    return nullptr;
  }
  static bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                               const btCollisionObjectWrapper* w1, int, int) {
    const Collider* a = materialOf(w0);
    const Collider* b = materialOf(w1);
    float fa = a ? a->desc.friction : static_cast<float>(w0->getCollisionObject()->getFriction());
    float fb = b ? b->desc.friction : static_cast<float>(w1->getCollisionObject()->getFriction());
    float ra = a ? a->desc.bounciness : 0.0f;
    float rb = b ? b->desc.bounciness : 0.0f;
    cp.m_combinedFriction = 0.5f * (fa + fb);
    cp.m_combinedRestitution = std::max(ra, rb);
    return true;
  }

  // ---- lookups ----
  Body* body(BodyId id) const {
    std::uint32_t i = raw(id);
    return i >= 1 && i <= bodies.size() ? bodies[i - 1].get() : nullptr;
  }
  Collider* collider(ColliderId id) const { return colliderByRaw(raw(id)); }
  Collider* colliderByRaw(std::uint32_t i) const {
    return i >= 1 && i <= colliders.size() ? colliders[i - 1].get() : nullptr;
  }
  Wheel* wheel(WheelId id) const {
    std::uint32_t i = raw(id);
    return i >= 1 && i <= wheels.size() ? wheels[i - 1].get() : nullptr;
  }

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

  // ---- shapes ----
  void buildShape(Collider& c) {
    const Shape& s = c.desc.shape;
    if (auto* box = std::get_if<BoxShape>(&s)) {
      Vector3 h = box->size * 0.5f;
      c.shape =
          std::make_unique<btBoxShape>(btVector3(std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)));
    } else if (auto* sp = std::get_if<SphereShape>(&s)) {
      c.shape = std::make_unique<btSphereShape>(sp->radius);
    } else if (auto* cap = std::get_if<CapsuleShape>(&s)) {
      float h = std::max(cap->height - 2 * cap->radius, 0.0f);
      if (cap->axis == Axis::X)
        c.shape = std::make_unique<btCapsuleShapeX>(cap->radius, h);
      else if (cap->axis == Axis::Z)
        c.shape = std::make_unique<btCapsuleShapeZ>(cap->radius, h);
      else
        c.shape = std::make_unique<btCapsuleShape>(cap->radius, h);
    } else if (auto* mesh = std::get_if<MeshShape>(&s)) {
      c.meshVertices.reserve(mesh->vertices.size() * 3);
      for (Vector3 v : mesh->vertices) c.meshVertices.insert(c.meshVertices.end(), {v.x, v.y, v.z});
      c.meshIndices.assign(mesh->indices.begin(), mesh->indices.end());
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(c.meshIndices.size() / 3);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(c.meshIndices.data());
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = static_cast<int>(mesh->vertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(c.meshVertices.data());
      part.m_vertexStride = 3 * sizeof(float);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      c.meshArray = std::make_unique<btTriangleIndexVertexArray>();
      c.meshArray->addIndexedMesh(part, PHY_INTEGER);
      c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
      // The mesh data is copied above; the desc need not keep a second copy.
      c.desc.shape = MeshShape{};
    }
    c.shape->setUserPointer(&c);
    c.shape->setUserIndex(static_cast<int>(c.id));
    c.volume = shapeVolume(c.desc.shape);
  }

  bool isSolidChild(const Collider& c) const { return c.desc.enabled && !c.desc.isTrigger; }

  // Centre of mass and inertia from the solid colliders: volume-weighted centre, and principal
  // moments about it along the root's axes (products of inertia are dropped).
  void computeMassProperties(Body& b) {
    float total = 0;
    btVector3 centre(0, 0, 0);
    for (std::uint32_t id : b.colliders) {
      Collider& c = *colliderByRaw(id);
      if (!isSolidChild(c)) continue;
      total += c.volume;
      centre += colliderLocal(c).getOrigin() * c.volume;
    }
    if (!b.comSet) b.com = total > 0 ? centre / total : btVector3(0, 0, 0);
    if (b.inertiaSet) return;
    float mass = b.desc.mass;
    if (total <= 0) {
      b.inertia = btVector3(1, 1, 1) * (0.1f * mass);
      return;
    }
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (std::uint32_t id : b.colliders) {
      Collider& c = *colliderByRaw(id);
      if (!isSolidChild(c)) continue;
      float m = mass * c.volume / total;
      btVector3 principal;
      c.shape->calculateLocalInertia(m, principal);
      btTransform t = colliderLocal(c);
      btMatrix3x3 r = t.getBasis();
      btMatrix3x3 local = r.scaled(principal) * r.transpose();
      btVector3 d = t.getOrigin() - b.com;
      btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),  //
                        -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),  //
                        -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
      for (int i = 0; i < 3; ++i) sum[i] += local[i] + shift[i] * m;
    }
    b.inertia = btVector3(sum[0][0], sum[1][1], sum[2][2]);
  }

  void applyMassProperties(Body& b) {
    if (b.desc.type != BodyType::Dynamic) {
      b.rb->setMassProps(0, btVector3(0, 0, 0));
    } else {
      b.rb->setMassProps(b.desc.mass, b.inertia);
    }
    // setMassProps marks massless bodies static; a kinematic one must stay kinematic.
    b.rb->setCollisionFlags(flagsFor(b.tag.motion, false));
    b.rb->updateInertiaTensor();
  }

  // Moves the centre of mass without moving the body: the root stays put, the Bullet body (which
  // lives at the centre of mass) is shifted and its velocity re-expressed at the new point.
  void moveCenterOfMass(Body& b, const btVector3& newCom) {
    btTransform root = rootTransform(b);
    btTransform rootPrev = b.rb->getInterpolationWorldTransform() * translation(-b.com);
    btVector3 oldWorld = b.rb->getWorldTransform().getOrigin();
    b.com = newCom;
    btTransform comWorld = root * translation(newCom);
    b.rb->setLinearVelocity(b.rb->getLinearVelocity() +
                            b.rb->getAngularVelocity().cross(comWorld.getOrigin() - oldWorld));
    b.rb->setWorldTransform(comWorld);
    b.rb->setInterpolationWorldTransform(rootPrev * translation(newCom));
    btCompoundShape& compound = *b.compound;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      auto* c = static_cast<Collider*>(compound.getChildShape(i)->getUserPointer());
      btTransform local = c ? colliderLocal(*c) : btTransform::getIdentity();
      compound.updateChildTransform(i, translation(-newCom) * local, false);
    }
    compound.recalculateLocalAabb();
    if (b.inWorld) world.updateSingleAabb(b.rb.get());
  }

  // Rebuilds a body's compound after colliders came, went or were switched (rare: spawning,
  // damage), then refreshes the automatic mass properties.
  void rebuildCompound(Body& b) {
    btTransform root = rootTransform(b);
    btCompoundShape& compound = *b.compound;
    while (compound.getNumChildShapes() > 0)
      compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    computeMassProperties(b);
    b.tag.layerBits = 0;
    for (std::uint32_t id : b.colliders) {
      Collider& c = *colliderByRaw(id);
      if (!isSolidChild(c)) continue;
      compound.addChildShape(translation(-b.com) * colliderLocal(c), c.shape.get());
      b.tag.layerBits |= 1u << c.desc.layer;
    }
    if (compound.getNumChildShapes() == 0)
      compound.addChildShape(btTransform::getIdentity(), &b.placeholder);
    btTransform comWorld = root * translation(b.com);
    b.rb->setWorldTransform(comWorld);
    b.rb->setInterpolationWorldTransform(comWorld);
    applyMassProperties(b);
    if (b.inWorld) {
      world.updateSingleAabb(b.rb.get());
      // Cached child collision algorithms point at the old children.
      broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.rb->getBroadphaseHandle(),
                                                                &dispatcher);
    }
  }

  // ---- world membership ----
  static int flagsFor(Motion m, bool trigger) {
    int f = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (m == kStatic) f |= btCollisionObject::CF_STATIC_OBJECT;
    if (m == kKinematic && !trigger) f |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (trigger) f |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    return f;
  }
  static void setActivation(btCollisionObject& o, Motion m) {
    // Static pieces sleep so the world skips their bounds every step; everything that moves is
    // kept awake (the game's bodies are few and always busy).
    o.forceActivationState(m == kStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
  }

  void syncObjectMembership(Collider& c) {
    if (!c.object) return;
    Body* b = body(c.desc.body);
    bool want = c.desc.enabled && (!b || b->desc.enabled);
    if (want == c.inWorld) return;
    if (c.tag.motion == kStatic) {
      staticRebuildIn = 3;
      ++staticGeneration;
    }
    if (want) {
      c.object->setWorldTransform(colliderWorld(c));
      if (b) {
        world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
      } else {
        btVector3 lo, hi;
        c.shape->getAabb(c.object->getWorldTransform(), lo, hi);
        c.object->setBroadphaseHandle(broadphase.createProxy(
            lo, hi, c.shape->getShapeType(), c.object.get(), btBroadphaseProxy::DefaultFilter,
            btBroadphaseProxy::AllFilter, &dispatcher));
      }
      setActivation(*c.object, c.tag.motion);
      world.updateSingleAabb(c.object.get());
    } else {
      dropContactsOf([&](std::uint32_t id) { return id == c.id; });
      leave(c);
    }
    c.inWorld = want;
  }

  // Colliders without a body live in the broadphase only, outside Bullet's list of collision
  // objects: the world walks that list several times a step (bounds, islands, kinematic
  // state), and a track has thousands of pieces that never move. Pairs, casts and contacts
  // come from the broadphase, so they see the pieces all the same.
  void leave(Collider& c) {
    if (c.desc.body != BodyId::None) {
      world.removeCollisionObject(c.object.get());
      return;
    }
    btBroadphaseProxy* proxy = c.object->getBroadphaseHandle();
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase.destroyProxy(proxy, &dispatcher);
    c.object->setBroadphaseHandle(nullptr);
  }

  void syncBodyMembership(Body& b) {
    bool want = b.desc.enabled;
    if (want != b.inWorld) {
      if (want) {
        world.addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
        applyGravitySetting(b);
        setActivation(*b.rb, b.tag.motion);
        world.updateSingleAabb(b.rb.get());
      } else {
        dropContactsOf([&](std::uint32_t id) {
          const Collider* c = colliderByRaw(id);
          return c && c->desc.body == BodyId{b.id};
        });
        world.removeRigidBody(b.rb.get());
      }
      b.inWorld = want;
    }
    for (std::uint32_t id : b.colliders) syncObjectMembership(*colliderByRaw(id));
  }

  void applyGravitySetting(Body& b) {
    int f = b.rb->getFlags();
    if (b.desc.useGravity) {
      b.rb->setFlags(f & ~BT_DISABLE_WORLD_GRAVITY);
      b.rb->setGravity(world.getGravity());
    } else {
      b.rb->setFlags(f | BT_DISABLE_WORLD_GRAVITY);
      b.rb->setGravity(btVector3(0, 0, 0));
    }
  }

  // ---- contacts ----
  std::uint32_t colliderOf(const btCollisionObject* o, int childIndex) const {
    const ObjectTag* t = tagOf(o);
    if (!t) return 0;
    if (t->collider) return t->collider;
    auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) {
      childIndex = 0;
    }
    return static_cast<std::uint32_t>(compound->getChildShape(childIndex)->getUserIndex());
  }

  btVector3 velocityAt(BodyId id, const btVector3& point) const {
    Body* b = body(id);
    if (!b) return btVector3(0, 0, 0);
    return b->rb->getVelocityInLocalPoint(point - b->rb->getCenterOfMassPosition());
  }
  btVector3 impactVelocityAt(const btCollisionObject* o, const btVector3& point) const {
    const ObjectTag* t = tagOf(o);
    Body* b = t ? body(BodyId{t->body}) : nullptr;
    if (!b) return btVector3(0, 0, 0);
    return b->stepLinear + b->stepAngular.cross(point - b->rb->getCenterOfMassPosition());
  }

  void gatherContacts() {
    contacts.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int points = m->getNumContacts();
      if (points == 0) continue;
      int deepest = 0;
      for (int p = 1; p < points; ++p)
        if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance())
          deepest = p;
      const btManifoldPoint& pt = m->getContactPoint(deepest);
      Contact c;
      c.a = colliderOf(m->getBody0(), pt.m_index0);
      c.b = colliderOf(m->getBody1(), pt.m_index1);
      if (c.a == 0 || c.b == 0 || c.a == c.b) continue;
      c.key = pairKey(c.a, c.b);
      c.point = pt.getPositionWorldOnB();
      c.normal = pt.m_normalWorldOnB;
      c.relativeVelocity =
          impactVelocityAt(m->getBody0(), c.point) - impactVelocityAt(m->getBody1(), c.point);
      contacts.push_back(c);
    }
    // Fixed order whatever Bullet's manifold order was; one entry per collider pair.
    std::stable_sort(contacts.begin(), contacts.end(),
                     [](const Contact& x, const Contact& y) { return x.key < y.key; });
    contacts.erase(std::unique(contacts.begin(), contacts.end(),
                               [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                   contacts.end());
  }

  void report(const Contact& c, bool begin) {
    const Collider* a = colliderByRaw(c.a);
    const Collider* b = colliderByRaw(c.b);
    if (!a || !b) return;
    if (a->desc.isTrigger || b->desc.isTrigger) {
      const Collider* trig = a->desc.isTrigger ? a : b;
      const Collider* other = trig == a ? b : a;
      TriggerEvent e{ColliderId{trig->id}, ColliderId{other->id}, trig->desc.userId,
                     other->desc.userId};
      (begin ? events.triggerEnter : events.triggerExit).push_back(e);
      return;
    }
    CollisionEvent e;
    e.a = ColliderId{c.a};
    e.b = ColliderId{c.b};
    e.userIdA = a->desc.userId;
    e.userIdB = b->desc.userId;
    if (begin) {
      e.point = ours(c.point);
      e.normal = ours(c.normal);
      e.relativeVelocity = ours(c.relativeVelocity);
      events.collisionBegin.push_back(e);
    } else {
      events.collisionEnd.push_back(e);
    }
  }

  void diffContacts() {
    auto cur = contacts.begin();
    auto prev = previousContacts.begin();
    while (cur != contacts.end() || prev != previousContacts.end()) {
      if (prev == previousContacts.end() || (cur != contacts.end() && cur->key < prev->key)) {
        report(*cur++, true);
      } else if (cur == contacts.end() || prev->key < cur->key) {
        report(*prev++, false);
      } else {
        ++cur;
        ++prev;
      }
    }
    std::swap(contacts, previousContacts);
  }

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

  bool childAccepted(const CastFilter& f, std::uint32_t colliderId) const {
    const Collider* c = colliderByRaw(colliderId);
    return c && ((1u << c->desc.layer) & f.layerMask) != 0;
  }

  // Rays are what every wheel casts every step, so boxes and spheres are hit analytically:
  // exact (Bullet's iterative convex cast leaves millimetres of noise against a 200 m slab,
  // which a stiff spring turns into jitter) and several times cheaper. Other shapes go to Bullet.
  struct RayQuery : btBroadphaseRayCallback {
    const Impl* impl;
    CastFilter filter;
    btVector3 from, dir;
    btScalar length;
    btScalar best;
    btVector3 normal{0, 1, 0};
    std::uint32_t hitCollider = 0;

    RayQuery(const Impl* i, const CastFilter& f, const btVector3& origin,
             const btVector3& direction, btScalar maxDistance)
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
          btCollisionWorld::rayTestSingle(translation(from), translation(to), object, shape, xf,
                                          cb);
          if (cb.hasHit()) accept(cb.m_closestHitFraction * best, cb.m_hitNormalWorld, id);
        }
      }
    }
  };

  struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const Impl* impl;
    CastFilter filter;
    std::uint32_t hitCollider = 0;
    SweepCallback(const Impl* i, const CastFilter& f, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), impl(i), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      std::uint32_t id = impl->colliderOf(r.m_hitCollisionObject, child);
      if (!impl->childAccepted(filter, id)) return m_closestHitFraction;
      hitCollider = id;
      return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
  };

  RaycastHit makeHit(std::uint32_t colliderId, const btVector3& point, const btVector3& normal,
                     float distance) const {
    RaycastHit h;
    h.point = ours(point);
    h.normal = ours(normal.normalized());
    h.distance = distance;
    h.collider = ColliderId{colliderId};
    if (const Collider* c = colliderByRaw(colliderId)) {
      h.userId = c->desc.userId;
      h.body = c->desc.body;
    }
    return h;
  }

  std::optional<RaycastHit> castRay(const btVector3& from, const btVector3& dir, float length,
                                    const CastFilter& f) const {
    RayQuery q(this, f, from, dir, length);
    // The broadphase hands us every collider whose bounds the ray crosses.
    const_cast<btDbvtBroadphase&>(broadphase).rayTest(from, from + dir * length, q);
    if (q.hitCollider == 0) return std::nullopt;
    return makeHit(q.hitCollider, from + dir * q.best, q.normal, static_cast<float>(q.best));
  }

  // ---- wheel casts ----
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

  // Every solid static collider whose bounds meet a box round the casts, in id order so the
  // casts do not depend on when the list was gathered.
  void gatherStatics(StaticsNearby& near, const btVector3& lo, const btVector3& hi) {
    struct Gather : btDbvt::ICollide {
      std::vector<Candidate>* out = nullptr;
      void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const ObjectTag* t = tagOf(object);
        if (t && t->body == 0 && t->collider != 0 && !t->trigger)
          out->push_back({proxy->m_aabbMin, proxy->m_aabbMax, object, t->collider, t->layerBits});
      }
    } gather;
    btVector3 margin(kGatherReach, kGatherRise, kGatherReach);
    near.boxMin = lo - margin;
    near.boxMax = hi + margin;
    near.list.clear();
    gather.out = &near.list;
    // Both of the broadphase's trees (pieces just added wait in the moving one), walked with a
    // kept stack: Bullet's own box query allocates one per call.
    btDbvtVolume box = btDbvtVolume::FromMM(near.boxMin, near.boxMax);
    for (btDbvt& tree : broadphase.m_sets)
      tree.collideTVNoStackAlloc(tree.m_root, box, gatherStack, gather);
    std::sort(near.list.begin(), near.list.end(),
              [](const Candidate& a, const Candidate& b) { return a.collider < b.collider; });
    near.generation = staticGeneration;
  }

  // The bodies as they stand at the start of the step (bounds from the current pose, not the
  // broadphase's, which Bullet leaves where the last step predicted).
  void gatherMovers() {
    movers.clear();
    for (auto& bp : bodies) {
      if (!bp || !bp->inWorld) continue;
      Candidate c;
      c.object = bp->rb.get();
      bp->compound->getAabb(bp->rb->getWorldTransform(), c.min, c.max);
      movers.push_back(c);
    }
    moversReady = true;
  }

  // A wheel's ray: the same exact tests castRay makes, on the body's gathered statics and the
  // nearby bodies (nearScratch) instead of a walk through the whole broadphase.
  std::optional<RaycastHit> castWheelRay(const StaticsNearby& statics, const btVector3& from,
                                         const btVector3& dir, float length, const CastFilter& f) {
    btVector3 to = from + dir * length;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    RayQuery q(this, f, from, dir, length);
    for (const Candidate& c : statics.list) {
      if (!overlaps(c, lo, hi) || (c.layerBits & f.layerMask) == 0) continue;
      q.testShape(c.object, c.object->getCollisionShape(), c.object->getWorldTransform(),
                  c.collider);
    }
    for (const Candidate* c : nearScratch)
      if (overlaps(*c, lo, hi)) q.visit(c->object);
    if (q.hitCollider == 0) return std::nullopt;
    return makeHit(q.hitCollider, from + dir * q.best, q.normal, static_cast<float>(q.best));
  }

  std::optional<RaycastHit> castSphere(const btVector3& from, float radius, const btVector3& dir,
                                       float length, const CastFilter& f) const {
    btSphereShape sphere(radius);
    btVector3 to = from + dir * length;
    SweepCallback cb(this, f, from, to);
    world.convexSweepTest(&sphere, translation(from), translation(to), cb);
    if (!cb.hasHit()) return std::nullopt;
    return makeHit(cb.hitCollider, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                   static_cast<float>(cb.m_closestHitFraction) * length);
  }

  // ---- the step ----
  void preStep(float dt) {
    moversReady = false;
    for (auto& bp : bodies) {
      if (!bp || !bp->inWorld) continue;
      Body& b = *bp;
      if (b.desc.interpolation == Interpolation::Interpolate) b.previousPose = rootPose(b);
      if (b.desc.type == BodyType::Dynamic) {
        btRigidBody& rb = *b.rb;
        btVector3 v = rb.getLinearVelocity() + b.pendingAcceleration * rb.getLinearFactor() * dt;
        btVector3 w =
            rb.getAngularVelocity() + b.pendingAngularAcceleration * rb.getAngularFactor() * dt;
        rb.setLinearVelocity(v * (1.0f / (1.0f + b.desc.drag * dt)));
        rb.setAngularVelocity(w * (1.0f / (1.0f + b.desc.angularDrag * dt)));
        b.pendingAcceleration.setZero();
        b.pendingAngularAcceleration.setZero();
        if (!b.wheels.empty()) stepWheels(b, dt);
      }
      b.stepLinear = b.rb->getLinearVelocity();
      b.stepAngular = b.rb->getAngularVelocity();
      // Triggers riding on a body follow it; they are tested where the body is at step start,
      // like everything else.
      for (std::uint32_t id : b.colliders) {
        Collider& c = *colliderByRaw(id);
        if (c.inWorld && c.desc.body != BodyId::None) c.object->setWorldTransform(colliderWorld(c));
      }
    }
  }

  void stepWheels(Body& b, float dt) {
    btRigidBody& rb = *b.rb;
    btTransform root = rootTransform(b);
    btQuaternion rootRot = bt(rootPose(b).rotation);
    btVector3 comWorld = rb.getCenterOfMassPosition();
    CastFilter f;
    f.excludeBody = b.id;

    // Where the wheels hang and how far down they look; what is near those casts.
    btVector3 reachMin(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), reachMax = -reachMin;
    for (std::uint32_t id : b.wheels) {
      Wheel& w = *wheels[id - 1];
      const WheelDesc& d = w.desc;
      btQuaternion mount = rootRot * bt(d.mountRotation);
      w.up = quatRotate(mount, btVector3(0, 1, 0));
      float steer = w.steer * mathf::kDegToRad;
      w.forward = quatRotate(mount, btVector3(std::sin(steer), 0, std::cos(steer)));
      w.top = root * bt(d.center);
      btVector3 end = w.top - w.up * (d.suspensionDistance + d.radius);
      reachMin.setMin(w.top);
      reachMin.setMin(end);
      reachMax.setMax(w.top);
      reachMax.setMax(end);
    }
    StaticsNearby& statics = b.wheelStatics;
    if (statics.generation != staticGeneration ||
        !contains(statics.boxMin, statics.boxMax, reachMin, reachMax))
      gatherStatics(statics, reachMin, reachMax);
    if (!moversReady) gatherMovers();
    nearScratch.clear();
    for (const Candidate& m : movers)
      if (m.object != b.rb.get() && overlaps(m, reachMin, reachMax)) nearScratch.push_back(&m);

    // Pass 1: where each wheel meets the ground and how hard the spring pushes.
    groundedScratch.clear();
    for (std::uint32_t id : b.wheels) {
      Wheel& w = *wheels[id - 1];
      const WheelDesc& d = w.desc;
      const btVector3& top = w.top;
      btVector3 down = -w.up;
      f.layerMask = d.layerMask;
      std::optional<RaycastHit> hit =
          d.sphereCast ? castSphere(top, d.radius, down, d.suspensionDistance, f)
                       : castWheelRay(statics, top, down, d.suspensionDistance + d.radius, f);
      w.grounded = hit.has_value();
      if (!w.grounded) {
        w.extension = d.suspensionDistance;
        w.hit = WheelHit{};
        continue;
      }
      float reach = d.sphereCast ? hit->distance : hit->distance - d.radius;
      w.extension = mathf::clamp(reach, 0.0f, d.suspensionDistance);
      btVector3 point = bt(hit->point);
      w.groundBody = raw(hit->body);
      w.relativeVelocity =
          rb.getVelocityInLocalPoint(point - comWorld) - velocityAt(hit->body, point);
      float compressionSpeed = static_cast<float>(w.relativeVelocity.dot(down));
      w.hit = WheelHit{};
      w.hit.point = hit->point;
      w.hit.normal = hit->normal;
      w.hit.collider = hit->collider;
      w.hit.userId = hit->userId;
      w.hit.force = tyre::suspensionForce(d.suspensionSpring, d.suspensionDistance, w.extension,
                                          compressionSpeed);
      groundedScratch.push_back(id);
    }
    if (groundedScratch.empty()) {
      for (std::uint32_t id : b.wheels) spinAirborne(*wheels[id - 1], dt);
      return;
    }

    // Pass 2: tyre forces, sharing the body's mass between the wheels on the ground.
    float share = 1.0f / static_cast<float>(groundedScratch.size());
    btVector3 g = b.desc.useGravity ? world.getGravity() : btVector3(0, 0, 0);
    for (std::uint32_t id : b.wheels) {
      Wheel& w = *wheels[id - 1];
      if (!w.grounded) {
        spinAirborne(w, dt);
        continue;
      }
      const WheelDesc& d = w.desc;
      btVector3 n = bt(w.hit.normal);
      btVector3 fwd = w.forward - n * w.forward.dot(n);
      if (fwd.length2() < 1e-8f) fwd = n.cross(quatRotate(rootRot, btVector3(1, 0, 0)));
      fwd.normalize();
      btVector3 side = n.cross(fwd);
      btVector3 point = bt(w.hit.point);
      btVector3 app = point + w.up * d.forceAppPointDistance;
      Body* ground = body(BodyId{w.groundBody});
      const btVector3& rel = w.relativeVelocity;

      tyre::Input in;
      in.dt = dt;
      in.radius = d.radius;
      in.inertia = tyre::wheelInertia(d.mass, d.radius);
      in.motorTorque = w.motor;
      in.brakeTorque = w.brake;
      in.angularVelocity = w.angularVelocity;
      in.load = w.hit.force;
      in.forwardSpeed = static_cast<float>(rel.dot(fwd));
      in.sidewaysSpeed = static_cast<float>(rel.dot(side));
      in.forwardGravity = static_cast<float>(g.dot(fwd));
      in.sidewaysGravity = static_cast<float>(g.dot(side));
      in.forwardMass = share / static_cast<float>(rb.computeImpulseDenominator(app, fwd));
      in.sidewaysMass = share / static_cast<float>(rb.computeImpulseDenominator(app, side));
      in.bodyMass = share * b.desc.mass;
      in.forwardFriction = &d.forwardFriction;
      in.sidewaysFriction = &d.sidewaysFriction;
      tyre::Output out = tyre::solve(in);

      w.angularVelocity = out.angularVelocity;
      w.hit.forwardDir = ours(fwd);
      w.hit.sidewaysDir = ours(side);
      w.hit.forwardSlip = out.forwardSlip;
      w.hit.sidewaysSlip = out.sidewaysSlip;
      btVector3 force = n * w.hit.force + fwd * out.forwardForce + side * out.sidewaysForce;
      rb.applyForce(force, app - comWorld);
      if (ground && ground->desc.type == BodyType::Dynamic)
        ground->rb->applyForce(-force, app - ground->rb->getCenterOfMassPosition());
      advanceSpin(w, dt);
    }
  }

  static void advanceSpin(Wheel& w, float dt) {
    w.spinDegrees =
        mathf::repeat(w.spinDegrees + w.angularVelocity * dt * mathf::kRadToDeg, 360.0f);
  }

  static void spinAirborne(Wheel& w, float dt) {
    w.angularVelocity = tyre::spinInAir(w.angularVelocity, w.motor, w.brake,
                                        tyre::wheelInertia(w.desc.mass, w.desc.radius), dt);
    advanceSpin(w, dt);
  }

  void step(float dt) {
    if (dt <= 0) return;
    preStep(dt);
    // One call, one step of exactly dt: no substeps, no interpolation of Bullet's own.
    world.stepSimulation(dt, 0);
    // The broadphase moves resting proxies into its static tree a step or two after they
    // arrive, inserting them one by one; a track laid piece after piece along the road makes
    // that tree lopsided, and every wheel ray pays for it. Rebuild it once things are settled.
    if (staticRebuildIn > 0 && --staticRebuildIn == 0) broadphase.optimize();
    gatherContacts();
    diffContacts();
  }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const WorldSettings& settings)
    : impl_(std::make_unique<Impl>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
  impl_->step(dt);
}

PhysicsEvents PhysicsWorld::drainEvents() {
  PhysicsEvents out;
  std::swap(out, impl_->events);
  return out;
}

Vector3 PhysicsWorld::gravity() const {
  return ours(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(Vector3 g) {
  impl_->world.setGravity(bt(g));
  for (auto& b : impl_->bodies)
    if (b && b->desc.type == BodyType::Dynamic) impl_->applyGravitySetting(*b);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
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

// ---- bodies ----

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
  auto b = std::make_unique<Impl::Body>();
  b->id = static_cast<std::uint32_t>(impl_->bodies.size() + 1);
  b->desc = desc;
  b->desc.mass = std::max(desc.mass, 1e-4f);
  b->compound = std::make_unique<btCompoundShape>(false);
  b->compound->addChildShape(btTransform::getIdentity(), &b->placeholder);
  b->tag.body = b->id;
  b->tag.motion = motionOf(desc.type);
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b->compound.get());
  info.m_startWorldTransform = bt(desc.pose);
  b->rb = std::make_unique<btRigidBody>(info);
  b->rb->setUserPointer(&b->tag);
  b->rb->setCollisionFlags(Impl::flagsFor(b->tag.motion, false));
  b->rb->setDamping(0, 0);
  b->rb->setSleepingThresholds(0, 0);
  b->previousPose = desc.pose;
  impl_->computeMassProperties(*b);
  impl_->applyMassProperties(*b);
  Impl::Body& ref = *b;
  impl_->bodies.push_back(std::move(b));
  impl_->syncBodyMembership(ref);
  return BodyId{ref.id};
}

void PhysicsWorld::destroyBody(BodyId id) {
  Impl::Body* b = impl_->body(id);
  if (!b) return;
  for (std::uint32_t w : std::vector<std::uint32_t>(b->wheels)) destroyWheel(WheelId{w});
  b->desc.enabled = false;
  impl_->syncBodyMembership(*b);
  for (std::uint32_t c : b->colliders) impl_->colliders[c - 1].reset();
  impl_->bodies[raw(id) - 1].reset();
}

bool PhysicsWorld::isValid(BodyId id) const {
  return impl_->body(id) != nullptr;
}

void PhysicsWorld::setBodyEnabled(BodyId id, bool enabled) {
  if (Impl::Body* b = impl_->body(id)) {
    b->desc.enabled = enabled;
    impl_->syncBodyMembership(*b);
  }
}

bool PhysicsWorld::isBodyEnabled(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b && b->desc.enabled;
}

BodyType PhysicsWorld::bodyType(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? b->desc.type : BodyType::Static;
}

Pose PhysicsWorld::pose(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? Impl::rootPose(*b) : Pose{};
}

void PhysicsWorld::setPose(BodyId id, const Pose& p, bool resetVelocity) {
  Impl::Body* b = impl_->body(id);
  if (!b) return;
  btTransform com = bt(p) * translation(b->com);
  b->rb->setWorldTransform(com);
  b->rb->setInterpolationWorldTransform(com);
  b->previousPose = p;
  if (resetVelocity) {
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
  }
  for (std::uint32_t c : b->colliders) {
    Impl::Collider& col = *impl_->colliderByRaw(c);
    if (col.inWorld) {
      col.object->setWorldTransform(impl_->colliderWorld(col));
      impl_->world.updateSingleAabb(col.object.get());
    }
  }
  if (b->inWorld) impl_->world.updateSingleAabb(b->rb.get());
}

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

void PhysicsWorld::moveKinematic(BodyId id, const Pose& target) {
  Impl::Body* b = impl_->body(id);
  if (!b) return;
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

void PhysicsWorld::setVelocity(BodyId id, Vector3 v) {
  Impl::Body* b = impl_->body(id);
  if (b && b->desc.type == BodyType::Dynamic) b->rb->setLinearVelocity(bt(v));
}

Vector3 PhysicsWorld::angularVelocity(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? ours(b->rb->getAngularVelocity()) : Vector3{};
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vector3 w) {
  Impl::Body* b = impl_->body(id);
  if (b && b->desc.type == BodyType::Dynamic) b->rb->setAngularVelocity(bt(w));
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
  float old = b->desc.mass;
  b->desc.mass = std::max(m, 1e-4f);
  // A set inertia scales with the mass, as it would for the same shape made heavier.
  if (b->inertiaSet) b->inertia *= b->desc.mass / old;
  impl_->computeMassProperties(*b);
  impl_->applyMassProperties(*b);
}

float PhysicsWorld::drag(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? b->desc.drag : 0.0f;
}
void PhysicsWorld::setDrag(BodyId id, float d) {
  if (Impl::Body* b = impl_->body(id)) b->desc.drag = std::max(d, 0.0f);
}
float PhysicsWorld::angularDrag(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? b->desc.angularDrag : 0.0f;
}
void PhysicsWorld::setAngularDrag(BodyId id, float d) {
  if (Impl::Body* b = impl_->body(id)) b->desc.angularDrag = std::max(d, 0.0f);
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
  if (!b) return;
  b->comSet = true;
  impl_->moveCenterOfMass(*b, bt(localOffset));
  if (!b->inertiaSet) {
    impl_->computeMassProperties(*b);
    impl_->applyMassProperties(*b);
  }
}

void PhysicsWorld::resetCenterOfMass(BodyId id) {
  Impl::Body* b = impl_->body(id);
  if (!b) return;
  b->comSet = false;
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
  if (!b) return;
  b->inertiaSet = true;
  b->inertia = bt(moments);
  impl_->applyMassProperties(*b);
}

void PhysicsWorld::resetInertiaTensor(BodyId id) {
  Impl::Body* b = impl_->body(id);
  if (!b) return;
  b->inertiaSet = false;
  impl_->computeMassProperties(*b);
  impl_->applyMassProperties(*b);
}

void PhysicsWorld::setLinearFactor(BodyId id, Vector3 factor) {
  if (Impl::Body* b = impl_->body(id)) b->rb->setLinearFactor(bt(factor));
}

void PhysicsWorld::setAngularFactor(BodyId id, Vector3 factor) {
  if (Impl::Body* b = impl_->body(id)) b->rb->setAngularFactor(bt(factor));
}

Vector3 PhysicsWorld::angularFactor(BodyId id) const {
  Impl::Body* b = impl_->body(id);
  return b ? ours(b->rb->getAngularFactor()) : Vector3::one();
}

void PhysicsWorld::addForce(BodyId id, Vector3 f, ForceMode mode) {
  Impl::Body* b = impl_->body(id);
  if (!b || b->desc.type != BodyType::Dynamic) return;
  btRigidBody& rb = *b->rb;
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(bt(f));
      break;
    case ForceMode::Acceleration:
      b->pendingAcceleration += bt(f);
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(bt(f));
      break;
    case ForceMode::VelocityChange:
      rb.setLinearVelocity(rb.getLinearVelocity() + bt(f) * rb.getLinearFactor());
      break;
  }
}

void PhysicsWorld::addTorque(BodyId id, Vector3 t, ForceMode mode) {
  Impl::Body* b = impl_->body(id);
  if (!b || b->desc.type != BodyType::Dynamic) return;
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
  if (!b || b->desc.type != BodyType::Dynamic) return;
  btRigidBody& rb = *b->rb;
  btVector3 rel = bt(worldPoint) - rb.getCenterOfMassPosition();
  btVector3 force = bt(f);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) force *= b->desc.mass;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    rb.applyForce(force, rel);
  } else {
    rb.applyImpulse(force, rel);
  }
}

// ---- colliders ----

ColliderId PhysicsWorld::createCollider(const ColliderDesc& desc) {
  Impl::Body* b = impl_->body(desc.body);
  if (desc.body != BodyId::None && !b) return ColliderId::None;
  bool isMesh = std::holds_alternative<MeshShape>(desc.shape);
  // Meshes are for the static track; Bullet's triangle meshes can't be simulated.
  if (isMesh && b) return ColliderId::None;
  auto c = std::make_unique<Impl::Collider>();
  c->id = static_cast<std::uint32_t>(impl_->colliders.size() + 1);
  c->desc = desc;
  c->desc.layer = static_cast<std::uint8_t>(std::min<int>(desc.layer, kLayerCount - 1));
  impl_->buildShape(*c);
  c->tag.body = b ? b->id : 0;
  c->tag.layerBits = 1u << c->desc.layer;
  c->tag.motion = b ? b->tag.motion : kStatic;
  c->tag.trigger = desc.isTrigger;
  if (!b || desc.isTrigger) {
    c->tag.collider = c->id;
    c->object = std::make_unique<btCollisionObject>();
    c->object->setCollisionShape(c->shape.get());
    c->object->setUserPointer(&c->tag);
    c->object->setCollisionFlags(Impl::flagsFor(c->tag.motion, desc.isTrigger));
    c->object->setFriction(desc.friction);
    c->object->setRestitution(desc.bounciness);
  }
  Impl::Collider& ref = *c;
  impl_->colliders.push_back(std::move(c));
  if (b) {
    b->colliders.push_back(ref.id);
    if (!desc.isTrigger) impl_->rebuildCompound(*b);
  }
  impl_->syncObjectMembership(ref);
  return ColliderId{ref.id};
}

void PhysicsWorld::destroyCollider(ColliderId id) {
  Impl::Collider* c = impl_->collider(id);
  if (!c) return;
  setColliderEnabled(id, false);
  if (Impl::Body* b = impl_->body(c->desc.body)) std::erase(b->colliders, c->id);
  impl_->colliders[raw(id) - 1].reset();
}

bool PhysicsWorld::isValid(ColliderId id) const {
  return impl_->collider(id) != nullptr;
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
  Impl::Collider* c = impl_->collider(id);
  if (!c || c->desc.enabled == enabled) return;
  c->desc.enabled = enabled;
  if (c->object) {
    impl_->syncObjectMembership(*c);
    return;
  }
  Impl::Body& b = *impl_->body(c->desc.body);
  if (!enabled) impl_->dropContactsOf([&](std::uint32_t other) { return other == c->id; });
  impl_->rebuildCompound(b);
}

bool PhysicsWorld::isColliderEnabled(ColliderId id) const {
  Impl::Collider* c = impl_->collider(id);
  return c && c->desc.enabled;
}

void PhysicsWorld::setColliderPose(ColliderId id, const Pose& p) {
  Impl::Collider* c = impl_->collider(id);
  if (!c) return;
  c->desc.pose = p;
  if (c->object) {
    c->object->setWorldTransform(impl_->colliderWorld(*c));
    if (c->inWorld) impl_->world.updateSingleAabb(c->object.get());
    if (c->tag.motion == kStatic) ++impl_->staticGeneration;
  }
  if (!c->object || c->desc.isTrigger) {
    if (Impl::Body* b = impl_->body(c->desc.body); b && !c->desc.isTrigger)
      impl_->rebuildCompound(*b);
  }
}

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

// ---- queries ----

std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) const {
  Vector3 dir = direction.normalized();
  if (dir == Vector3::zero() || maxDistance <= 0) return std::nullopt;
  return impl_->castRay(bt(origin), bt(dir), maxDistance, {layerMask, hitTriggers, 0});
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   bool hitTriggers) const {
  Vector3 dir = direction.normalized();
  if (dir == Vector3::zero() || maxDistance <= 0 || radius <= 0) return std::nullopt;
  return impl_->castSphere(bt(origin), radius, bt(dir), maxDistance, {layerMask, hitTriggers, 0});
}

// ---- wheels ----

WheelId PhysicsWorld::createWheel(const WheelDesc& desc) {
  Impl::Body* b = impl_->body(desc.body);
  if (!b || b->desc.type != BodyType::Dynamic) return WheelId::None;
  auto w = std::make_unique<Impl::Wheel>();
  w->id = static_cast<std::uint32_t>(impl_->wheels.size() + 1);
  w->desc = desc;
  w->extension = desc.suspensionDistance;
  b->wheels.push_back(w->id);
  impl_->wheels.push_back(std::move(w));
  return WheelId{b->wheels.back()};
}

void PhysicsWorld::destroyWheel(WheelId id) {
  Impl::Wheel* w = impl_->wheel(id);
  if (!w) return;
  if (Impl::Body* b = impl_->body(w->desc.body)) std::erase(b->wheels, w->id);
  impl_->wheels[raw(id) - 1].reset();
}

bool PhysicsWorld::isValid(WheelId id) const {
  return impl_->wheel(id) != nullptr;
}

const WheelDesc& PhysicsWorld::wheelDesc(WheelId id) const {
  static const WheelDesc kNone{};
  Impl::Wheel* w = impl_->wheel(id);
  return w ? w->desc : kNone;
}

void PhysicsWorld::setWheelDesc(WheelId id, const WheelDesc& desc) {
  Impl::Wheel* w = impl_->wheel(id);
  if (!w) return;
  BodyId body = w->desc.body;  // a wheel doesn't move between bodies
  w->desc = desc;
  w->desc.body = body;
}

void PhysicsWorld::setMotorTorque(WheelId id, float nm) {
  if (Impl::Wheel* w = impl_->wheel(id)) w->motor = nm;
}
void PhysicsWorld::setBrakeTorque(WheelId id, float nm) {
  if (Impl::Wheel* w = impl_->wheel(id)) w->brake = std::max(nm, 0.0f);
}
void PhysicsWorld::setSteerAngle(WheelId id, float degrees) {
  if (Impl::Wheel* w = impl_->wheel(id)) w->steer = degrees;
}
float PhysicsWorld::motorTorque(WheelId id) const {
  Impl::Wheel* w = impl_->wheel(id);
  return w ? w->motor : 0.0f;
}
float PhysicsWorld::brakeTorque(WheelId id) const {
  Impl::Wheel* w = impl_->wheel(id);
  return w ? w->brake : 0.0f;
}
float PhysicsWorld::steerAngle(WheelId id) const {
  Impl::Wheel* w = impl_->wheel(id);
  return w ? w->steer : 0.0f;
}
float PhysicsWorld::rpm(WheelId id) const {
  Impl::Wheel* w = impl_->wheel(id);
  return w ? w->angularVelocity * 60.0f / (2.0f * mathf::kPi) : 0.0f;
}
bool PhysicsWorld::isGrounded(WheelId id) const {
  Impl::Wheel* w = impl_->wheel(id);
  return w && w->grounded;
}
std::optional<WheelHit> PhysicsWorld::groundHit(WheelId id) const {
  Impl::Wheel* w = impl_->wheel(id);
  if (!w || !w->grounded) return std::nullopt;
  return w->hit;
}

Pose PhysicsWorld::wheelPose(WheelId id) const {
  Impl::Wheel* w = impl_->wheel(id);
  if (!w) return {};
  Impl::Body* b = impl_->body(w->desc.body);
  Pose root = Impl::rootPose(*b);
  Quaternion mount = root.rotation * w->desc.mountRotation;
  Vector3 top = root.position + root.rotation * w->desc.center;
  Vector3 centre = top - (mount * Vector3::up()) * w->extension;
  // Steered about the mount's up, then spun about its axle: angleAxis(steer, up) *
  // angleAxis(spin, right), multiplied out.
  float steer = w->steer * mathf::kDegToRad * 0.5f;
  float spin = w->spinDegrees * mathf::kDegToRad * 0.5f;
  float ss = std::sin(steer), cs = std::cos(steer), sp = std::sin(spin), cp = std::cos(spin);
  return {centre, mount * Quaternion{cs * sp, ss * cp, -ss * sp, cs * cp}};
}

int PhysicsWorld::bodyCount() const {
  return static_cast<int>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                        [](const auto& b) { return b != nullptr; }));
}

int PhysicsWorld::colliderCount() const {
  return static_cast<int>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                        [](const auto& c) { return c != nullptr; }));
}

}  // namespace engine::physics
