#include "engine/core/FrameClock.h"

#include <algorithm>

namespace engine {

void FrameClock::beginFrame(double realSeconds) {
  if (!(realSeconds >= 0)) realSeconds = 0;
  realDelta_ = std::min(realSeconds, kMaxFrame);
  scaledDelta_ = held_ ? 0 : realDelta_ * timeScale_;
  realTime_ += realDelta_;
  scaledTime_ += scaledDelta_;
  fixedBudget_ += scaledDelta_;
  ++frameCount_;
}

bool FrameClock::beginFixedStep() {
  // The tolerance keeps a frame of exactly one step from losing it to rounding.
  if (fixedBudget_ >= kFixedStep - 1e-7) {
    fixedBudget_ -= kFixedStep;
    inFixedStep_ = true;
    ++fixedStepCount_;
    return true;
  }
  if (fixedBudget_ < 0) fixedBudget_ = 0;
  return false;
}

}  // namespace engine
