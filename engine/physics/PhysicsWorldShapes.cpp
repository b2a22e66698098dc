// Collider shapes and the mass properties a body gets from them.

#include <type_traits>

#include "engine/math/Mathf.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics {

// Turns collider and body descriptions into Bullet shapes and mass properties. The sane functions
// bound the input first; buildShape then makes the shape and stores its volume, which
// computeMassProperties uses to weight each solid collider. Throughout, the Bullet body sits at
// the centre of mass and the compound's children are offset by minus that centre, so
// rebuildCompound and moveCenterOfMass can change the centre while the root stays in place. Mass
// properties are computed before they are applied, and again whenever the solid colliders change.
float shapeVolume(const Shape& s) {
  constexpr float kPi = mathf::kPi;
  if (auto* b = std::get_if<BoxShape>(&s)) return std::fabs(b->size.x * b->size.y * b->size.z);
  if (auto* sp = std::get_if<SphereShape>(&s)) return 4.0f / 3.0f * kPi * std::pow(sp->radius, 3.f);
  if (auto* c = std::get_if<CapsuleShape>(&s)) {
    // A capsule's height includes both round caps. Height 2 with radius 0.5 leaves a cylinder of
    // length 1, and a volume of about 0.79 + 0.52 = 1.31.
    float cylinder = std::max(c->height - 2 * c->radius, 0.0f);
    return kPi * c->radius * c->radius * cylinder + 4.0f / 3.0f * kPi * std::pow(c->radius, 3.f);
  }
  // Meshes count as having no volume, so they add nothing to a mass sum.
  return 0.0f;
}

Vector3 shapeCenter(const Shape& s) {
  return std::visit(
      [](const auto& shape) -> Vector3 {
        // A mesh has no centre field; its vertices already carry its position.
        if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, MeshShape>) {
          return Vector3::zero();
        } else {
          return shape.center;
        }
      },
      s);
}

// ---- shapes ----
Pose sanePose(const Pose& p) {
  Pose out;
  out.position = limits::clampOr(p.position, -limits::kMaxLength, limits::kMaxLength, {});
  Quaternion q = p.rotation;
  // A rotation of almost zero length is replaced along with non-finite ones, as it has no
  // direction to normalize.
  bool finite = std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                std::isfinite(q.w) && q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-12f;
  out.rotation = finite ? q : Quaternion{};
  return out;
}

std::optional<ColliderDesc> saneCollider(const ColliderDesc& d) {
  using namespace limits;
  ColliderDesc out = d;
  out.pose = sanePose(d.pose);
  out.friction = clampOr(d.friction, 0, kMaxFriction, 0.6f);
  out.bounciness = clampOr(d.bounciness, 0, 1, 0);
  // Sizes are taken by magnitude before the clamp, so -2 becomes 2.
  auto length = [](float v, float fallback) {
    return clampOr(std::fabs(v), 0, kMaxLength, fallback);
  };
  auto centre = [](Vector3 c) { return clampOr(c, -kMaxLength, kMaxLength, {}); };
  if (auto* box = std::get_if<BoxShape>(&out.shape)) {
    box->center = centre(box->center);
    box->size = {length(box->size.x, 1), length(box->size.y, 1), length(box->size.z, 1)};
  } else if (auto* sp = std::get_if<SphereShape>(&out.shape)) {
    sp->center = centre(sp->center);
    sp->radius = length(sp->radius, 0.5f);
  } else if (auto* cap = std::get_if<CapsuleShape>(&out.shape)) {
    cap->center = centre(cap->center);
    cap->radius = length(cap->radius, 0.5f);
    cap->height = length(cap->height, 2);
  } else if (auto* mesh = std::get_if<MeshShape>(&out.shape)) {
    if (mesh->indices.size() < 3) return std::nullopt;
    // Leftover indices that do not make a whole triangle are cut off: 8 indices become 6, or two
    // triangles.
    mesh->indices.resize(mesh->indices.size() - mesh->indices.size() % 3);
    for (std::uint32_t i : mesh->indices)
      if (i >= mesh->vertices.size()) return std::nullopt;
    for (Vector3& v : mesh->vertices) v = centre(v);
  }
  return out;
}

BodyDesc saneBody(const BodyDesc& d) {
  using namespace limits;
  BodyDesc out = d;
  out.pose = sanePose(d.pose);
  out.mass = clampOr(d.mass, kMinMass, kMaxMass, 1);
  out.drag = clampOr(d.drag, 0, kMaxDrag, 0);
  out.angularDrag = clampOr(d.angularDrag, 0, kMaxDrag, 0.05f);
  return out;
}

void PhysicsWorld::Impl::buildShape(Collider& c) {
  const Shape& s = c.desc.shape;
  if (auto* box = std::get_if<BoxShape>(&s)) {
    Vector3 h = box->size * 0.5f;
    auto shape =
        std::make_unique<btBoxShape>(btVector3(std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)));
    // With its faces known a box meets a triangle face to face (several points at once, by
    // clipping) instead of one point of the general convex test per step, which lets a box
    // sliding over a mesh dip into it.
    if (c.desc.body != BodyId::None) shape->initializePolyhedralFeatures();
    c.shape = std::move(shape);
  } else if (auto* sp = std::get_if<SphereShape>(&s)) {
    c.shape = std::make_unique<btSphereShape>(sp->radius);
  } else if (auto* cap = std::get_if<CapsuleShape>(&s)) {
    // A capsule shorter than its two caps becomes a sphere: height 0.8 with radius 0.5 gives a
    // cylinder length of 0, not -0.2.
    float h = std::max(cap->height - 2 * cap->radius, 0.0f);
    if (cap->axis == Axis::X)
      c.shape = std::make_unique<btCapsuleShapeX>(cap->radius, h);
    else if (cap->axis == Axis::Z)
      c.shape = std::make_unique<btCapsuleShapeZ>(cap->radius, h);
    else
      c.shape = std::make_unique<btCapsuleShape>(cap->radius, h);
  } else if (auto* mesh = std::get_if<MeshShape>(&s)) {
    // Bullet's vertex array keeps pointers to these buffers rather than copying them, so the
    // collider owns them, and they must not be resized or freed while the shape exists.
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
    // The mesh shape refers to this array in turn, so the collider holds on to it too.
    c.meshArray = std::make_unique<btTriangleIndexVertexArray>();
    c.meshArray->addIndexedMesh(part, PHY_INTEGER);
    c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
    // The mesh data is copied above; the desc need not keep a second copy.
    c.desc.shape = MeshShape{};
  }
  // materialOf reads the collider back through this pointer, and colliderOf reads the id from the
  // user index, so both must be set on every shape.
  c.shape->setUserPointer(&c);
  c.shape->setUserIndex(static_cast<int>(c.id));
  c.volume = shapeVolume(c.desc.shape);
}

// Centre of mass and inertia from the solid colliders: volume-weighted centre, and principal
// moments about it along the root's axes (products of inertia are dropped).
void PhysicsWorld::Impl::computeMassProperties(Body& b) {
  float total = 0;
  btVector3 centre(0, 0, 0);
  for (std::uint32_t id : b.colliders) {
    Collider& c = *colliderByRaw(id);
    if (!isSolidChild(c)) continue;
    total += c.volume;
    // Each collider pulls the centre by its volume: volume 1 at x = 0 and volume 3 at x = 2 give
    // (0 + 6) / 4 = 1.5.
    centre += colliderLocal(c).getOrigin() * c.volume;
  }
  // A centre or inertia that was set explicitly is kept; only the automatic values follow the
  // colliders.
  if (!b.comSet) b.com = total > 0 ? centre / total : btVector3(0, 0, 0);
  if (b.inertiaSet) return;
  float mass = b.desc.mass;
  // Without solid volume there is nothing to weight by, so the body gets an even inertia that
  // grows with its mass, 100 per axis for a mass of 1000. This also avoids dividing by zero below.
  if (total <= 0) {
    b.inertia = btVector3(1, 1, 1) * (0.1f * mass);
    return;
  }
  btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (std::uint32_t id : b.colliders) {
    Collider& c = *colliderByRaw(id);
    if (!isSolidChild(c)) continue;
    // Mass is shared out by volume as if density were uniform: a mass of 1200 over volumes 1 and 3
    // gives 300 and 900.
    float m = mass * c.volume / total;
    btVector3 principal;
    c.shape->calculateLocalInertia(m, principal);
    btTransform t = colliderLocal(c);
    btMatrix3x3 r = t.getBasis();
    // Turns the shape's own principal moments into the root's axes, as R * diag * R transposed.
    btMatrix3x3 local = r.scaled(principal) * r.transpose();
    btVector3 d = t.getOrigin() - b.com;
    // Parallel axis term for a collider away from the centre of mass. With d = (0, 2, 0) the
    // diagonal is (4, 0, 4), so a mass of 300 adds 1200 about x and z and nothing about y.
    btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),  //
                      -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),  //
                      -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
    for (int i = 0; i < 3; ++i) sum[i] += local[i] + shift[i] * m;
  }
  b.inertia = btVector3(sum[0][0], sum[1][1], sum[2][2]);
}

void PhysicsWorld::Impl::applyMassProperties(Body& b) {
  if (b.desc.type != BodyType::Dynamic) {
    b.rb->setMassProps(0, btVector3(0, 0, 0));
  } else {
    b.rb->setMassProps(b.desc.mass, b.inertia);
  }
  // setMassProps marks massless bodies static; a kinematic one must stay kinematic.
  b.rb->setCollisionFlags(flagsFor(b.tag.motion, false));
  // setMassProps changes only the local inverse inertia; the world-space tensor has to be
  // refreshed from it.
  b.rb->updateInertiaTensor();
}

// Moves the centre of mass without moving the body: the root stays put, the Bullet body (which
// lives at the centre of mass) is shifted and its velocity re-expressed at the new point.
void PhysicsWorld::Impl::moveCenterOfMass(Body& b, const btVector3& newCom) {
  // Both root transforms are worked out before b.com changes, because they are found by undoing
  // the old offset.
  btTransform root = rootTransform(b);
  btTransform rootPrev = b.rb->getInterpolationWorldTransform() * translation(-b.com);
  btVector3 oldWorld = b.rb->getWorldTransform().getOrigin();
  b.com = newCom;
  btTransform comWorld = root * translation(newCom);
  // The new point turns with the body, so it gains the cross product of spin and offset: a shift
  // of 0.5 along x under a spin of 2 about z adds 1 along y.
  b.rb->setLinearVelocity(b.rb->getLinearVelocity() +
                          b.rb->getAngularVelocity().cross(comWorld.getOrigin() - oldWorld));
  b.rb->setWorldTransform(comWorld);
  // The interpolation transform gets the same shift, or the change of centre would look like
  // movement.
  b.rb->setInterpolationWorldTransform(rootPrev * translation(newCom));
  btCompoundShape& compound = *b.compound;
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    auto* c = static_cast<Collider*>(compound.getChildShape(i)->getUserPointer());
    // The placeholder has no collider behind it and sits at the root.
    btTransform local = c ? colliderLocal(*c) : btTransform::getIdentity();
    // Passing false puts off the bounds update, which is done once after the loop.
    compound.updateChildTransform(i, translation(-newCom) * local, false);
  }
  compound.recalculateLocalAabb();
  if (b.inWorld) world.updateSingleAabb(b.rb.get());
}

// Rebuilds a body's compound after colliders came, went or were switched (rare: spawning,
// damage), then refreshes the automatic mass properties.
void PhysicsWorld::Impl::rebuildCompound(Body& b) {
  // The root has to be read first, as computeMassProperties may change b.com, and the body is
  // placed again from this root below.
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
    // The body's layer bits are the union of its children's layers: layers 0 and 3 give 1 + 8 = 9.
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

}  // namespace engine::physics
