#include "tools/levels/HumanDriver.h"

#include <algorithm>
#include <cmath>

#include "packages/vehicles/CarAIDriver.h"
#include "packages/vehicles/CarController.h"

namespace levels {

namespace {

// Farther along the route than this counts as getting somewhere, m.
constexpr float kProgressStep = 1;
// Longest reaction the driver keeps inputs for, in steps: a bound on its memory.
constexpr std::size_t kMostDelaySteps = 500;

}  // namespace

HumanDriver::HumanDriver(engine::vehicles::CarAIDriver& pilot, engine::vehicles::CarController& car,
                         std::uint64_t seed, HumanStyle style)
    : pilot_(pilot), car_(car), style_(style), state_(seed) {
  pilot_.maxSpeed *= style_.pace;
  pilot_.cornerGrip *= style_.pace * style_.pace;
  // No rescue: off the road a person falls or is stuck.
  pilot_.resetTime = 1e9f;
  pilot_.noProgressTime = 1e9f;
  bestProgress_ = pilot_.progress;
}

float HumanDriver::nextUniform() {
  // splitmix64: the same numbers on every machine and standard library.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(static_cast<double>(z >> 11) * 0x1.0p-53 * 2.0 - 1.0);
}

void HumanDriver::afterStep(float dt) {
  if (pilot_.progress > bestProgress_ + kProgressStep) {
    bestProgress_ = pilot_.progress;
    sinceProgress_ = 0;
  } else {
    sinceProgress_ += dt;
  }
  seen_.push_back(car_.input());
  std::size_t delay =
      std::min(kMostDelaySteps, static_cast<std::size_t>(std::lround(style_.reactionSeconds / dt)));
  // Until the first wish is a reaction time old the feet are still off the pedals.
  engine::vehicles::CarInput act{};
  if (seen_.size() > delay) {
    act = seen_.front();
    seen_.pop_front();
  }
  // A drift that keeps its way for about noiseSeconds (a first-order lag on white noise),
  // scaled so that its spread is steerNoise whatever the step.
  float keep = std::exp(-dt / std::max(style_.noiseSeconds, dt));
  float spread = std::sqrt(3.0f * (1 - keep * keep));  // a uniform number's spread is 1/sqrt(3)
  wander_ = keep * wander_ + spread * style_.steerNoise * nextUniform();
  // The wheel follows the road's wish of this step, only a little late.
  float follow = 1 - std::exp(-dt / std::max(style_.steerLag, dt));
  hands_ += (car_.input().steer - hands_) * follow;
  act.steer = hands_ + wander_;
  car_.drive(act.clamped());
}

}  // namespace levels
