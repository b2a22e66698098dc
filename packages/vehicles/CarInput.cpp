/*
 * Brings an input's pedals and steering into range.
 */
#include "packages/vehicles/CarInput.h"

#include <cmath>

namespace engine::vehicles {

namespace {
float within(float v, float lo, float hi) {
  // Comes first because NaN fails both comparisons below and would pass through; infinities give 0
  // too.
  if (!std::isfinite(v)) return 0;
  return v < lo ? lo : (v > hi ? hi : v);
}
}  // namespace

CarInput CarInput::clamped() const {
  return {within(throttle, 0, 1), within(brake, 0, 1), within(steer, -1, 1),
          within(handbrake, 0, 1)};
}

}  // namespace engine::vehicles
