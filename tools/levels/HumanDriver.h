#pragma once

#include <cstdint>
#include <deque>

#include "packages/vehicles/CarInput.h"

namespace engine::vehicles {
class CarAIDriver;
class CarController;
}  // namespace engine::vehicles

namespace levels {

/// How the human-like driver drives: a fair middle player, neither the autopilot's clean
/// line nor a beginner's.
struct HumanStyle {
  /// Share of the autopilot's pace (top speed; the grip trusted in turns through its square).
  float pace = 0.8f;
  /// Time from seeing the road to the feet acting on it (gas and brake), s: a person brakes
  /// for a turn, or lifts off before a jump, that much late.
  float reactionSeconds = 0.25f;
  /// How long the hands take to follow what the road asks of the wheel, s (the time of a
  /// first-order lag). A person steers all the time against what they see coming, so the
  /// wheel lags a little behind the road rather than a whole reaction time.
  float steerLag = 0.03f;
  /// How far the wheel wanders off what the road asks, as a share of full lock (its spread).
  float steerNoise = 0.02f;
  /// How long one wander lasts, s: the hands drift, they do not shake.
  float noiseSeconds = 0.6f;
  /// Game time without progress along the route after which the driver has given up, s.
  float stuckSeconds = 20;
};

/// A person at the wheel of the player's car, driven headless. The autopilot still reads
/// the road (where to steer, how fast a turn can be taken), slower than its own pace; gas
/// and brake reach the car a reaction time late, the wheel follows with a lag and wanders,
/// seeded, so the same seed gives the same drive step for step. Nobody puts a person back on the
/// road: the autopilot's rescues are off, and a car that stops getting anywhere has failed.
class HumanDriver {
 public:
  HumanDriver(engine::vehicles::CarAIDriver& pilot, engine::vehicles::CarController& car,
              std::uint64_t seed, HumanStyle style = {});
  /// After each fixed step: takes the autopilot's wish for the next one and hands the car
  /// what the person does instead.
  void afterStep(float dt);
  /// The car has got nowhere along the route for the style's stuckSeconds.
  bool gaveUp() const { return sinceProgress_ >= style_.stuckSeconds; }

 private:
  /// The next number of the driver's own sequence, uniform in [-1, 1).
  float nextUniform();
  engine::vehicles::CarAIDriver& pilot_;
  engine::vehicles::CarController& car_;
  HumanStyle style_;
  std::uint64_t state_;
  std::deque<engine::vehicles::CarInput> seen_;  // the wishes not yet acted on
  float wander_ = 0;
  float hands_ = 0;
  float bestProgress_ = 0, sinceProgress_ = 0;
};

}  // namespace levels
