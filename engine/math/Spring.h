#pragma once

#include <cmath>

namespace engine::mathf {

/// Moves `value` toward `target` as a critically damped spring of angular frequency `omega`
/// (1/s) over `dt` seconds, `rate` being its speed. The step is the exact solution, not an
/// integration, so any split of the same time into frames ends at the same place, and the
/// value comes to rest without overshooting a still target.
template <class T>
void springTo(T& value, T& rate, const T& target, float omega, float dt) {
  if (!(dt > 0) || !(omega > 0)) return;
  const float decay = std::exp(-omega * dt);
  const T change = value - target;
  const T push = (rate + change * omega) * dt;
  rate = (rate - push * omega) * decay;
  value = target + (change + push) * decay;
}

}  // namespace engine::mathf
