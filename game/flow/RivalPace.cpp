/*
 * Scales a rival's car and autopilot to the player's chosen car, changing both in place. raiseTo
 * measures the two cars by the same figures and multiplies the rival's settings by whatever ratio
 * is still lacking. followDriving multiplies the driver's limits by the chosen car's ratio to a
 * default driver, so calling it again for the same rival compounds the increase.
 */
#include "game/flow/RivalPace.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/physics_scene/WheelCollider.h"
#include "packages/vehicles/CarAIDriver.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/CarFigures.h"

using engine::WheelCollider;
using engine::vehicles::CarController;

namespace rival_pace {

namespace {

std::array<WheelCollider*, 4> wheelsOf(const CarController& car) {
  return {car.frontLeftWheel.get(), car.frontRightWheel.get(), car.rearLeftWheel.get(),
          car.rearRightWheel.get()};
}

}  // namespace

Figures figuresOf(const CarController& car) {
  Figures f;
  f.topSpeed = car.topSpeed;
  const auto* body = car.getComponent<engine::Rigidbody>();
  float mass = body ? body->mass() : 0;
  float peak = 0;
  for (const auto& point : car.torqueCurve) peak = std::max(peak, point.y);
  // Without a body or mass these stay 0, which raiseTo treats as nothing to scale.
  if (mass > 0) {
    f.pull = peak / mass;
    f.brake = car.brakeTorque / mass;
  }
  float hold = 0;
  int wheels = 0;
  for (WheelCollider* w : wheelsOf(car)) {
    if (!w) continue;
    engine::physics::WheelFrictionCurve side = w->sidewaysFriction();
    hold += side.peak();
    ++wheels;
  }
  if (wheels > 0) f.grip = hold / static_cast<float>(wheels);
  return f;
}

void raiseTo(const Figures& target, float share, CarController& rival) {
  Figures own = figuresOf(rival);
  Figures chosen{target.topSpeed * share, target.pull * share, target.grip * share,
                 target.brake * share};
  // Only upwards, and only as far as the chosen car: a rival set up stronger than the free
  // model stays so against it, and none outruns the player's class from the grid.
  auto up = [](float to, float from) {
    // From 40 to 50 gives 1.25; from 40 to 30 gives 1, as does a starting figure of 0.
    return from > 0 && to > from && std::isfinite(to / from) ? to / from : 1.0f;
  };
  rival.topSpeed *= up(chosen.topSpeed, own.topSpeed);
  float pull = up(chosen.pull, own.pull);
  // One factor for every point lifts the peak by that factor and keeps the curve's shape.
  for (auto& point : rival.torqueCurve) point.y *= pull;
  rival.brakeTorque *= up(chosen.brake, own.brake);
  float grip = up(chosen.grip, own.grip);
  for (WheelCollider* w : wheelsOf(rival)) {
    if (!w || grip == 1) continue;
    engine::physics::WheelFrictionCurve side = w->sidewaysFriction();
    side.stiffness *= grip;
    w->setSidewaysFriction(side);
    // The factor is measured from sideways hold alone but scales forward stiffness too.
    engine::physics::WheelFrictionCurve ahead = w->forwardFriction();
    ahead.stiffness *= grip;
    w->setForwardFriction(ahead);
  }
}

void followDriving(const engine::vehicles::CarFigures* chosen,
                   engine::vehicles::CarAIDriver& rival) {
  if (!chosen) return;
  // The pace the autopilot drives on before a car's figures replace it: the free model's.
  const engine::vehicles::CarAIDriver clean;
  // With a default of 50 and a chosen 60, a rival at 45 goes to 54, still nine tenths of the pace.
  if (chosen->driverSpeed > 0 && clean.maxSpeed > 0)
    rival.maxSpeed *= chosen->driverSpeed / clean.maxSpeed;
  if (chosen->driverGrip > 0 && clean.cornerGrip > 0)
    rival.cornerGrip *= chosen->driverGrip / clean.cornerGrip;
  // Replaced rather than scaled: 30 on rough road against 60 gives 0.5, capped at 1.
  if (chosen->driverRoughSpeed > 0 && chosen->driverSpeed > 0)
    rival.roughShare = std::min(1.0f, chosen->driverRoughSpeed / chosen->driverSpeed);
}

}  // namespace rival_pace
