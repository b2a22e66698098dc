#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/scene/anim/AnimationCurve.h"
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
  // Scene fields: each one's doc, unit included, is its string in the table in BikeController.cpp.
  engine::Ref<engine::WheelCollider> coll_frontWheel;
  engine::Ref<engine::WheelCollider> coll_rearWheel;
  engine::Ref<engine::GameObject> meshFrontWheel;
  engine::Ref<engine::GameObject> meshRearWheel;

  bool crashed = false;
  float crashAngle01 = 0;
  float crashAngle02 = 0;
  float crashAngle03 = 0;
  float crashAngle04 = 0;
  engine::Ref<engine::GameObject> CoM;
  float normalCoM = 0;
  float CoMWhenCrahsed = 0;
  engine::Ref<engine::GameObject> rearPendulumn;
  engine::Ref<engine::GameObject> steeringWheel;
  engine::Ref<engine::GameObject> suspensionFront_down;

  engine::AnimationCurve wheelbarRestrictCurve = defaultSteeringCurve();
  float bikeSpeed = 0;
  bool isReverseOn = false;
  float frontBrakePower = 0;
  float EngineTorque = 0;
  float airRes = 0;
  float MaxEngineRPM = 0;
  float EngineRedline = 0;
  float MinEngineRPM = 0;
  float EngineRPM = 0;
  std::vector<float> GearRatio;
  int CurrentGear = 0;
  engine::Ref<engine::Rigidbody> m_body;

  std::vector<std::string> overlayTexts;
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

  bool isFrontWheelInAir = true;
  float stiffPowerGain = 0;
  float tmpMassShift = 0;
  int normalFrontSuspSpring = 0;
  int normalRearSuspSpring = 0;
  bool forgeBlocked = true;
  float baseDistance = 0;
  float tempMaxWheelAngle = 0;
  engine::Vector3 wheelCCenter;
  /// Result of the last wheel ground probe.
  std::optional<engine::SceneRaycastHit> hit;
  engine::Ref<engine::GameObject> ctrlHub;
  engine::Ref<controlHub> outsideControls;
  bool ESP = false;
  BikeOverlay overlay_;
  long long restarts_ = 0;
  /// A restart has put the bike down and its wheels are still to be stopped.
  bool wheelsToStop_ = false;
};
