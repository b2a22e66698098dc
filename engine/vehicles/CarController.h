#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Visual.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicles/CarInput.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace engine::vehicles {

class CarRoute;

/// The vehicle controller on a car's root object (rigid body on the root, colliders and four
/// wheel colliders on children). It turns a CarInput into wheel torques and steering through
/// an engine curve and an automatic gearbox, keeps the car on its wheels, and places the
/// visible wheels. Input comes from the player while `canControl` is on, read once per frame
/// before the frame's physics steps, or from whatever driver last called drive() (computer
/// driver, autopilot, replay), which wins.
class CarController : public engine::Component, public engine::Visual {
  SKYWAY_COMPONENT_DECL(CarController)

 public:
  // ---- wheels ----
  /// Front left wheel collider.
  Ref<WheelCollider> frontLeftWheel;
  /// Front right wheel collider.
  Ref<WheelCollider> frontRightWheel;
  /// Rear left wheel collider.
  Ref<WheelCollider> rearLeftWheel;
  /// Rear right wheel collider.
  Ref<WheelCollider> rearRightWheel;
  /// Visible front left wheel, placed from its collider every frame (none: not drawn).
  Ref<GameObject> frontLeftModel;
  /// Visible front right wheel.
  Ref<GameObject> frontRightModel;
  /// Visible rear left wheel.
  Ref<GameObject> rearLeftModel;
  /// Visible rear right wheel.
  Ref<GameObject> rearRightModel;

  // ---- engine and gearbox ----
  /// Engine torque curve: (engine rpm, N m) points sorted by rpm.
  std::vector<Vector2> torqueCurve{{1000, 250}, {3000, 320}, {4500, 340}, {6000, 300}, {7000, 240}};
  /// Engine speed with the clutch in, rpm.
  float idleRpm = 900;
  /// Rev limit: no torque above it, rpm.
  float maxRpm = 7000;
  /// Forward gear ratios, first gear first.
  std::vector<float> gearRatios{3.2f, 2.1f, 1.5f, 1.15f, 0.92f};
  /// Reverse gear ratio.
  float reverseRatio = 3.0f;
  /// Final drive ratio.
  float finalDrive = 3.7f;
  /// Engine speed for shifting up, rpm.
  float shiftUpRpm = 6200;
  /// Engine speed for shifting down, rpm.
  float shiftDownRpm = 2800;
  /// Least time between two shifts, s.
  float shiftDelay = 0.3f;
  /// Driven wheels: 0 rear, 1 front, 2 all four.
  int driveType = 0;
  /// Top speed, km/h; the engine's pull fades out over the last 5 %.
  float topSpeed = 180;
  /// Top speed backwards, km/h.
  float reverseTopSpeed = 40;

  // ---- steering and brakes ----
  /// Front wheel steer angle at a standstill, degrees.
  float maxSteerAngle = 35;
  /// Front wheel steer angle at top speed, degrees.
  float highSpeedSteerAngle = 8;
  /// How fast the front wheels turn toward the asked angle, degrees per second.
  float steerSpeed = 150;
  /// Full brake torque per wheel, N m.
  float brakeTorque = 2500;
  /// Full handbrake torque per rear wheel, N m.
  float handbrakeTorque = 5000;
  /// Brake torque per driven wheel with the gas released, N m.
  float engineBraking = 60;
  /// Traction and anti-lock control: eases a wheel's drive or brake while it slips.
  bool slipControl = true;
  /// Forward slip above which slip control steps in.
  float slipLimit = 0.3f;

  // ---- staying upright ----
  /// Anti-roll bar stiffness per axle: N per unit of travel difference (travel 0..1).
  float antiRoll = 9000;
  /// Downforce while a wheel touches, N per (m/s) squared.
  float downforce = 1.2f;
  /// Bump stop per axle on a loop's deck: what carries the car once its wheels are pressed
  /// past the end of their travel there, N per m beyond it.
  float bumpStop = 2000000;
  /// Damping of the bump stop, N per m/s of closing speed.
  float bumpDamper = 10000;
  /// The tag of a loop's deck, where the suspension works as described under loopSuspension().
  static constexpr const char* kLoopTag = "Loop";
  /// Turns the car back level while all wheels are off the ground, 1/s squared.
  float airUpright = 6;
  /// Damps spinning while all wheels are off the ground, 1/s.
  float airDamping = 2;

  // ---- control ----
  /// The player's input drives the car; the gameplay controller grants it every frame.
  bool canControl = false;
  /// One-shot, process-wide: the next frame of a player-controlled car withdraws its control
  /// (gas and brake released, handbrake held) and clears the flag. A scene load lowers it.
  static bool stopControl;
  /// While set, the chase camera is pulled in to 18 m and the boost effect is switched off.
  bool camreverser = false;
  /// The boost-effect object; its first child is switched off while `camreverser` is set.
  Ref<GameObject> Bostshashka;
  /// The route the autopilot follows on this car (none: the first active route of the scene).
  Ref<CarRoute> autopilotRoute;

  // ---- readouts ----
  /// Rear left wheel touches the ground (refreshed every fixed step).
  bool groundedRearLeft = false;
  /// Front left wheel touches the ground.
  bool groundedFrontLeft = false;
  /// Rear right wheel touches the ground.
  bool groundedRearRight = false;
  /// Front right wheel touches the ground.
  bool groundedFrontRight = false;
  /// Speed over ground, km/h.
  float speed = 0;
  /// Engine speed, rpm.
  float engineRpm = 0;
  /// Gear in use: -1 reverse, 0 first, 1 second...
  int currentGear = 0;
  /// Gas in use, 0..1.
  float throttleInput = 0;
  /// Brake in use, 0..1.
  float brakeInput = 0;
  /// Steering in use, -1..1.
  float steerInput = 0;
  /// Handbrake in use, 0..1.
  float handbrakeInput = 1;
  /// Front wheel steer angle now, degrees.
  float steerAngle = 0;

  /// Drives the car with this input from the next fixed step on; a driver calls it every
  /// fixed step and, while it does, the player's input is not read.
  void drive(const CarInput& input);
  /// The input the car runs on.
  CarInput input() const { return {throttleInput, brakeInput, steerInput, handbrakeInput}; }
  /// A driver is feeding the car (drive() was called within the last fixed steps).
  bool isDriven() const { return drivenSteps_ > 0; }
  /// The steer angle limit at the current speed, degrees.
  float steerLimit() const;
  /// Forward speed along the car's nose, m/s (negative backing up).
  float forwardSpeed() const;
  /// Forgets gear, steering and reversing, as after being put back on the road.
  void resetDrive();
  /// The flags in the order rear left, front left, rear right, front right.
  std::vector<bool> groundFlags() const;

  void awake() override;
  /// A running car is on the world's list of cars the drivers look out for.
  void onEnable() override;
  void onDisable() override;
  /// The player's input (or the withdrawal of control), once per frame before its steps.
  void readInput() override;
  void update() override;
  void fixedUpdate() override;
  void lateUpdate() override;
  void placeVisuals() override { placeModels(); }

 private:
  /// A wheel as this step sees it: read once, used by every part of the step.
  struct WheelNow {
    WheelCollider* collider = nullptr;
    std::optional<WheelGroundHit> hit;
    bool onLoop = false;  // the ground under it is a loop's deck
  };
  enum WheelSlot { kFrontLeft, kFrontRight, kRearLeft, kRearRight, kWheelCount };
  void readWheels();
  /// Extension and hang measured along the car's up, which the caller reads once.
  float extension(const WheelNow& wheel, Vector3 up) const;
  /// The top of the wheel's travel (its collider's centre) in the world, now.
  Vector3 wheelTop(const WheelNow& wheel) const;
  /// The wheel's travel below the top of it, m: negative once the contact reaches past it.
  float hangOf(const WheelNow& wheel, Vector3 up) const;
  /// Round a loop the road turns under the car as fast as the car turns, so the contact
  /// point's speed along the suspension is no measure of the spring's: the wheel's own damper
  /// would read the turn as the front wheels springing out and the rear ones in, unload the
  /// front tyres and leave the car without steering. On a loop's deck the damper works on the
  /// closing speed across the road instead, and a bump stop takes the loads (several times
  /// the car's weight) beyond the spring's travel, before the body comes down on the road.
  void loopSuspension(float dt);
  void applyInput(const CarInput& in);
  void consumeCameraReverse();
  void refreshGroundFlags();
  /// Ratio of the gear in use, negative in reverse, 0 without gears.
  float gearRatio() const;
  void shift(float dt);
  void driveWheels(float dt);
  void steer(float dt);
  void stabilize();
  void placeModels();
  float drivenWheelRpm() const;
  float gripShare(int slot, float dt);
  Ref<Rigidbody> body_;
  int drivenSteps_ = 0;
  bool reversing_ = false;
  float shiftTimer_ = 0;
  float gearboxRpm_ = 0;
  float grip_[kWheelCount] = {1, 1, 1, 1};
  // Each wheel's own damper, kept while a loop's deck has it off (negative: in use).
  float keptDamper_[kWheelCount] = {-1, -1, -1, -1};
  // Each wheel's travel on a loop's deck the step before (NaN: not on one).
  float loopHang_[kWheelCount] = {NAN, NAN, NAN, NAN};
  float closing_[kWheelCount] = {0, 0, 0, 0};
  std::array<WheelNow, kWheelCount> wheels_;
  // Each wheel's top in the car's own space, carried down from the wheel's object only when
  // something between the wheel and the car has moved: only the car moves step to step.
  struct KeptTop {
    const WheelCollider* collider = nullptr;
    Vector3 center;
    unsigned long long version = 0;
    Vector3 inCar;
  };
  mutable std::array<KeptTop, kWheelCount> tops_;
};

}  // namespace engine::vehicles
