// The step: forces and drag, the wheels, then Bullet's step and the contact bookkeeping.

#include "engine/math/Mathf.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics {

namespace {
WheelFrictionCurve saneCurve(const WheelFrictionCurve& c, const WheelFrictionCurve& fallback) {
  using limits::clampOr;
  using limits::kMaxCurve;
  return {clampOr(c.extremumSlip, 1e-4f, kMaxCurve, fallback.extremumSlip),
          clampOr(c.extremumValue, 0, kMaxCurve, fallback.extremumValue),
          clampOr(c.asymptoteSlip, 1e-4f, kMaxCurve, fallback.asymptoteSlip),
          clampOr(c.asymptoteValue, 0, kMaxCurve, fallback.asymptoteValue),
          clampOr(c.stiffness, 0, kMaxCurve, fallback.stiffness)};
}
// The spring and damper as strong as one explicit step can follow: a spring stiffer than the
// body's share of mass over dt² (or a damper over dt) overshoots further every step and flings
// the body off (a car given a mass near nothing). Real cars are far below both.
SuspensionSpring steadySpring(SuspensionSpring s, float massShare, float dt) {
  s.spring = std::min(s.spring, massShare / (dt * dt));
  s.damper = std::min(s.damper, massShare / dt);
  return s;
}

}  // namespace

WheelDesc saneWheel(const WheelDesc& d) {
  using namespace limits;
  const WheelDesc defaults;
  WheelDesc out = d;
  out.center = clampOr(d.center, -kMaxLength, kMaxLength, {});
  out.mountRotation = sanePose({{}, d.mountRotation}).rotation;
  out.mass = clampOr(d.mass, kMinWheelMass, kMaxWheelMass, defaults.mass);
  out.radius = clampOr(d.radius, kMinWheelRadius, kMaxWheelRadius, defaults.radius);
  out.suspensionDistance =
      clampOr(d.suspensionDistance, 0, kMaxLength, defaults.suspensionDistance);
  out.forceAppPointDistance =
      clampOr(d.forceAppPointDistance, -kMaxLength, kMaxLength, defaults.forceAppPointDistance);
  out.suspensionSpring.spring = clampOr(d.suspensionSpring.spring, 0, kMaxSpring, 0);
  out.suspensionSpring.damper = clampOr(d.suspensionSpring.damper, 0, kMaxDamper, 0);
  out.suspensionSpring.targetPosition = clampOr(d.suspensionSpring.targetPosition, 0, 1, 0.5f);
  out.forwardFriction = saneCurve(d.forwardFriction, defaults.forwardFriction);
  out.sidewaysFriction = saneCurve(d.sidewaysFriction, defaults.sidewaysFriction);
  return out;
}

// ---- the step ----
void PhysicsWorld::Impl::preStep(float dt) {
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

void PhysicsWorld::Impl::stepWheels(Body& b, float dt) {
  btQuaternion rootRot = bt(rootPose(b).rotation);
  btVector3 comWorld = b.rb->getCenterOfMassPosition();
  aimWheels(b, rootTransform(b), rootRot);
  if (!castWheels(b, comWorld, dt)) {
    for (std::uint32_t id : b.wheels) spinAirborne(*wheels.find(id), dt);
    return;
  }
  driveWheels(b, rootRot, comWorld, dt);
}

void PhysicsWorld::Impl::aimWheels(Body& b, const btTransform& root, const btQuaternion& rootRot) {
  // Where the wheels hang and how far down they look; what is near those casts.
  btVector3 reachMin(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), reachMax = -reachMin;
  for (std::uint32_t id : b.wheels) {
    Wheel& w = *wheels.find(id);
    const WheelDesc& d = w.desc;
    btQuaternion mount = rootRot * bt(d.mountRotation);
    w.up = quatRotate(mount, btVector3(0, 1, 0));
    float steer = w.steer * mathf::kDegToRad;
    w.forward = quatRotate(mount, btVector3(std::sin(steer), 0, std::cos(steer)));
    w.top = root * bt(d.center);
    btVector3 start = w.top + w.up * d.radius;
    btVector3 end = w.top - w.up * (d.suspensionDistance + d.radius);
    reachMin.setMin(start);
    reachMin.setMin(end);
    reachMax.setMax(start);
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
}

bool PhysicsWorld::Impl::castWheels(Body& b, const btVector3& comWorld, float dt) {
  // Where each wheel meets the ground and how hard the spring pushes.
  btRigidBody& rb = *b.rb;
  const StaticsNearby& statics = b.wheelStatics;
  CastFilter f;
  f.excludeBody = b.id;
  float wheelShare = b.desc.mass / static_cast<float>(b.wheels.size());  // kg per wheel
  groundedScratch.clear();
  for (std::uint32_t id : b.wheels) {
    Wheel& w = *wheels.find(id);
    const WheelDesc& d = w.desc;
    const btVector3& top = w.top;
    btVector3 down = -w.up;
    f.layerMask = d.layerMask;
    // A wheel's ray starts a radius above the hub: a hard landing can press a fully
    // compressed wheel's hub down to the road's surface, and a ray from there, inside the
    // road, would miss it and leave the car lying on its body with every wheel in the air.
    std::optional<CastHit> hit = d.sphereCast
                                     ? castSphere(top, d.radius, down, d.suspensionDistance, f)
                                     : castWheelRay(statics, top - down * d.radius, down,
                                                    d.suspensionDistance + 2 * d.radius, f);
    w.grounded = hit.has_value();
    if (!w.grounded) {
      w.extension = d.suspensionDistance;
      w.hit = WheelHit{};
      continue;
    }
    float reach = d.sphereCast ? hit->distance : hit->distance - 2 * d.radius;
    w.extension = mathf::clamp(reach, 0.0f, d.suspensionDistance);
    btVector3 point = bt(hit->point);
    w.groundBody = raw(hit->body);
    w.relativeVelocity =
        rb.getVelocityInLocalPoint(point - comWorld) - velocityAt(hit->body, point);
    float compressionSpeed = static_cast<float>(w.relativeVelocity.dot(down));
    // A spring pressed all the way in sits on its stop: the damper cannot pull it in further.
    // (On a car pitched against the road, its nose still down off a slope's foot, the speed
    // along the road has a share along the car's own down that reads as the spring
    // stretching, and would pin the wheels into the road.)
    if (w.extension <= 0) compressionSpeed = std::max(compressionSpeed, 0.0f);
    w.hit = WheelHit{};
    w.hit.point = hit->point;
    w.hit.normal = hit->normal;
    w.hit.collider = hit->collider;
    w.hit.userId = hit->userId;
    w.hit.force = tyre::suspensionForce(steadySpring(d.suspensionSpring, wheelShare, dt),
                                        d.suspensionDistance, w.extension, compressionSpeed);
    groundedScratch.push_back(id);
  }
  return !groundedScratch.empty();
}

void PhysicsWorld::Impl::driveWheels(Body& b, const btQuaternion& rootRot,
                                     const btVector3& comWorld, float dt) {
  // Tyre forces, sharing the body's mass between the wheels on the ground.
  btRigidBody& rb = *b.rb;
  float share = 1.0f / static_cast<float>(groundedScratch.size());
  btVector3 g = b.desc.useGravity ? world.getGravity() : btVector3(0, 0, 0);
  for (std::uint32_t id : b.wheels) {
    Wheel& w = *wheels.find(id);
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

void PhysicsWorld::Impl::advanceSpin(Wheel& w, float dt) {
  w.spinDegrees = mathf::repeat(w.spinDegrees + w.angularVelocity * dt * mathf::kRadToDeg, 360.0f);
}

void PhysicsWorld::Impl::spinAirborne(Wheel& w, float dt) {
  w.angularVelocity = tyre::spinInAir(w.angularVelocity, w.motor, w.brake,
                                      tyre::wheelInertia(w.desc.mass, w.desc.radius), dt);
  advanceSpin(w, dt);
}

void PhysicsWorld::Impl::step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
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

// ---- wheels ----

const WheelDesc& PhysicsWorld::wheelDesc(WheelId id) const {
  static const WheelDesc kNone{};
  Impl::Wheel* w = impl_->wheel(id);
  return w ? w->desc : kNone;
}

void PhysicsWorld::setWheelDesc(WheelId id, const WheelDesc& desc) {
  Impl::Wheel* w = impl_->wheel(id);
  if (!w) return;
  BodyId body = w->desc.body;  // a wheel doesn't move between bodies
  w->desc = saneWheel(desc);
  w->desc.body = body;
}

void PhysicsWorld::setMotorTorque(WheelId id, float nm) {
  if (Impl::Wheel* w = impl_->wheel(id)) w->motor = limits::clampOr(nm, -1e7f, 1e7f, 0);
}
void PhysicsWorld::setBrakeTorque(WheelId id, float nm) {
  if (Impl::Wheel* w = impl_->wheel(id)) w->brake = limits::clampOr(nm, 0, 1e7f, 0);
}
void PhysicsWorld::setSteerAngle(WheelId id, float degrees) {
  if (Impl::Wheel* w = impl_->wheel(id)) w->steer = limits::clampOr(degrees, -360, 360, 0);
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

}  // namespace engine::physics
