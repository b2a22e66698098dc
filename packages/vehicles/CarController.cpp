/*
 * Turns a driver's pedals and steering into wheel torques, steer angles and body forces, one fixed
 * step at a time. Input comes from drive(), from the stepFeed callback or, once a frame, from the
 * player, and passes through applyInput() into input_. fixedUpdate() first takes a snapshot of the
 * wheel contacts in wheels_, and the shifting, driving, steering and stabilizing that follow work
 * from it, so it has to be taken before them. Gear and engine speed must also be settled before
 * the torque is worked out. The per-frame methods only read input, refresh the ground flags and
 * move the camera and the wheel models, and the table at the end registers the fields.
 */
#include "packages/vehicles/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics_scene/Collider.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/physics_scene/WheelCollider.h"
#include "packages/vehicles/CarRoute.h"
#include "packages/vehicles/ChaseCamera.h"
#include "packages/vehicles/Drivetrain.h"
#include "packages/vehicles/PlayerInput.h"

namespace engine::vehicles {

bool CarController::stopControl = false;

namespace {
using mathf::kKmhPerMs;
// How far the camera-reverse flag pulls the chase camera in, m, and how fast, m/s.
constexpr float kCameraReverseDistance = 18;
constexpr float kCameraReverseRate = 7;
// A driver's input stays in force for this many fixed steps after its last drive() call, so
// it does not matter whether the driver steps before or after the car.
constexpr int kDriveHoldSteps = 2;
// Below this forward speed a held brake pedal turns into reverse gear, m/s.
constexpr float kReverseSwitchSpeed = 0.5f;

// Guards values taken from the physics: steerAngle builds on its own last value, so a single NaN
// let in there would never leave again.
float finiteOr(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}
}  // namespace

// Without a body fixedUpdate() returns at once, which is why the helpers it calls use body_
// unchecked. forwardSpeed() checks for itself.
void CarController::awake() {
  body_ = Ref<Rigidbody>::fromRaw(getComponent<Rigidbody>());
}

void CarController::onEnable() {
  gameObject().world().listRunning(staticType(), *this);
  gameObject().world().listVisual(*this);
}

// Has to mirror onEnable() call for call, or the world would keep a disabled car in one of its
// lists.
void CarController::onDisable() {
  gameObject().world().unlistRunning(staticType(), *this);
  gameObject().world().unlistVisual(*this);
}

// Example of the hold: a driver that steps before the car leaves the count at 1 after the car's
// step, one that steps after it leaves it at 2. Either way it is not yet 0 when the next frame's
// input is read. Once the calls stop, the count runs out and player or parked input takes over.
void CarController::drive(const CarInput& in) {
  applyInput(in);
  drivenSteps_ = kDriveHoldSteps;
}

// The driver, the step feed and the player all come through here, so the torque and steering code
// can rely on clamped values.
void CarController::applyInput(const CarInput& raw) {
  input_ = raw.clamped();
}

void CarController::readInput() {
  // Before the frame's physics steps, so what the player pressed drives the very next one.
  if (canControl && stopControl) {
    // The finish takes the wheel away for good until someone grants it again.
    stopControl = false;
    // Only a car that has control uses up the flag. Raised while this car has none, it stays up
    // and takes control away in the first frame it is granted.
    canControl = false;
    // A computer driver keeps the wheel: parking the car here would overwrite the input it gave
    // for the coming steps.
    if (!isDriven()) applyInput(CarInput::parked());
  } else if (!isDriven()) {
    applyInput(canControl ? readPlayerInput() : CarInput::parked());
  }
}

void CarController::update() {
  // Also after the frame's physics steps, so the flags read in this frame are the latest.
  refreshGroundFlags();
  consumeCameraReverse();
}

// Runs every frame until the camera is close enough. From 25 m at 7 m/s the pull to 18 m takes one
// second, and the last frame may end slightly nearer than 18 m.
void CarController::consumeCameraReverse() {
  if (!camreverser) return;
  if (GameObject* boost = Bostshashka.get(); boost && boost->transform().childCount() > 0)
    boost->transform().child(0)->gameObject().setActive(false);
  GameObject* cameraObject = GameObject::find(ChaseCamera::kObjectName);
  ChaseCamera* camera = cameraObject ? cameraObject->getComponent<ChaseCamera>() : nullptr;
  if (!camera) return;  // keep the flag until there is a camera to pull in
  camera->distance -= kCameraReverseRate * Time::deltaTime();
  if (camera->distance <= kCameraReverseDistance) camreverser = false;
}

// The order matters: shift() picks the gear and engine speed that driveWheels() multiplies, and
// the top speed limit there needs the speed of this step.
void CarController::fixedUpdate() {
  if (!body_) return;
  float dt = Time::deltaTime();
  // Asked once per fixed step rather than per frame, and it replaces whatever a driver or the
  // player had set.
  if (stepFeed) applyInput(stepFeed());
  stepInput_ = input_;
  readWheels();
  refreshGroundFlags();
  // The length of the whole velocity, so sliding and falling count too and it is never negative:
  // 10 m/s in any direction reads 36 km/h. Use forwardSpeed() where the direction matters.
  speed = finiteOr(body_->velocity().magnitude(), 0) * kKmhPerMs;
  shift(dt);
  driveWheels(dt);
  steer(dt);
  stabilize();
  // Counted down only after the step has used the input, so the hold covers the step just done.
  if (drivenSteps_ > 0) --drivenSteps_;
}

void CarController::lateUpdate() {
  // The models only show the wheels: undrawn, they are placed when something asks for them.
  if (gameObject().world().drawn()) placeModels();
}

void CarController::readWheels() {
  // Must stay in the order of the WheelSlot values, since wheels_ is also indexed by them.
  const Ref<WheelCollider>* refs[kWheelCount] = {&frontLeftWheel, &frontRightWheel, &rearLeftWheel,
                                                 &rearRightWheel};
  // The wheels measure their travel against the car as it stands now, along its up.
  const Transform& car = transform();
  Vector3 up = car.up();
  for (int i = 0; i < kWheelCount; ++i) {
    WheelNow& now = wheels_[static_cast<size_t>(i)];
    now.collider = refs[i]->get();
    // A disabled wheel counts as a missing one, so later code needs only the null test.
    if (now.collider && !now.collider->isActiveAndEnabled()) now.collider = nullptr;
    now.hit = now.collider ? now.collider->getGroundHit(car, up) : std::nullopt;
    // True only with a ground hit, which lets loopSuspension() read the hit without testing it
    // again.
    now.onLoop =
        now.hit && now.hit->collider && now.hit->collider->gameObject().compareTag(kLoopTag);
  }
}

// Asks the colliders directly instead of wheels_, because update() also calls it after the physics
// steps, when that snapshot is out of date.
void CarController::refreshGroundFlags() {
  auto grounded = [](const Ref<WheelCollider>& wheel) {
    WheelCollider* w = wheel.get();
    return w && w->isActiveAndEnabled() && w->isGrounded();
  };
  groundedRearLeft = grounded(rearLeftWheel);
  groundedFrontLeft = grounded(frontLeftWheel);
  groundedRearRight = grounded(rearRightWheel);
  groundedFrontRight = grounded(frontRightWheel);
}

// The minus sign in reverse is what makes the drive torque push backwards. With no gears listed
// the ratio is 0 and the engine moves nothing.
float CarController::gearRatio() const {
  if (reversing_) return -reverseRatio;
  int gears = static_cast<int>(gearRatios.size());
  return gears ? gearRatios[static_cast<size_t>(std::clamp(currentGear, 0, gears - 1))] : 0;
}

// The order is rear left, front left, rear right, front right, which is not the order of the wheel
// slots.
std::vector<bool> CarController::groundFlags() const {
  return {groundedRearLeft, groundedFrontLeft, groundedRearRight, groundedFrontRight};
}

// Signed, in m/s: negative while the car rolls backwards, and 0 for a pure sideways slide.
float CarController::forwardSpeed() const {
  if (!body_) return 0;
  return finiteOr(Vector3::dot(body_->velocity(), transform().forward()), 0);
}

// The mean over the driven wheels that are present. Wheels in the air count as well, so the engine
// revs up when they spin freely.
float CarController::drivenWheelRpm() const {
  float sum = 0;
  int n = 0;
  for (int i = 0; i < kWheelCount; ++i) {
    bool rear = i == kRearLeft || i == kRearRight;
    bool driven = rear ? driveType != 1 : driveType != 0;
    if (WheelCollider* w = wheels_[static_cast<size_t>(i)].collider; w && driven) {
      sum += finiteOr(w->rpm(), 0);
      ++n;
    }
  }
  return n ? sum / static_cast<float>(n) : 0;
}

void CarController::shift(float dt) {
  // Example: rolling back at 3 m/s in reverse, the gas pedal only brakes at first; once the car is
  // slower than 0.5 m/s backwards the same pedal switches to forward. Without this threshold the
  // gearbox would change direction at speed.
  float fwd = forwardSpeed();
  // The brake pedal backs up a car that stands; the gas pedal ends reversing.
  if (!reversing_ && input_.brake > 0.1f && input_.throttle < 0.1f && fwd < kReverseSwitchSpeed)
    reversing_ = true;
  else if (reversing_ && input_.throttle > 0.1f && fwd > -kReverseSwitchSpeed)
    reversing_ = false;

  int gears = static_cast<int>(gearRatios.size());
  // Read after the direction is settled. In the step that ends reversing currentGear is still -1,
  // and gearRatio() clamps that to first gear.
  float ratio = std::fabs(gearRatio());
  // Example: driven wheels at 500 rpm with a gear ratio of 3 and a final drive of 4 give 6000 rpm.
  // Idle is the floor, so a standing car still has torque to pull away with.
  engineRpm = std::max(idleRpm, std::fabs(drivenWheelRpm()) * ratio * finalDrive);
  // The box shifts by road speed, so spinning wheels do not run it up through the gears.
  WheelCollider* rearLeft = wheels_[kRearLeft].collider;
  float radius = rearLeft ? rearLeft->radius() : 0.35f;
  // Wheel turns per minute if nothing slipped: 20 m/s on a 0.35 m wheel is about 546 rpm. The
  // least radius keeps the division away from zero.
  float roadWheelRpm = std::fabs(fwd) / (2 * mathf::kPi * std::max(radius, 0.05f)) * 60;
  gearboxRpm_ = std::max(idleRpm, roadWheelRpm * ratio * finalDrive);
  shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
  // Reverse has one gear, so the automatic shifting is skipped. The shift timer above still runs
  // down meanwhile.
  if (reversing_) {
    currentGear = -1;
    return;
  }
  if (currentGear < 0) currentGear = 0;
  // At most one shift per shiftDelay, which keeps the box from hunting between two gears.
  if (shiftTimer_ > 0) return;
  int next = drivetrain::nextGear(currentGear, gears, gearboxRpm_, shiftUpRpm, shiftDownRpm);
  if (next != currentGear) {
    currentGear = next;
    shiftTimer_ = shiftDelay;
  }
}

// Each call moves the wheel's stored share on by one step, so call it once per wheel and step. A
// slipping wheel loses 8 per second and wins back 4: from 1 to the floor of 0.2 takes 0.1 s, the
// way back 0.2 s. The slip's size counts, not its sign, so wheelspin and locking are both eased. A
// wheel off the ground has no slip and recovers.
float CarController::gripShare(int slot, float dt) {
  float& share = grip_[slot];
  if (!slipControl) return share = 1;
  const auto& hit = wheels_[static_cast<size_t>(slot)].hit;
  bool slipping = hit && std::fabs(hit->forwardSlip) > slipLimit;
  share = mathf::clamp(share + (slipping ? -8 * dt : 4 * dt), 0.2f, 1.0f);
  return share;
}

void CarController::driveWheels(float dt) {
  float ratio = gearRatio();
  // In reverse the pedals swap: the brake pedal drives, the gas pedal brakes.
  float pedal = reversing_ ? input_.brake : input_.throttle;
  float stopping = reversing_ ? input_.throttle : input_.brake;
  float limit = drivetrain::topSpeedFactor(speed, reversing_ ? reverseTopSpeed : topSpeed);
  float engineTorque = drivetrain::torqueAt(torqueCurve, engineRpm, maxRpm);
  float total = pedal * engineTorque * ratio * finalDrive * limit;

  bool rearDriven = driveType != 1, frontDriven = driveType != 0;
  // Two or four, never zero, as driveType cannot be 0 and 1 at once. A total of 1200 N m gives 600
  // to each of two wheels or 300 to each of four; a missing wheel's part is not handed to the
  // others.
  float shareCount = (rearDriven ? 2.0f : 0.0f) + (frontDriven ? 2.0f : 0.0f);
  float perWheel = finiteOr(total / shareCount, 0);
  float coast = pedal < 0.05f ? engineBraking : 0;

  auto set = [&](WheelSlot slot, bool driven, bool rear) {
    WheelCollider* w = wheels_[slot].collider;
    if (!w) return;
    float share = gripShare(slot, dt);
    w->setMotorTorque(driven ? perWheel * share : 0);
    float brake = stopping * brakeTorque * share + (driven ? coast : 0);
    // The larger of the two brakes, not their sum. The handbrake is not scaled by the grip share,
    // so it can lock the rear wheels even with slip control on.
    if (rear) brake = std::max(brake, input_.handbrake * handbrakeTorque);
    w->setBrakeTorque(brake);
  };
  set(kFrontLeft, frontDriven, false);
  set(kFrontRight, frontDriven, false);
  set(kRearLeft, rearDriven, true);
  set(kRearRight, rearDriven, true);
}

// Example: with 30 degrees at a standstill, 10 at top speed and a top speed of 200 km/h, the limit
// at 100 km/h is 20 degrees, forwards or backwards. A top speed of 0 leaves the full angle.
float CarController::steerLimit() const {
  float share = topSpeed > 0 ? mathf::clamp01(std::fabs(forwardSpeed()) * kKmhPerMs / topSpeed) : 0;
  return mathf::lerp(maxSteerAngle, highSpeedSteerAngle, share);
}

void CarController::steer(float dt) {
  float wanted = input_.steer * steerLimit();
  // At 120 degrees per second and a 0.02 s step the wheels turn at most 2.4 degrees per step,
  // however suddenly the input jumps.
  steerAngle = finiteOr(mathf::moveTowards(steerAngle, wanted, steerSpeed * dt), 0);
  for (WheelSlot slot : {kFrontLeft, kFrontRight})
    if (WheelCollider* w = wheels_[slot].collider) w->setSteerAngle(steerAngle);
}

// On a loop's deck this takes the damping over from the wheel colliders: it sets their damper to
// 0, remembers the old value in keptDamper_ and applies the damping as a force itself. A kept
// value of 0 or more marks a wheel taken over, -1 one that has its own damper.
void CarController::loopSuspension(float dt) {
  Vector3 up = transform().up();
  for (int i = 0; i < kWheelCount; ++i) {
    const WheelNow& wheel = wheels_[static_cast<size_t>(i)];
    WheelCollider* w = wheel.collider;
    float& kept = keptDamper_[i];
    float& before = loopHang_[i];
    bool loop = w && wheel.onLoop;
    // Acts only when the wheel comes onto the deck or leaves it, so the damper of 0 set here is
    // never saved as the original. If the collider is gone the kept value waits until it is back.
    if (w && loop != (kept >= 0)) {
      physics::SuspensionSpring spring = w->suspensionSpring();
      if (loop) {
        kept = spring.damper;
        spring.damper = 0;
      } else {
        spring.damper = kept;
        kept = -1;
      }
      w->setSuspensionSpring(spring);
    }
    if (!loop) {
      // Forgets the travel, so the next touch starts with a closing speed of 0 instead of a jolt
      // worked out from an old value.
      before = NAN;
      continue;
    }
    // How fast the spring closes, from its travel step to step: the road under the wheel
    // turns with the car, so no one speed of a point tells it.
    float hang = wheel.hit->travel;
    // Example: travel left going from 0.10 m to 0.08 m in 0.02 s is closing at 1 m/s, which a
    // damper of 3000 answers with 3000 N.
    float closing = std::isfinite(before) && dt > 0 ? (before - hang) / dt : 0;
    before = hang;
    // Spring and damper together push, never pull: the damper takes back at most what the
    // spring gives.
    float push = std::max(kept * closing, -wheel.hit->force);
    if (std::isfinite(push)) body_->addForceAtPosition(up * push, wheel.hit->point);
    closing_[i] = closing;
  }
  // The bump stops work on each axle as a whole, through its middle: a stop this stiff
  // under each wheel would rock the car from side to side faster than a step can follow.
  for (auto [left, right] :
       {std::pair{kFrontLeft, kFrontRight}, std::pair{kRearLeft, kRearRight}}) {
    // Both wheels on the deck means the pass above has just filled their travel and closing speed,
    // so neither is left over from an earlier step.
    const WheelNow& a = wheels_[left];
    const WheelNow& b = wheels_[right];
    if (!a.onLoop || !b.onLoop) continue;
    float hang = 0.5f * (loopHang_[left] + loopHang_[right]);
    // Negative means pressed past the end of the travel. Written this way round, the test also
    // skips a NaN.
    if (!(hang < 0)) continue;
    float closing = 0.5f * (closing_[left] + closing_[right]);
    // Only closing is damped, so the stop never pulls the axle down on the rebound. Pressed 0.02 m
    // too far, a stiffness of 200000 gives 4000 N plus the damping.
    float push = bumpStop * -hang + bumpDamper * std::max(closing, 0.0f);
    Vector3 at = (a.hit->point + b.hit->point) * 0.5f;
    if (std::isfinite(push)) body_->addForceAtPosition(up * push, at);
  }
}

void CarController::stabilize() {
  Vector3 up = transform().up();
  auto antiRollBar = [&](const WheelNow& left, const WheelNow& right) {
    if (!left.collider || !right.collider || antiRoll <= 0) return;
    // The wheels report their travel as the car stands now; off the ground a wheel hangs free.
    auto extension = [](const WheelNow& w) { return w.hit ? w.hit->extension : 1.0f; };
    float difference = extension(left) - extension(right);
    if (difference == 0) return;
    // Example: left wheel in the air (1), right at 0.4, stiffness 5000: the right side is pushed
    // up with 3000 N against the lean. The left gets no force, as it has no contact point to put
    // it on.
    Vector3 push = up * (difference * antiRoll);
    if (left.hit) body_->addForceAtPosition(-push, left.hit->point);
    if (right.hit) body_->addForceAtPosition(push, right.hit->point);
  };
  antiRollBar(wheels_[kFrontLeft], wheels_[kFrontRight]);
  antiRollBar(wheels_[kRearLeft], wheels_[kRearRight]);
  // Called before the return for a grounded car and also in the air, because a wheel that left the
  // deck must get its damper back there too.
  loopSuspension(Time::deltaTime());

  bool anyDown = groundedRearLeft || groundedFrontLeft || groundedRearRight || groundedFrontRight;
  if (anyDown) {
    Vector3 v = body_->velocity();
    // Grows with the square of the speed: a factor of 2 presses with 1800 N at 30 m/s. It acts
    // along the car's own down, so on a loop it presses the car onto the deck.
    float press = downforce * finiteOr(v.sqrMagnitude(), 0);
    if (press > 0) body_->addForce(-up * press);
    return;
  }
  // In the air: turn the nose level and calm the spin, so jumps land on the wheels.
  Vector3 tilt = Vector3::cross(up, Vector3::up());
  Vector3 spin = body_->angularVelocity();
  // Spin about the world's vertical is taken out of the damping, so a car that takes off turning
  // keeps turning.
  Vector3 yawSpin = Vector3::up() * Vector3::dot(spin, Vector3::up());
  // The tilt vector is the axis that brings the car's up toward the world's, as long as the sine
  // of the angle: 30 degrees off gives half of airUpright. Applied as an acceleration, it works
  // alike on light and heavy cars.
  Vector3 correction = tilt * airUpright - (spin - yawSpin) * airDamping;
  if (std::isfinite(correction.sqrMagnitude()))
    body_->addTorque(correction, ForceMode::Acceleration);
}

void CarController::placeModels() {
  auto place = [](const Ref<WheelCollider>& wheel, const Ref<GameObject>& model) {
    WheelCollider* w = wheel.get();
    GameObject* m = model.get();
    // The model of a missing or disabled wheel stays where it was last placed.
    if (!w || !m || !w->isActiveAndEnabled()) return;
    Vector3 pos;
    Quaternion rot;
    w->getWorldPose(pos, rot);
    m->transform().setPosition(pos);
    m->transform().setRotation(rot);
  };
  place(frontLeftWheel, frontLeftModel);
  place(frontRightWheel, frontRightModel);
  place(rearLeftWheel, rearLeftModel);
  place(rearRightWheel, rearRightModel);
}

// Back to first gear, straight wheels and full grip. The input stays, and so must keptDamper_,
// which holds the only copy of a damper taken over on a loop.
void CarController::resetDrive() {
  reversing_ = false;
  currentGear = 0;
  shiftTimer_ = 0;
  steerAngle = 0;
  for (float& g : grip_) g = 1;
}

// Settings and running state share this table. The ground flags, speed and engineRpm are worked
// out afresh in every fixed step, so a value written to them lasts only until then.
SKYWAY_COMPONENT(CarController, engine::Component) {
  t.field("frontLeftWheel", &CarController::frontLeftWheel, "front left wheel collider");
  t.field("frontRightWheel", &CarController::frontRightWheel, "front right wheel collider");
  t.field("rearLeftWheel", &CarController::rearLeftWheel, "rear left wheel collider");
  t.field("rearRightWheel", &CarController::rearRightWheel, "rear right wheel collider");
  t.field("frontLeftModel", &CarController::frontLeftModel,
          "visible front left wheel, placed from its collider every frame (none: not drawn)");
  t.field("frontRightModel", &CarController::frontRightModel, "visible front right wheel");
  t.field("rearLeftModel", &CarController::rearLeftModel, "visible rear left wheel");
  t.field("rearRightModel", &CarController::rearRightModel, "visible rear right wheel");
  t.field("torqueCurve", &CarController::torqueCurve,
          "engine torque curve: (engine rpm, N m) points sorted by rpm");
  t.field("idleRpm", &CarController::idleRpm, "engine speed with the clutch in, rpm");
  t.field("maxRpm", &CarController::maxRpm, "rev limit: no torque above it, rpm");
  t.field("gearRatios", &CarController::gearRatios, "forward gear ratios, first first");
  t.field("reverseRatio", &CarController::reverseRatio, "reverse gear ratio");
  t.field("finalDrive", &CarController::finalDrive, "final drive ratio");
  t.field("shiftUpRpm", &CarController::shiftUpRpm, "engine speed for shifting up, rpm");
  t.field("shiftDownRpm", &CarController::shiftDownRpm, "engine speed for shifting down, rpm");
  t.field("shiftDelay", &CarController::shiftDelay, "least time between two shifts, s");
  // Any value other than 0 and 1 also drives all four wheels.
  t.field("driveType", &CarController::driveType, "driven wheels: 0 rear, 1 front, 2 all four");
  t.field("topSpeed", &CarController::topSpeed,
          "top speed, km/h; the engine's pull fades out over the last 5 %");
  t.field("reverseTopSpeed", &CarController::reverseTopSpeed, "top speed backwards, km/h");
  t.field("maxSteerAngle", &CarController::maxSteerAngle,
          "front wheel steer angle at a standstill, degrees");
  t.field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle,
          "front wheel steer angle at top speed, degrees");
  t.field("steerSpeed", &CarController::steerSpeed,
          "how fast the front wheels turn toward the asked angle, degrees per second");
  t.field("brakeTorque", &CarController::brakeTorque, "full brake torque per wheel, N m");
  t.field("handbrakeTorque", &CarController::handbrakeTorque,
          "full handbrake torque per rear wheel, N m");
  t.field("engineBraking", &CarController::engineBraking,
          "brake torque per driven wheel with the gas released, N m");
  t.field("slipControl", &CarController::slipControl,
          "traction and anti-lock control: eases a wheel's drive or brake while it slips");
  t.field("slipLimit", &CarController::slipLimit, "forward slip above which slip control steps in");
  t.field("antiRoll", &CarController::antiRoll,
          "anti-roll bar stiffness per axle: N per unit of travel difference (travel 0..1)");
  t.field("downforce", &CarController::downforce,
          "downforce while a wheel touches, N per (m/s) squared");
  t.field("bumpStop", &CarController::bumpStop,
          "bump stop per axle on a loop's deck: what carries the car once its wheels are pressed "
          "past the end of their travel there, N per m beyond it");
  t.field("bumpDamper", &CarController::bumpDamper,
          "damping of the bump stop, N per m/s of closing speed");
  t.field("airUpright", &CarController::airUpright,
          "turns the car back level while all wheels are off the ground, 1/s squared");
  t.field("airDamping", &CarController::airDamping,
          "damps spinning while all wheels are off the ground, 1/s");
  t.field("canControl", &CarController::canControl,
          "the player's input drives the car; the gameplay controller grants it every frame");
  t.staticField(
      "stopControl", &CarController::stopControl,
      "one-shot, process-wide: the next frame of a player-controlled car withdraws its control "
      "(gas and brake released, handbrake held) and clears the flag. A scene load lowers it");
  // Raised for the car of one scene: a load lowers it, so it never takes the next scene's car.
  engine::SceneManager::lowerOnSceneLoad(&CarController::stopControl);
  t.field("camreverser", &CarController::camreverser,
          "while set, the chase camera is pulled in to 18 m and the boost effect is switched off");
  t.field("Bostshashka", &CarController::Bostshashka,
          "the boost-effect object; its first child is switched off while camreverser is set");
  t.field(
      "autopilotRoute", &CarController::autopilotRoute,
      "the route the autopilot follows on this car (none: the first active route of the scene)");
  t.field("groundedRearLeft", &CarController::groundedRearLeft,
          "rear left wheel touches the ground (refreshed every fixed step)");
  t.field("groundedFrontLeft", &CarController::groundedFrontLeft,
          "front left wheel touches the ground");
  t.field("groundedRearRight", &CarController::groundedRearRight,
          "rear right wheel touches the ground");
  t.field("groundedFrontRight", &CarController::groundedFrontRight,
          "front right wheel touches the ground");
  t.field("speed", &CarController::speed, "speed over ground, km/h");
  t.field("engineRpm", &CarController::engineRpm, "engine speed, rpm");
  // Shows reverse but does not select it: shift() turns a -1 written here back into first gear
  // unless the car is already reversing.
  t.field("currentGear", &CarController::currentGear,
          "gear in use: -1 reverse, 0 first, 1 second...");
  t.property("throttleInput", &CarController::throttleInput, &CarController::setThrottleInput,
             "gas in use, 0..1");
  t.property("brakeInput", &CarController::brakeInput, &CarController::setBrakeInput,
             "brake in use, 0..1");
  t.property("steerInput", &CarController::steerInput, &CarController::setSteerInput,
             "steering in use, -1..1");
  t.property("handbrakeInput", &CarController::handbrakeInput, &CarController::setHandbrakeInput,
             "handbrake in use, 0..1");
  t.field("steerAngle", &CarController::steerAngle, "front wheel steer angle now, degrees");
}

}  // namespace engine::vehicles
