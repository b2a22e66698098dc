#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/vehicles/bike/BikeOverlay.h"

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine
class controlHub;

/// The motorbike on its root object: turns the hub's inputs into wheel torques, braking,
/// steering and shifts of the centre-of-mass marker (wheelies, stoppies, leaning and crashes
/// all come from moving it), keeps an automatic gearbox, detects a crash from the bike's
/// attitude and restarts on request. It also keeps the wheel meshes, swing arm and fork in
/// step with the physics and relaxes the wheel springs after it has changed them.
class BikeController : public engine::Component {
  SKYWAY_COMPONENT_DECL(BikeController)

 public:
  /// Front wheel; its object must be named "coll_front_wheel".
  engine::Ref<engine::WheelCollider> coll_frontWheel;
  /// Rear, driven wheel.
  engine::Ref<engine::WheelCollider> coll_rearWheel;
  /// Visible front wheel (first child of the front wheel collider's object).
  engine::Ref<engine::GameObject> meshFrontWheel;
  /// Visible rear wheel (first child of the rear wheel collider's object).
  engine::Ref<engine::GameObject> meshRearWheel;

  /// The bike has crashed; most inputs are ignored until a restart.
  bool crashed = false;
  /// Lower end of the roll range (local Euler z, degrees 0..360) that counts as a crash.
  float crashAngle01 = 0;
  /// Upper end of the crash roll range, degrees, inclusive.
  float crashAngle02 = 0;
  /// Lower end of the pitch range (local Euler x, degrees 0..360) that counts as a crash.
  float crashAngle03 = 0;
  /// Upper end of the crash pitch range, degrees, inclusive.
  float crashAngle04 = 0;
  /// Centre-of-mass marker; its local position is copied into the rigid body.
  engine::Ref<engine::GameObject> CoM;
  /// Normal local height of the marker, m.
  float normalCoM = 0;
  /// Local height of the marker after a crash, m.
  float CoMWhenCrahsed = 0;
  /// Rear swing arm (visual).
  engine::Ref<engine::GameObject> rearPendulumn;
  /// Handlebar and fork assembly turned by steering.
  engine::Ref<engine::GameObject> steeringWheel;
  /// Lower front fork tube (visual).
  engine::Ref<engine::GameObject> suspensionFront_down;

  /// Maximum steering angle, degrees, as a function of `bikeSpeed` (km/h).
  engine::AnimationCurve wheelbarRestrictCurve = defaultSteeringCurve();
  /// Speed, km/h rounded to 0.1, never negative.
  float bikeSpeed = 0;
  /// Reverse gear engaged.
  bool isReverseOn = false;
  /// Brake torque scale (scene units; multiplied by 30 at start, then N m).
  float frontBrakePower = 0;
  /// Drive torque scale (scene units; multiplied by 20 at start, then N m).
  float EngineTorque = 0;
  /// Air resistance factor of the speed-dependent drag.
  float airRes = 0;
  /// Shift-up threshold and the engine speed above the red line, rpm.
  float MaxEngineRPM = 0;
  /// Engine speed above which it reads `MaxEngineRPM`, rpm.
  float EngineRedline = 0;
  /// Shift-down threshold, rpm.
  float MinEngineRPM = 0;
  /// Engine speed, rpm, recomputed every physics step.
  float EngineRPM = 0;
  /// One ratio per gear, index 0 first gear, falling with the index; at least one entry.
  std::vector<float> GearRatio;
  /// Index into `GearRatio`; the overlay shows it plus one.
  int CurrentGear = 0;
  /// The bike's own rigid body, taken at start.
  engine::Ref<engine::Rigidbody> m_body;

  /// The overlay's texts in drawing order (speed, gear, "ESP", "REAR", nine help lines), as
  /// of the last GUI pass; the console reads them here.
  std::vector<std::string> overlayTexts;
  /// The colour name of each overlay text, in the same order.
  std::vector<std::string> overlayColours;

  /// The overlay's texts, rectangles and colours as of the last GUI pass, for a front end.
  const BikeOverlay& overlay() const { return overlay_; }

  /// Whether the last ground probe of the front wheel found nothing under it.
  bool frontWheelInAir() const { return isFrontWheelInAir; }
  /// The rear-brake slide amount the sideways stiffness follows.
  float slideAmount() const { return stiffPowerGain; }
  /// The forward/backward rider shift of the current step, m.
  float massShift() const { return tmpMassShift; }
  /// Normal spring constants measured at start, N/m.
  int frontSpringAtStart() const { return normalFrontSuspSpring; }
  int rearSpringAtStart() const { return normalRearSuspSpring; }
  /// Wheelbase measured at start, m.
  float wheelbase() const { return baseDistance; }
  /// Stability assist as copied from the hub in the last step.
  bool espOn() const { return ESP; }
  /// The steering lock of the last step, degrees.
  float steeringLock() const { return tempMaxWheelAngle; }
  /// Restarts carried out since the bike was created: the rider follows every one of them,
  /// also one taken and lowered within a single frame.
  long long restarts() const { return restarts_; }

  /// The steering lock used unless the scene gives another: 20 degrees standing, easing to
  /// 1 degree at 100 km/h.
  static engine::AnimationCurve defaultSteeringCurve();

  /// Automatic gearbox: up when the engine reaches `MaxEngineRPM`, down at `MinEngineRPM`.
  void ShiftGears();
  /// Places, steers and spins the collider's first child from a ground probe; tracks
  /// whether the front wheel is in the air.
  void ApplyLocalPositionToVisuals(engine::WheelCollider& collider);
  /// Relaxes the rear spring by 500 per call towards its normal constant.
  void RearSuspensionRestoration();
  /// After a front brake release drops the front spring to `sprWeakness`, raises it by 500
  /// per call towards its normal constant.
  void FrontSuspensionRestoration(int sprWeakness);

  void start() override;
  void fixedUpdate() override;
  void onGUI() override;

 private:
  /// Reads the rear wheel and feeds the gearbox (steps 1 and 2 of the step).
  void updateEngine();
  void updateSwingArmAndFork();
  void applyThrottle(float v);
  void applyFrontBrake(float v);
  void applyRearBrake();
  void applySteering();
  void applyMassShift();
  void restart();
  /// After a restart, brakes both wheels until they stand still: a wheel still spinning from
  /// before (in the air, or under a fallen bike) would drive the bike off the spot it was
  /// put on and the gearbox up from first gear. The brake outpulls a held throttle.
  void stopWheelsAfterRestart();
  void crashTest();
  /// Copies the marker's local position into the rigid body's centre of mass.
  void pushMarker();
  engine::Vector3 marker() const;
  void setMarker(engine::Vector3 local);
  void setSpring(engine::WheelCollider& wheel, float spring);
  void setSidewaysStiffness(engine::WheelCollider& wheel, float stiffness);
  void setWheelColour(const engine::Ref<engine::GameObject>& mesh, float r, float g, float b);
  float roll() const;
  float pitch() const;

  /// Front wheel has no ground under it.
  bool isFrontWheelInAir = true;
  /// Current rear-brake slide amount; sideways stiffness follows from it.
  float stiffPowerGain = 0;
  /// Current forward/backward rider shift, `VerticalMassShift` / 12.5, m.
  float tmpMassShift = 0;
  /// Front spring constant at start, truncated, N/m.
  int normalFrontSuspSpring = 0;
  /// Rear spring constant at start, truncated, N/m.
  int normalRearSuspSpring = 0;
  /// The front spring must be reset once the front brake is released.
  bool forgeBlocked = true;
  /// Wheelbase: front collider's local z minus the rear's at start, m.
  float baseDistance = 0;
  /// Last value of the steering curve, degrees.
  float tempMaxWheelAngle = 0;
  /// World position of the last wheel centre probed.
  engine::Vector3 wheelCCenter;
  /// Result of the last wheel ground probe.
  std::optional<engine::SceneRaycastHit> hit;
  /// The object named "gameScenario".
  engine::Ref<engine::GameObject> ctrlHub;
  /// The hub component on `ctrlHub`.
  engine::Ref<controlHub> outsideControls;
  /// Copy of the hub's `ESPMode` for the current step.
  bool ESP = false;
  BikeOverlay overlay_;
  long long restarts_ = 0;
  /// A restart has put the bike down and its wheels are still to be stopped.
  bool wheelsToStop_ = false;
};
