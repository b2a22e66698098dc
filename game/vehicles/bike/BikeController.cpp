/*
 * Simulates a motorbike on two wheel colliders and a rigid body, and draws its overlay. start()
 * takes the body, scales the torque settings and records the normal springs and wheelbase that
 * later steps rely on. fixedUpdate() then reads the hub's inputs once per physics step and passes
 * them through engine, throttle, brakes, steering and rider shift, followed by restart and crash
 * handling. These stages share the wheel torques and the centre-of-mass marker, and a later stage
 * overwrites an earlier one, so their order is part of the behaviour. Changes to the marker reach
 * the body only through pushMarker().
 */
#include "game/vehicles/bike/BikeController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/physics_scene/WheelCollider.h"
#include "engine/scene/render/MeshRenderer.h"
#include "engine/scene/ui/Gui.h"
#include "engine/scene/ui/RectTransform.h"
#include "game/vehicles/bike/BikeGearbox.h"
#include "game/vehicles/bike/BikeHudLayout.h"
#include "game/vehicles/bike/HubLookup.h"
#include "game/vehicles/bike/controlHub.h"

using engine::Log;
using engine::Quaternion;
using engine::Vector3;
using engine::WheelCollider;

namespace {
/// Where a full restart puts the bike before it is raised, world metres.
constexpr Vector3 kFullRestartPosition{0, 1, -11};
/// The rear spring may be stiffened this far above its normal constant on a wheelie, N/m.
constexpr float kMaxRearStiffening = 20000;
/// Spring change per restoration call, N/m.
constexpr float kSpringStep = 500;
/// A wheel turning slower than this counts as standing, rpm.
constexpr float kStillWheelRpm = 5;
}  // namespace

// Allows 20 degrees of steering at a standstill and 1 degree at 100 km/h; halfway, at 50 km/h, the
// limit is 10.5 degrees.
engine::AnimationCurve BikeController::defaultSteeringCurve() {
  return engine::AnimationCurve({{0, 20, 0, 0}, {100, 1, 0, 0}});
}

// The marker is the working copy of the centre of mass: the stages read it, change one or two
// components and write it back. CoM must be set, which fixedUpdate() checks before any stage runs.
Vector3 BikeController::marker() const {
  return CoM->transform().localPosition();
}

void BikeController::setMarker(Vector3 local) {
  CoM->transform().setLocalPosition(local);
}

// Several marker writes can share one push; until it happens the body keeps the previous centre of
// mass.
void BikeController::pushMarker() {
  m_body->setCenterOfMass(marker());
}

// The angle runs from 0 to 360, so a 10 degree lean reads 10 to one side and 350 to the other.
// Callers therefore test both ends of the range; pitch() works the same way.
float BikeController::roll() const {
  return transform().localEulerAngles().z;
}

float BikeController::pitch() const {
  return transform().localEulerAngles().x;
}

// The whole suspension value is read and written back so that only the spring constant changes.
void BikeController::setSpring(WheelCollider& wheel, float spring) {
  engine::physics::SuspensionSpring s = wheel.suspensionSpring();
  s.spring = spring;
  wheel.setSuspensionSpring(s);
}

void BikeController::setSidewaysStiffness(WheelCollider& wheel, float stiffness) {
  engine::physics::WheelFrictionCurve c = wheel.sidewaysFriction();
  if (c.stiffness == stiffness) return;
  c.stiffness = stiffness;
  wheel.setSidewaysFriction(c);
}

// A missing object or renderer is skipped quietly, so a bike without visible wheels still drives.
// The object itself is searched before its children, and the alpha already stored is kept.
void BikeController::setWheelColour(const engine::Ref<engine::GameObject>& mesh, float r, float g,
                                    float b) {
  engine::GameObject* object = mesh.get();
  if (!object) return;
  auto* renderer = object->getComponent<engine::MeshRenderer>();
  if (!renderer) renderer = object->getComponentInChildren<engine::MeshRenderer>(true);
  if (!renderer) return;
  // In place: the step allocates nothing.
  renderer->color.resize(4, 1.0f);
  renderer->color[0] = r;
  renderer->color[1] = g;
  renderer->color[2] = b;
}

void BikeController::start() {
  // Without its hub the bike has no inputs at all; it stands still rather than failing in
  // every physics step.
  outsideControls = bike::findControlHub(ctrlHub, "BikeController");

  auto* body = gameObject().getComponent<engine::Rigidbody>();
  if (body && CoM) {
    // The inertia tensor is read before the centre of mass moves and written back afterwards, so
    // the body keeps the inertia it had.
    Vector3 inertia = body->inertiaTensor();
    body->setCenterOfMass(marker());
    body->setInertiaTensor(inertia);
  }
  m_body = engine::Ref<engine::Rigidbody>::fromRaw(body);
  setWheelColour(meshFrontWheel, 0, 0, 0);
  setWheelColour(meshRearWheel, 0, 0, 0);
  if (body) body->setInterpolation(1);
  // Both settings are scaled in place, so this must run once per bike: a scene value of 100 for
  // frontBrakePower becomes 3000 here and would become 90000 on a second pass.
  frontBrakePower *= 30;
  EngineTorque *= 20;
  // The springs as the scene set them are the resting values that the two restoration methods
  // return to, so they must be read before a step changes them.
  if (coll_rearWheel)
    normalRearSuspSpring = engine::mathf::truncateToInt(coll_rearWheel->suspensionSpring().spring);
  if (coll_frontWheel)
    normalFrontSuspSpring =
        engine::mathf::truncateToInt(coll_frontWheel->suspensionSpring().spring);
  // With the front wheel at z 0.7 and the rear at -0.7 this gives 1.4, from which the wheelie in
  // applyThrottle() works out how far to move the weight.
  if (coll_frontWheel && coll_rearWheel)
    baseDistance = coll_frontWheel->transform().localPosition().z -
                   coll_rearWheel->transform().localPosition().z;
  if (GearRatio.empty()) Log::error("BikeController: GearRatio has no gears");
  // The inner max keeps the upper bound at 0 when there are no gears; std::clamp needs a lower
  // bound no greater than the upper one.
  CurrentGear = std::clamp(CurrentGear, 0, std::max(0, static_cast<int>(GearRatio.size()) - 1));
}

void BikeController::ShiftGears() {
  if (GearRatio.empty()) return;
  CurrentGear = bike_gearbox::shift(GearRatio, CurrentGear, EngineRPM, coll_rearWheel->rpm(),
                                    MaxEngineRPM, MinEngineRPM);
}

// Engine speed is worked out from the rear wheel in the present gear before the gearbox chooses,
// so after a shift EngineRPM shows the new ratio from the next step on.
void BikeController::updateEngine() {
  if (GearRatio.empty()) {
    EngineRPM = 0;
    return;
  }
  EngineRPM = bike_gearbox::engineRpm(coll_rearWheel->rpm(), GearRatio[CurrentGear], EngineRedline,
                                      MaxEngineRPM);
  ShiftGears();
}

// Up to three blocks act in one call: above 0.9 in forward gear the last one overwrites the torque
// the first has just set. Below that, or while crashed, the rear spring moves back towards normal
// instead.
void BikeController::applyThrottle(float v) {
  WheelCollider& front = *coll_frontWheel;
  WheelCollider& rear = *coll_rearWheel;
  if (!crashed && v > 0 && !isReverseOn) {
    front.setBrakeTorque(0);
    rear.setMotorTorque(EngineTorque * v);
    setWheelColour(meshRearWheel, 0, 1, 0);
    setMarker({marker().x, normalCoM, tmpMassShift});
    pushMarker();
  }
  if (!crashed && v > 0 && isReverseOn) {
    // The speed term limits reversing. With EngineTorque 2000 and full throttle the torque is -200
    // at a standstill and reaches 0 at 4 km/h, where 4 * 50 cancels 2000 / 10; beyond that it
    // pushes forward.
    rear.setMotorTorque(bikeSpeed * 50 - v * EngineTorque / 10);
    setWheelColour(meshRearWheel, 0, 1, 0);
    setMarker({marker().x, normalCoM, tmpMassShift});
    pushMarker();
  }
  if (!crashed && v > 0.9f && !isReverseOn) {
    front.setBrakeTorque(0);
    rear.setMotorTorque(EngineTorque * 1.2f);
    setWheelColour(meshRearWheel, 0, 1, 0);
    // Replaces the speed-based angular drag that fixedUpdate() set earlier in the same step, so
    // the bike turns more sluggishly at full throttle.
    m_body->setAngularDrag(20);
    if (!ESP) {
      // Wheelie: the weight goes back and down, less so the faster the bike runs.
      Vector3 m = marker();
      // With a wheelbase of 1.4 m the bracket is 2 - 1 = 1, so the weight sits 1 m behind the
      // rider's present shift.
      m.z = tmpMassShift - (2 - baseDistance / 1.4f);
      float r = roll();
      float lean = 0;
      if (r < 70) lean = std::min(r / 30, 0.5f);
      if (r > 290) lean = std::min((360 - r) / 30, 0.5f);
      float s = bikeSpeed / 300;
      // Lean only decides whether the drop jumps to its maximum. At 90 km/h upright s is 0.3 and,
      // with a 1.4 m wheelbase, y is -0.8; leaning 9 degrees adds 0.3, the sum passes 0.5, and y
      // becomes -1.
      if (s + lean > 0.5f) s = 0.5f;
      m.y = baseDistance / 2.8f - 1 - s;
      setMarker(m);
    }
    pushMarker();
    float p = pitch();
    // A raised nose reads just under 360. At pitch 350 the spring gains 10 * 500 = 5000 N/m, and
    // the cap of 20000 is reached 40 degrees up.
    if (p > 200) {
      float limit = static_cast<float>(normalRearSuspSpring) + kMaxRearStiffening;
      float spring = (360 - p) * kSpringStep + static_cast<float>(normalRearSuspSpring);
      if (spring >= limit) spring = limit;
      setSpring(rear, spring);
    }
  } else {
    RearSuspensionRestoration();
  }
}

void BikeController::applyFrontBrake(float v) {
  if (!crashed && v < 0 && !isFrontWheelInAir) {
    // Brake input is negative, hence the sign: -0.5 with a frontBrakePower of 3000 gives 1500.
    // Drive is cut on the next line so that engine and brake do not work against each other.
    coll_frontWheel->setBrakeTorque(-v * frontBrakePower);
    coll_rearWheel->setMotorTorque(0);
    if (!ESP) {
      // Stoppie: the weight rises and moves forward while the bike is moving.
      Vector3 m = marker();
      if (bikeSpeed > 1) {
        float d = outsideControls->rearBrakeOn ? 0.0025f : 0.0f;
        // The height builds up from step to step: 3000 / 200000 adds 0.015 m per step until the
        // -0.1 limit below. The forward offset does not build up, because by the end of a step z
        // is back at the rider's shift or at zero.
        m.y = m.y + frontBrakePower / 200000 + tmpMassShift / 50 - d;
        m.z = m.z + 0.05f;
      } else {
        float r = roll();
        float p = pitch();
        // Nearly stopped and close to upright, the bike gets its normal weight height back even
        // though the brake is still held.
        if ((r < 45 || r > 315) && (p < 5 || p > 355)) m.y = normalCoM;
      }
      if (m.y >= -0.1f) m.y = -0.1f;
      float zLimit = m_body->mass() / 1100 + 0.2f;
      if (m.z >= zLimit) m.z = zLimit;
      setMarker(m);
    }
    pushMarker();
    setWheelColour(meshFrontWheel, 1, 0, 0);
    // Tells the first call after the brake is released, or after the front wheel lifts, to reset
    // the front spring.
    forgeBlocked = true;
  } else {
    FrontSuspensionRestoration(0);
  }
}

// Braking lets the rear wheel lose sideways grip gradually, and releasing gives the grip back.
// stiffPowerGain carries the progress between steps, and BikeAudio hears the result through the
// rear wheel's stiffness.
void BikeController::applyRearBrake() {
  WheelCollider& front = *coll_frontWheel;
  WheelCollider& rear = *coll_rearWheel;
  if (!crashed && outsideControls->rearBrakeOn) {
    rear.setBrakeTorque(frontBrakePower * 0.5f);
    float p = pitch();
    // A nose raised by more than 10 degrees loses its wheelie offset. Only the marker changes
    // here; a later push takes it to the body.
    if (p > 180 && p < 350) setMarker({marker().x, marker().y, tmpMassShift});
    // The front wheel loses half as much grip as the rear, from the previous step's gain, and a
    // forward rider shift gives some back: gain 0.4 with shift 0 leaves 0.8, with shift 0.08 it
    // leaves 1.04.
    setSidewaysStiffness(front, 1 - (stiffPowerGain * 0.5f - tmpMassShift * 3));
    // At 60 km/h the gain grows by 0.025 - 0.006 = 0.019 per step up to 0.9 - 0.2 = 0.7, which
    // leaves the rear wheel a stiffness of 0.3. Higher speeds give a slower and smaller slide.
    stiffPowerGain = std::min(stiffPowerGain + 0.025f - bikeSpeed / 10000, 0.9f - bikeSpeed / 300);
    setSidewaysStiffness(rear, 1 - stiffPowerGain);
    setWheelColour(meshRearWheel, 1, 0, 0);
  } else {
    rear.setBrakeTorque(0);
    // Grip returns by 0.05 per step, so a gain of 0.7 is gone after 14 steps instead of the tyre
    // gripping at once.
    stiffPowerGain = std::max(stiffPowerGain - 0.05f, 0.0f);
    setSidewaysStiffness(rear, 1 - stiffPowerGain);
    setSidewaysStiffness(front, 1 - stiffPowerGain);
  }
}

void BikeController::applySteering() {
  WheelCollider& front = *coll_frontWheel;
  tempMaxWheelAngle = wheelbarRestrictCurve.evaluate(bikeSpeed);
  float h = outsideControls->Horizontal;
  if (crashed || h == 0) {
    front.setSteerAngle(0);
    return;
  }
  // Horizontal scales the limit for the current speed, so with the default curve full input at 100
  // km/h turns the wheel by 1 degree.
  float steer = tempMaxWheelAngle * h;
  front.setSteerAngle(steer);
  if (!steeringWheel) return;
  Quaternion wheelRotation = front.transform().rotation();
  // The handlebar's roll is the wheel rotation's z component read as degrees: a small
  // correction that stays tiny on an upright bike.
  steeringWheel->transform().setRotation(wheelRotation *
                                         Quaternion::euler(0, steer, wheelRotation.z));
}

// An input of 1 moves the weight 0.08 m along the bike or 0.025 m sideways. tmpMassShift is stored
// because throttle and brakes, which run earlier in the step, use it in the next one;
// fixedUpdate() zeroes it once the input is neutral.
void BikeController::applyMassShift() {
  const BikeInput& in = outsideControls->input();
  if (in.VerticalMassShift > 0 || in.VerticalMassShift < 0) {
    tmpMassShift = in.VerticalMassShift / 12.5f;
    setMarker({marker().x, marker().y, tmpMassShift});
    pushMarker();
  }
  if (in.HorizontalMassShift < 0 || in.HorizontalMassShift > 0) {
    setMarker({in.HorizontalMassShift / 40, marker().y, marker().z});
    pushMarker();
  }
}

void BikeController::restart() {
  engine::Transform& t = transform();
  // A full restart moves the bike first, and the common part below then lifts it from there, to
  // (0, 1.1, -11). An ordinary restart stays where the bike is.
  if (outsideControls->fullRestartBike) {
    t.setPosition(kFullRestartPosition);
    t.setRotation(Quaternion::identity());
  }
  crashed = false;
  Vector3 position = t.position() + Vector3{0, 0.1f, 0};
  // Keeping only the heading stands the bike upright, facing the way it did; the 0.1 m lift above
  // gives the wheels room to settle.
  Quaternion rotation = Quaternion::euler(0, t.localEulerAngles().y, 0);
  m_body->teleport(position, rotation, true);
  m_body->setVelocity({});
  m_body->setAngularVelocity({});
  setMarker({0, normalCoM, 0});
  coll_frontWheel->setMotorTorque(0);
  coll_frontWheel->setBrakeTorque(0);
  coll_rearWheel->setMotorTorque(0);
  coll_rearWheel->setBrakeTorque(0);
  pushMarker();
  // A bike put back standing is in first gear: the gearbox alone finds no gear to shift down
  // to at a standstill and would show the gear it crashed or left the ground in.
  CurrentGear = 0;
  ++restarts_;
  // Clearing the body's velocity does not stop the wheels' own spin, so stopWheelsAfterRestart()
  // brakes them over the following steps.
  wheelsToStop_ = true;
}

// Holds both brakes on until each wheel turns slower than 5 rpm or the bike crashes. It must run
// after the stages that clear brake torque, or they would release the wheels in the same step.
void BikeController::stopWheelsAfterRestart() {
  if (!wheelsToStop_) return;
  const bool still = std::fabs(coll_frontWheel->rpm()) < kStillWheelRpm &&
                     std::fabs(coll_rearWheel->rpm()) < kStillWheelRpm;
  if (still || crashed) {
    wheelsToStop_ = false;
    return;
  }
  coll_frontWheel->setBrakeTorque(frontBrakePower);
  coll_rearWheel->setBrakeTorque(frontBrakePower);
}

void BikeController::crashTest() {
  float r = roll();
  float p = pitch();
  // Both ends are inclusive. With limits of 70 and 290, a roll of 80 is a crash, while 350, a 10
  // degree lean to the other side, is not.
  bool rolledOver = crashAngle01 <= r && r <= crashAngle02;
  bool pitchedOver = crashAngle03 <= p && p <= crashAngle04;
  if (!rolledOver && !pitchedOver) return;
  // Low drag lets the fallen bike tumble freely. fixedUpdate() leaves drag alone while crashed, so
  // these values last until a restart.
  m_body->setDrag(0.1f);
  m_body->setAngularDrag(0.01f);
  crashed = true;
  setMarker({0, CoMWhenCrahsed, 0});
  pushMarker();
}

void BikeController::fixedUpdate() {
  // The scene must provide the hub, both wheels, the marker and the body; without them the
  // bike is inert (the set-up said which one is missing).
  if (!outsideControls || !coll_frontWheel || !coll_rearWheel || !CoM || !m_body) return;
  // Read as one value; the hub itself only to take the reverse request and mark the read.
  controlHub& hub = *outsideControls;
  const BikeInput& in = hub.input();

  updateEngine();
  // Copied before the throttle and brake stages, which both move the weight only while ESP is off.
  ESP = in.ESPMode;
  // The wheel probes come before the brakes because they decide isFrontWheelInAir, and before the
  // swing arm and fork, which follow the wheel meshes placed here.
  ApplyLocalPositionToVisuals(*coll_frontWheel);
  ApplyLocalPositionToVisuals(*coll_rearWheel);
  updateSwingArmAndFork();
  // Black is the idle colour; the stages below repaint a wheel green for drive or red for braking,
  // and the last one to paint wins.
  setWheelColour(meshFrontWheel, 0, 0, 0);
  setWheelColour(meshRearWheel, 0, 0, 0);

  float speed = m_body->velocity().magnitude();
  if (!crashed) {
    m_body->setDrag(speed / 210 * airRes);
    m_body->setAngularDrag(speed / 20 + 7);
  }
  // Rounding to 0.1 km/h makes a crawl below about 0.014 m/s read exactly 0, which the reverse
  // toggle below relies on. At 10 m/s the result is 36.
  bikeSpeed =
      static_cast<float>(engine::mathf::roundToInt(speed * engine::mathf::kKmhPerMs * 10)) * 0.1f;

  float v = in.Vertical;
  applyThrottle(v);
  applyFrontBrake(v);
  applyRearBrake();

  // Reverse toggles only at a standstill. Clearing the request in the hub makes one request count
  // once; while the bike moves it is left untouched.
  if (!crashed && in.reverse && bikeSpeed <= 0) {
    hub.reverse = false;
    isReverseOn = !isReverseOn;
  }

  applySteering();
  applyMassShift();

  // Covers coasting, and braking with the front wheel off the ground, which applyFrontBrake()
  // refuses. Running after the stages, it clears the torques they set, the rear brake's included
  // in the second case.
  if ((!crashed && v == 0 && !in.rearBrakeOn) || (v < 0 && isFrontWheelInAir)) {
    setMarker({marker().x, normalCoM, tmpMassShift});
    coll_frontWheel->setMotorTorque(0);
    coll_frontWheel->setBrakeTorque(0);
    coll_rearWheel->setMotorTorque(0);
    coll_rearWheel->setBrakeTorque(0);
    pushMarker();
  }

  // Neutral weight: cleared on the marker only; the next push carries it into the body.
  Vector3 m = marker();
  if (in.VerticalMassShift == 0) {
    m.z = 0;
    tmpMassShift = 0;
  }
  if (in.HorizontalMassShift == 0) m.x = 0;
  setMarker(m);

  if (in.restartBike) restart();
  crashTest();
  // The throttle stage ran before the crash was detected, so its torque has to be cancelled here.
  if (crashed) coll_rearWheel->setMotorTorque(0);
  stopWheelsAfterRestart();
  // Marked last, because the stages above and restart() still read the hub during the step.
  hub.stepRead();
}

// Places the wheel mesh where the suspension would hold it, then steers and spins it. A collider
// without a child mesh returns early, which also leaves isFrontWheelInAir unchanged.
void BikeController::ApplyLocalPositionToVisuals(WheelCollider& collider) {
  engine::Transform& at = collider.transform();
  engine::Transform* mesh = at.child(0);
  if (!mesh) return;
  wheelCCenter = at.transformPoint(collider.center());
  Vector3 up = at.up();
  float radius = collider.radius();
  float travel = collider.suspensionDistance();
  // The ray covers full travel plus the radius, 0.5 m for 0.2 and 0.3. Ground found 0.4 m down
  // puts the mesh centre one radius above it, 0.1 m below the collider's centre.
  hit = engine::Physics::raycast(wheelCCenter, up * -1.0f, travel + radius);
  // The front wheel is recognised by its object's name, so renaming that object would stop the
  // in-air flag from being updated.
  bool isFront = collider.gameObject().name() == "coll_front_wheel";
  if (hit) {
    mesh->setPosition(hit->point + up * radius);
    if (isFront) isFrontWheelInAir = false;
  } else {
    // Nothing under the wheel: it hangs at full extension.
    mesh->setPosition(wheelCCenter - up * travel);
    if (isFront) isFrontWheelInAir = true;
  }
  Vector3 e = mesh->localEulerAngles();
  mesh->setLocalEulerAngles({e.x, collider.steerAngle() - e.z, e.z});
  // Revolutions per minute become degrees for this step: 60 rpm is 360 degrees per second, or 7.2
  // degrees in a 0.02 s step.
  mesh->rotate(collider.rpm() / 60 * 360 * engine::Time::deltaTime(), 0, 0);
}

// Poses the visible linkage from the wheel meshes. A mesh height of 0.05 sets the arm to 0.05 *
// 100 - 8 = -3 degrees; either half is skipped if its parts are missing.
void BikeController::updateSwingArmAndFork() {
  if (rearPendulumn && meshRearWheel) {
    engine::Transform& arm = rearPendulumn->transform();
    Vector3 e = arm.localRotation().eulerAngles();
    arm.setLocalRotation(
        Quaternion::euler(meshRearWheel->transform().localPosition().y * 100 - 8, e.y, e.z));
  }
  if (suspensionFront_down && meshFrontWheel) {
    engine::Transform& tube = suspensionFront_down->transform();
    engine::Transform& wheel = meshFrontWheel->transform();
    Vector3 p = tube.localPosition();
    p.y = wheel.localPosition().y - 0.15f;
    tube.setLocalPosition(p);
    // The fork's rake: the lower the tube, the further the wheel sits back.
    Vector3 w = wheel.localPosition();
    // A tube at -0.4 leaves z alone and one at -0.3 takes 0.02 off. The shift does not build up,
    // since ApplyLocalPositionToVisuals() places the mesh afresh in each step.
    w.z = w.z - (p.y + 0.4f) / 5;
    wheel.setLocalPosition(w);
  }
}

// Undoes the wheelie stiffening gradually: 5000 N/m above normal takes ten calls of 500. It stops
// once the spring is at or below its normal value.
void BikeController::RearSuspensionRestoration() {
  if (!coll_rearWheel) return;
  WheelCollider& rear = *coll_rearWheel;
  float spring = rear.suspensionSpring().spring;
  if (spring > static_cast<float>(normalRearSuspSpring)) setSpring(rear, spring - kSpringStep);
}

void BikeController::FrontSuspensionRestoration(int sprWeakness) {
  if (!coll_frontWheel) return;
  WheelCollider& front = *coll_frontWheel;
  // The first call after braking drops the spring to sprWeakness and then adds 500 straight away,
  // so with 0 it starts at 500 and climbs by 500 per step; a normal spring of 10000 is back after
  // 20 calls.
  if (forgeBlocked) {
    setSpring(front, static_cast<float>(sprWeakness));
    forgeBlocked = false;
  }
  float spring = front.suspensionSpring().spring;
  if (spring < static_cast<float>(normalFrontSuspSpring)) setSpring(front, spring + kSpringStep);
}

namespace {
/// RGBA of the overlay's colour names.
std::array<float, 4> overlayColour(const std::string& name) {
  if (name == "white") return {1, 1, 1, 1};
  if (name == "green") return {0, 1, 0, 1};
  if (name == "grey") return {0.5f, 0.5f, 0.5f, 1};
  if (name == "red") return {1, 0, 0, 1};
  // Black has no line of its own: it and any unlisted name come out as opaque black.
  return {0, 0, 0, 1};
}
}  // namespace

// Rebuilds the overlay from the current state on each pass: four readouts in slots 0 to 3, then
// the help lines from slot 4. The texts and colours are also copied into plain fields so they can
// be read without drawing.
void BikeController::onGUI() {
  float w = static_cast<float>(engine::Screen::width());
  float h = static_cast<float>(engine::Screen::height());
  constexpr int kLarge = 40, kMedium = 22, kSmall = 14;
  auto& l = overlay_.labels;
  using namespace bike_hud;
  // "{0:0.}": a whole number, halves away from zero.
  l[0] = {kSpeedText.x(w),
          kSpeedText.y(w, h),
          120,
          80,
          kLarge,
          "black",
          false,
          engine::mathf::formatInt(
              engine::mathf::truncateToInt(std::round(static_cast<double>(bikeSpeed))))};
  // CurrentGear is an index, so first gear, index 0, is shown as 1.
  l[1] = {kGearText.x(w), kGearText.y(w, h), 60,    80,
          kLarge,         "black",           false, engine::mathf::formatInt(CurrentGear + 1)};
  l[2] = {kEspText.x(w), kEspText.y(w, h), 60, 40, kMedium, ESP ? "green" : "grey", false, "ESP"};
  l[3] = {kReverseText.x(w),
          kReverseText.y(w, h),
          60,
          40,
          kSmall,
          isReverseOn ? "red" : "grey",
          false,
          "REAR"};
  struct Help {
    float top, width;
    const char* text;
  };
  static constexpr Help kHelp[BikeOverlay::kHelpLines] = {
      {10, 180, "A,W,S,D - main control"},
      {25, 220, "2 - more power to accelerate"},
      {40, 120, "X - rear brake"},
      {55, 320, "Q,E,F,V - shift center of mass of biker"},
      {70, 320, "R - pick up / RightShift+R - back to start"},
      // No button turns the camera (the chase camera is the only one shown), so this line
      // names the window's own keys instead.
      {85, 180, "F1 - help / F2 - settings"},
      {100, 120, "Z - turn on/off ESP"},
      {115, 320, "C - toggle reverse"},
      {130, 320, "Esc, P - pause (MENU: main menu)"},
  };
  // In a narrow window the help block takes its own left edge and moves down by a fixed drop; the
  // spacing between its lines stays the same.
  const bool narrow = w < kNarrowWidth;
  const float helpLeft = narrow ? kNarrowHelpLeft : kHelpLeft;
  const float helpDrop = narrow ? kNarrowHelpDrop : 0;
  for (size_t i = 0; i < BikeOverlay::kHelpLines; ++i)
    l[4 + i] = {helpLeft,     kHelp[i].top + helpDrop, kHelp[i].width, 20, kSmall, "white", true,
                kHelp[i].text};
  // Sized from the label array, so both lists keep the same length and order as what is drawn.
  overlayTexts.resize(l.size());
  overlayColours.resize(l.size());
  for (size_t i = 0; i < l.size(); ++i) {
    overlayTexts[i] = l[i].text;
    overlayColours[i] = l[i].colour;
    const std::array<float, 4> colour = overlayColour(l[i].colour);
    if (l[i].box)
      engine::Gui::box(l[i].x, l[i].y, l[i].width, l[i].height, l[i].text, l[i].fontSize, colour);
    else
      engine::Gui::label(l[i].x, l[i].y, l[i].width, l[i].height, l[i].text, l[i].fontSize, colour);
  }
  ++overlay_.passes;
}

// Some entries are running state, not settings: start() or the physics step overwrites bikeSpeed,
// EngineRPM, baseDistance and the normal springs, so values given to them in a scene do not last
// on a working bike.
SKYWAY_COMPONENT(BikeController, engine::Component) {
  using B = BikeController;
  t.field("coll_frontWheel", &B::coll_frontWheel,
          "front wheel collider; its object must be named \"coll_front_wheel\"");
  t.field("coll_rearWheel", &B::coll_rearWheel, "rear, driven wheel collider");
  t.field("meshFrontWheel", &B::meshFrontWheel,
          "visible front wheel (first child of the front wheel collider's object)");
  t.field("meshRearWheel", &B::meshRearWheel,
          "visible rear wheel (first child of the rear wheel collider's object)");
  t.field("isFrontWheelInAir", &B::isFrontWheelInAir, "front wheel has no ground under it");
  t.field("stiffPowerGain", &B::stiffPowerGain,
          "current rear-brake slide amount, 0..0.9; sideways stiffness follows from it");
  t.field("tmpMassShift", &B::tmpMassShift,
          "current forward/backward rider shift, VerticalMassShift / 12.5, m");
  t.field("crashed", &B::crashed, "the bike has crashed; most inputs are ignored until a restart");
  t.field("crashAngle01", &B::crashAngle01,
          "lower end of the roll range (local Euler z) that counts as a crash, degrees 0..360");
  t.field("crashAngle02", &B::crashAngle02,
          "upper end of the crash roll range, degrees 0..360, inclusive");
  t.field("crashAngle03", &B::crashAngle03,
          "lower end of the pitch range (local Euler x) that counts as a crash, degrees 0..360");
  t.field("crashAngle04", &B::crashAngle04,
          "upper end of the crash pitch range, degrees 0..360, inclusive");
  t.field("CoM", &B::CoM,
          "centre-of-mass marker; its local position is copied into the rigid body");
  t.field("normalCoM", &B::normalCoM, "normal local height of the marker, m");
  t.field("CoMWhenCrahsed", &B::CoMWhenCrahsed, "local height of the marker after a crash, m");
  t.field("rearPendulumn", &B::rearPendulumn, "rear swing arm (visual)");
  t.field("steeringWheel", &B::steeringWheel, "handlebar and fork assembly turned by steering");
  t.field("suspensionFront_down", &B::suspensionFront_down, "lower front fork tube (visual)");
  t.field("normalFrontSuspSpring", &B::normalFrontSuspSpring,
          "front spring constant at start, truncated, N/m");
  t.field("normalRearSuspSpring", &B::normalRearSuspSpring,
          "rear spring constant at start, truncated, N/m");
  t.field("forgeBlocked", &B::forgeBlocked,
          "the front spring must be reset once the front brake is released");
  t.field("baseDistance", &B::baseDistance,
          "wheelbase: front collider's local z minus the rear's at start, m");
  t.field("wheelbarRestrictCurve", &B::wheelbarRestrictCurve,
          "maximum steering angle, degrees, as a function of bikeSpeed (km/h)");
  t.field("tempMaxWheelAngle", &B::tempMaxWheelAngle, "last value of the steering curve, degrees");
  t.field("wheelCCenter", &B::wheelCCenter, "world position of the last wheel centre probed, m");
  t.field("bikeSpeed", &B::bikeSpeed, "speed, km/h rounded to 0.1, never negative");
  t.field("isReverseOn", &B::isReverseOn, "reverse gear engaged");
  t.field("frontBrakePower", &B::frontBrakePower,
          "brake torque scale (scene units; multiplied by 30 at start, then N m)");
  t.field("EngineTorque", &B::EngineTorque,
          "drive torque scale (scene units; multiplied by 20 at start, then N m)");
  t.field("airRes", &B::airRes, "air resistance factor of the speed-dependent drag");
  t.field("MaxEngineRPM", &B::MaxEngineRPM,
          "shift-up threshold and the engine speed above the red line, rpm");
  t.field("EngineRedline", &B::EngineRedline,
          "red line: above it the engine speed reads MaxEngineRPM, rpm");
  t.field("MinEngineRPM", &B::MinEngineRPM, "shift-down threshold, rpm");
  t.field("EngineRPM", &B::EngineRPM, "engine speed, rpm, recomputed every physics step");
  t.field("GearRatio", &B::GearRatio,
          "one ratio per gear, index 0 first gear, falling with the index; at least one entry");
  t.field("CurrentGear", &B::CurrentGear, "index into GearRatio; the overlay shows it plus one");
  t.field("ctrlHub", &B::ctrlHub, "the object named \"gameScenario\"");
  t.field("outsideControls", &B::outsideControls, "the hub component on ctrlHub");
  t.field("m_body", &B::m_body, "the bike's own rigid body, taken at start");
  t.field("ESP", &B::ESP, "copy of the hub's ESPMode (stability assist) for the current step");
  t.field("overlayTexts", &B::overlayTexts,
          "the overlay's texts in drawing order (speed, gear, \"ESP\", \"REAR\", nine help lines), "
          "as of the last GUI pass; the console reads them here");
  t.field("overlayColours", &B::overlayColours,
          "the colour name of each overlay text, in the same order");
}
