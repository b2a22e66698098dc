/*
 * Keeps a wheel's settings and drive inputs on a component and mirrors them into the physics
 * world, where the running wheel is known by id_. The values in desc_, motor_, brake_ and steer_
 * outlive that wheel: setters store them first and pass them on only while a wheel exists, and
 * rebuild() makes a new wheel from them. A wheel needs a current physics system, an owning body
 * with an id and an active component. The contact readers go the other way, taking the world's
 * last ground hit and measuring suspension travel from the transforms as they stand now.
 */
#include "engine/physics_scene/WheelCollider.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics_scene/Collider.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"

namespace engine {

namespace {
namespace limits = physics::limits;
using limits::require;

// Slips must stay above zero while values and stiffness may be zero. The prefix makes the message
// name the exact field, such as "forwardFriction.extremumSlip".
void requireCurve(const physics::WheelFrictionCurve& c, const std::string& what) {
  require(c.extremumSlip, 1e-4f, limits::kMaxCurve, what + ".extremumSlip");
  require(c.extremumValue, 0, limits::kMaxCurve, what + ".extremumValue");
  require(c.asymptoteSlip, 1e-4f, limits::kMaxCurve, what + ".asymptoteSlip");
  require(c.asymptoteValue, 0, limits::kMaxCurve, what + ".asymptoteValue");
  require(c.stiffness, 0, limits::kMaxCurve, what + ".stiffness");
}

// A missing key gives the fallback, but a key with the wrong type is an error rather than being
// ignored.
float number(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) throw SceneDataError(std::string("\"") + key + "\" must be a number");
  return it->get<float>();
}
}  // namespace

// Each field falls back to its present value, so {"stiffness": 2} changes the stiffness alone.
// Ranges are not checked here; setForwardFriction and setSidewaysFriction do that.
void ValueTraits<physics::WheelFrictionCurve>::load(physics::WheelFrictionCurve& v,
                                                    const nlohmann::json& j, LoadContext&) {
  if (!j.is_object()) throw SceneDataError("expected a friction curve object");
  v.extremumSlip = number(j, "extremumSlip", v.extremumSlip);
  v.extremumValue = number(j, "extremumValue", v.extremumValue);
  v.asymptoteSlip = number(j, "asymptoteSlip", v.asymptoteSlip);
  v.asymptoteValue = number(j, "asymptoteValue", v.asymptoteValue);
  v.stiffness = number(j, "stiffness", v.stiffness);
}
nlohmann::json ValueTraits<physics::WheelFrictionCurve>::save(const physics::WheelFrictionCurve& v,
                                                              SaveContext&) {
  return {{"extremumSlip", v.extremumSlip},
          {"extremumValue", v.extremumValue},
          {"asymptoteSlip", v.asymptoteSlip},
          {"asymptoteValue", v.asymptoteValue},
          {"stiffness", v.stiffness}};
}
// Built by hand with the same keys as save(). The text goes one way, since parse() in the header
// always returns false.
std::string ValueTraits<physics::WheelFrictionCurve>::print(const physics::WheelFrictionCurve& v) {
  return "{\"extremumSlip\":" + mathf::formatFloat(v.extremumSlip) +
         ",\"extremumValue\":" + mathf::formatFloat(v.extremumValue) +
         ",\"asymptoteSlip\":" + mathf::formatFloat(v.asymptoteSlip) +
         ",\"asymptoteValue\":" + mathf::formatFloat(v.asymptoteValue) +
         ",\"stiffness\":" + mathf::formatFloat(v.stiffness) + "}";
}

// Works as for the friction curve: absent keys keep their values, and setSuspensionSpring checks
// the ranges.
void ValueTraits<physics::SuspensionSpring>::load(physics::SuspensionSpring& v,
                                                  const nlohmann::json& j, LoadContext&) {
  if (!j.is_object()) throw SceneDataError("expected a spring object");
  v.spring = number(j, "spring", v.spring);
  v.damper = number(j, "damper", v.damper);
  v.targetPosition = number(j, "targetPosition", v.targetPosition);
}
nlohmann::json ValueTraits<physics::SuspensionSpring>::save(const physics::SuspensionSpring& v,
                                                            SaveContext&) {
  return {{"spring", v.spring}, {"damper", v.damper}, {"targetPosition", v.targetPosition}};
}
std::string ValueTraits<physics::SuspensionSpring>::print(const physics::SuspensionSpring& v) {
  return "{\"spring\":" + mathf::formatFloat(v.spring) +
         ",\"damper\":" + mathf::formatFloat(v.damper) +
         ",\"targetPosition\":" + mathf::formatFloat(v.targetPosition) + "}";
}

Rigidbody* WheelCollider::body() const {
  return Rigidbody::owning(transform());
}

// Makes no wheel if the body has no id yet; rebuild() must then be called again once it has one.
void WheelCollider::onEnable() {
  rebuild();
}
void WheelCollider::onDisable() {
  release();
}
void WheelCollider::onDestroy() {
  release();
}

// Clearing id_ makes a second call harmless, as when onDestroy follows onDisable, and turns later
// pushes and reads into no-ops.
void WheelCollider::release() {
  PhysicsSystem* s = PhysicsSystem::current();
  if (!s || id_ == physics::WheelId::None) return;
  s->physicsWorld().destroyWheel(id_);
  id_ = physics::WheelId::None;
}

// Gives nullopt both when no body owns this transform and when the owner has no simulated body at
// the moment.
std::optional<physics::WheelDesc> WheelCollider::bodyDesc() const {
  Rigidbody* rb = body();
  if (!rb || rb->bodyId() == physics::BodyId::None) return std::nullopt;
  // The scene values, with the mounting moved into the body root's frame.
  physics::WheelDesc d = desc_;
  Transform& root = rb->transform();
  // The mounting point goes to world space first, then into the root's frame. With an unrotated
  // root at (10, 0, 0) and the wheel's point at (11, 0, 2), the result is (1, 0, 2).
  Vector3 mount = transform().position() + transform().rotation() * desc_.center;
  d.body = rb->bodyId();
  d.center = root.rotation().conjugate() * (mount - root.position());
  // The conjugate stands in for the inverse, which holds for unit quaternions only. The product is
  // the wheel object's rotation relative to the root.
  d.mountRotation = root.rotation().conjugate() * transform().rotation();
  return d;
}

// Releases first, so a component never holds two wheels, and leaves id_ at None if any condition
// for a new one fails.
void WheelCollider::rebuild() {
  release();
  PhysicsSystem* s = PhysicsSystem::current();
  std::optional<physics::WheelDesc> d = bodyDesc();
  if (!s || !d || !isActiveAndEnabled()) return;
  id_ = s->physicsWorld().createWheel(*d);
  // The description carries no drive, so torques and steering set earlier, even while no wheel
  // existed, are handed to the new wheel here.
  s->physicsWorld().setMotorTorque(id_, motor_);
  s->physicsWorld().setBrakeTorque(id_, brake_);
  s->physicsWorld().setSteerAngle(id_, steer_);
}

// Without a wheel or a body nothing is sent; the change waits in desc_ for the next rebuild().
void WheelCollider::pushDesc() {
  // A running wheel takes the new set-up and keeps its spin.
  PhysicsSystem* s = PhysicsSystem::current();
  if (!s || id_ == physics::WheelId::None) return;
  if (std::optional<physics::WheelDesc> d = bodyDesc()) s->physicsWorld().setWheelDesc(id_, *d);
}

// Like the other scene setters, checks before it stores, so a refused value reaches neither desc_
// nor the running wheel.
void WheelCollider::setCenter(Vector3 c) {
  require(c, -limits::kMaxLength, limits::kMaxLength, "center");
  desc_.center = c;
  pushDesc();
}
void WheelCollider::setRadius(float r) {
  require(r, limits::kMinWheelRadius, limits::kMaxWheelRadius, "radius");
  desc_.radius = r;
  pushDesc();
}
void WheelCollider::setMass(float m) {
  require(m, limits::kMinWheelMass, limits::kMaxWheelMass, "mass");
  desc_.mass = m;
  pushDesc();
}
void WheelCollider::setSuspensionDistance(float d) {
  require(d, 0, limits::kMaxWheelRadius, "suspensionDistance");
  desc_.suspensionDistance = d;
  pushDesc();
}
void WheelCollider::setForceAppPointDistance(float d) {
  require(d, -limits::kMaxWheelRadius, limits::kMaxWheelRadius, "forceAppPointDistance");
  desc_.forceAppPointDistance = d;
  pushDesc();
}
// All three parts are checked before any is stored, so a spring is taken whole or not at all.
void WheelCollider::setSuspensionSpring(physics::SuspensionSpring s) {
  require(s.spring, 0, limits::kMaxSpring, "suspensionSpring.spring");
  require(s.damper, 0, limits::kMaxDamper, "suspensionSpring.damper");
  require(s.targetPosition, 0, 1, "suspensionSpring.targetPosition");
  desc_.suspensionSpring = s;
  pushDesc();
}
void WheelCollider::setForwardFriction(physics::WheelFrictionCurve f) {
  requireCurve(f, "forwardFriction");
  desc_.forwardFriction = f;
  pushDesc();
}
void WheelCollider::setSidewaysFriction(physics::WheelFrictionCurve f) {
  requireCurve(f, "sidewaysFriction");
  desc_.sidewaysFriction = f;
  pushDesc();
}

// The drive comes from code every frame: clamped into range (not a number: none), never refused.
void WheelCollider::setMotorTorque(float nm) {
  // Stored even when there is no wheel, so rebuild() can apply it later. 2e7 becomes 1e7.
  motor_ = limits::clampOr(nm, -1e7f, 1e7f, 0);
  nm = motor_;
  if (PhysicsSystem* s = PhysicsSystem::current(); s && id_ != physics::WheelId::None)
    s->physicsWorld().setMotorTorque(id_, nm);
}
void WheelCollider::setBrakeTorque(float nm) {
  // The lower bound is zero, so a negative brake torque becomes no braking instead of drive.
  brake_ = limits::clampOr(nm, 0, 1e7f, 0);
  if (PhysicsSystem* s = PhysicsSystem::current(); s && id_ != physics::WheelId::None)
    s->physicsWorld().setBrakeTorque(id_, brake_);
}
void WheelCollider::setSteerAngle(float degrees) {
  // Clamped, not wrapped: 400 degrees becomes 360, not 40.
  steer_ = limits::clampOr(degrees, -360, 360, 0);
  degrees = steer_;
  if (PhysicsSystem* s = PhysicsSystem::current(); s && id_ != physics::WheelId::None)
    s->physicsWorld().setSteerAngle(id_, degrees);
}

// Reads 0 while no wheel is running.
float WheelCollider::rpm() const {
  PhysicsSystem* s = PhysicsSystem::current();
  return s && id_ != physics::WheelId::None ? s->physicsWorld().rpm(id_) : 0.0f;
}

bool WheelCollider::isGrounded() const {
  PhysicsSystem* s = PhysicsSystem::current();
  return s && id_ != physics::WheelId::None && s->physicsWorld().isGrounded(id_);
}

// Copies the world's hit and turns its user id into a collider. Travel and extension keep their
// defaults, 0 and 1, until measureTravel fills them.
std::optional<WheelGroundHit> WheelCollider::contact() const {
  PhysicsSystem* s = PhysicsSystem::current();
  if (!s || id_ == physics::WheelId::None) return std::nullopt;
  auto hit = s->physicsWorld().groundHit(id_);
  if (!hit) return std::nullopt;
  WheelGroundHit out;
  out.point = hit->point;
  out.normal = hit->normal;
  out.forwardDir = hit->forwardDir;
  out.sidewaysDir = hit->sidewaysDir;
  out.force = hit->force;
  out.forwardSlip = hit->forwardSlip;
  out.sidewaysSlip = hit->sidewaysSlip;
  out.collider = s->colliderOf(hit->userId);
  return out;
}

std::optional<WheelGroundHit> WheelCollider::getGroundHit() const {
  std::optional<WheelGroundHit> hit = contact();
  if (!hit) return hit;
  // If no body is found the hit is still returned, with the default travel and extension.
  if (Rigidbody* rb = body()) measureTravel(rb->transform(), rb->transform().up(), *hit);
  return hit;
}

// The caller answers for root and up: up should have unit length, or the travel is not in metres.
std::optional<WheelGroundHit> WheelCollider::getGroundHit(const Transform& root, Vector3 up) const {
  std::optional<WheelGroundHit> hit = contact();
  if (hit) measureTravel(root, up, *hit);
  return hit;
}

std::optional<Vector2> WheelCollider::slip() const {
  PhysicsSystem* s = PhysicsSystem::current();
  if (!s || id_ == physics::WheelId::None) return std::nullopt;
  auto hit = s->physicsWorld().groundHit(id_);
  if (!hit) return std::nullopt;
  return Vector2{hit->forwardSlip, hit->sidewaysSlip};
}

// Finds the top of the travel in world space from a point cached in root's frame, then measures
// down to the contact. The cache is mutable state behind a const method, so concurrent calls on
// the same wheel would race.
void WheelCollider::measureTravel(const Transform& root, Vector3 up, WheelGroundHit& hit) const {
  const Transform& at = transform();
  unsigned long long version = at.versionBelow(root);
  // The cached point holds for one root, one centre and one version of the transforms below the
  // root. The root's own motion doesn't spoil it, because the point is carried to world space
  // afresh on each call.
  if (top_.root != &root || top_.version != version || !(top_.center == desc_.center)) {
    std::optional<Vector3> inRoot = at.pointIn(root, desc_.center);
    // When the point can't be expressed in root's frame, the cache is emptied; its null root
    // selects the fallback below and makes the next call try again.
    top_ = inRoot ? KeptTop{&root, desc_.center, version, *inRoot} : KeptTop{};
  }
  // A wheel kept outside the body's hierarchy is measured from where it stands.
  Vector3 top = top_.root ? root.transformPoint(top_.inRoot) : at.transformPoint(desc_.center);
  // With the top 0.5 m above the contact and a radius of 0.3, the wheel hangs 0.2 m; over a
  // suspension distance of 0.25 that is an extension of 0.8.
  float hang = Vector3::dot(top - hit.point, up) - desc_.radius;
  hit.travel = std::isfinite(hang) ? hang : 0;
  if (desc_.suspensionDistance > 0) {
    float share = hang / desc_.suspensionDistance;
    // A negative hang clamps to 0, fully pressed in, and a share that isn't finite counts as
    // hanging free. With no suspension distance the default of 1 stays.
    hit.extension = mathf::clamp01(std::isfinite(share) ? share : 1);
  }
}

// With no running wheel there is no steering, spin or suspension to show, so the wheel is placed
// at its centre with the object's rotation.
void WheelCollider::getWorldPose(Vector3& position, Quaternion& rotation) const {
  PhysicsSystem* s = PhysicsSystem::current();
  if (!s || id_ == physics::WheelId::None) {
    position = transform().transformPoint(desc_.center);
    rotation = transform().rotation();
    return;
  }
  physics::Pose p = s->physicsWorld().wheelPose(id_);
  position = p.position;
  rotation = p.rotation;
}

// Every property is bound to its setter, so values written through this table get the same checks,
// clamps and pushes as values set from code.
SKYWAY_COMPONENT(WheelCollider, Component) {
  t.property("center", &WheelCollider::center, &WheelCollider::setCenter,
             "wheel centre at full compression in the object's frame, m");
  t.property("radius", &WheelCollider::radius, &WheelCollider::setRadius, "wheel radius, m");
  t.property("mass", &WheelCollider::mass, &WheelCollider::setMass, "wheel mass, kg");
  t.property("suspensionDistance", &WheelCollider::suspensionDistance,
             &WheelCollider::setSuspensionDistance, "suspension travel, m");
  t.property("forceAppPointDistance", &WheelCollider::forceAppPointDistance,
             &WheelCollider::setForceAppPointDistance,
             "height above the contact where forces act, m");
  t.property("suspensionSpring", &WheelCollider::suspensionSpring,
             &WheelCollider::setSuspensionSpring, "spring N/m, damper N s/m, target position 0..1");
  t.property("forwardFriction", &WheelCollider::forwardFriction, &WheelCollider::setForwardFriction,
             "friction curve along the tyre");
  t.property("sidewaysFriction", &WheelCollider::sidewaysFriction,
             &WheelCollider::setSidewaysFriction, "friction curve across the tyre");
  t.property("motorTorque", &WheelCollider::motorTorque, &WheelCollider::setMotorTorque,
             "drive torque, N m, positive drives forward");
  t.property("brakeTorque", &WheelCollider::brakeTorque, &WheelCollider::setBrakeTorque,
             "brake torque, N m, always slows the spin");
  t.property("steerAngle", &WheelCollider::steerAngle, &WheelCollider::setSteerAngle,
             "steer angle, degrees about the wheel's up axis, positive to the right");
}

}  // namespace engine
