#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Visual.h"
#include "engine/physics_scene/WheelCollider.h"
#include "packages/vehicles/CarInput.h"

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
  // Scene fields: each one's doc, unit included, is its string in the table in CarController.cpp.
  // ---- wheels ----
  Ref<WheelCollider> frontLeftWheel;
  Ref<WheelCollider> frontRightWheel;
  Ref<WheelCollider> rearLeftWheel;
  Ref<WheelCollider> rearRightWheel;
  Ref<GameObject> frontLeftModel;
  Ref<GameObject> frontRightModel;
  Ref<GameObject> rearLeftModel;
  Ref<GameObject> rearRightModel;

  // ---- engine and gearbox ----
  std::vector<Vector2> torqueCurve{{1000, 250}, {3000, 320}, {4500, 340}, {6000, 300}, {7000, 240}};
  float idleRpm = 900;
  float maxRpm = 7000;
  std::vector<float> gearRatios{3.2f, 2.1f, 1.5f, 1.15f, 0.92f};
  float reverseRatio = 3.0f;
  float finalDrive = 3.7f;
  float shiftUpRpm = 6200;
  float shiftDownRpm = 2800;
  float shiftDelay = 0.3f;
  int driveType = 0;
  float topSpeed = 180;
  float reverseTopSpeed = 40;

  // ---- steering and brakes ----
  float maxSteerAngle = 35;
  float highSpeedSteerAngle = 8;
  float steerSpeed = 150;
  float brakeTorque = 2500;
  float handbrakeTorque = 5000;
  float engineBraking = 60;
  bool slipControl = true;
  float slipLimit = 0.3f;

  // ---- staying upright ----
  float antiRoll = 9000;
  float downforce = 1.2f;
  float bumpStop = 2000000;
  float bumpDamper = 10000;
  /// The tag of a loop's deck, where the suspension works as described under loopSuspension().
  static constexpr const char* kLoopTag = "Loop";
  float airUpright = 6;
  float airDamping = 2;

  // ---- control ----
  bool canControl = false;
  static bool stopControl;
  bool camreverser = false;
  Ref<GameObject> Bostshashka;
  Ref<CarRoute> autopilotRoute;

  // ---- readouts ----
  bool groundedRearLeft = false;
  bool groundedFrontLeft = false;
  bool groundedRearRight = false;
  bool groundedFrontRight = false;
  float speed = 0;
  float engineRpm = 0;
  int currentGear = 0;
  float steerAngle = 0;

  /// Drives the car with this input from the next fixed step on; a driver calls it every
  /// fixed step and, while it does, the player's input is not read.
  void drive(const CarInput& input);
  /// The input the car runs on, kept as the one value a driver hands it; the table shows
  /// its parts (throttleInput, brakeInput, steerInput, handbrakeInput).
  const CarInput& input() const { return input_; }
  float throttleInput() const { return input_.throttle; }
  float brakeInput() const { return input_.brake; }
  float steerInput() const { return input_.steer; }
  float handbrakeInput() const { return input_.handbrake; }
  void setThrottleInput(float v) { input_.throttle = v; }
  void setBrakeInput(float v) { input_.brake = v; }
  void setSteerInput(float v) { input_.steer = v; }
  void setHandbrakeInput(float v) { input_.handbrake = v; }
  /// While set, every fixed step runs on the input it returns instead of the player's or a
  /// driver's: a replay hands the car its recorded inputs step by step this way.
  std::function<CarInput()> stepFeed;
  /// The input the last fixed step ran on, whoever handed it.
  const CarInput& stepInput() const { return stepInput_; }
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
  CarInput input_ = CarInput::parked();
  // Kept apart from input_: a driver stepping after the car hands it the next step's input.
  CarInput stepInput_ = CarInput::parked();
  /// A wheel as this step sees it: read once, used by every part of the step.
  struct WheelNow {
    WheelCollider* collider = nullptr;
    std::optional<WheelGroundHit> hit;
    bool onLoop = false;  // the ground under it is a loop's deck
  };
  enum WheelSlot { kFrontLeft, kFrontRight, kRearLeft, kRearRight, kWheelCount };
  void readWheels();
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
};

}  // namespace engine::vehicles
