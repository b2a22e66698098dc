#include "engine/scene/anim/Oscillator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

void Oscillator::awake() {
  origin_ = transform().localPosition();
}

// Moved in the fixed step so a kinematic body on the object follows it step by step and
// its contacts stay in time with the cars.
void Oscillator::fixedUpdate() {
  if (period <= 0) return;
  clock_ += Time::fixedDeltaTime() * speed;
  transform().setLocalPosition(origin_ + offsetIn(0));
}

Vector3 Oscillator::offsetIn(float seconds) const {
  if (period <= 0) return {};
  float turn = 2.0f * mathf::kPi * ((clock_ + seconds * speed) / period + phase);
  return axis.normalized() * (amplitude * std::sin(turn));
}

SKYWAY_COMPONENT(Oscillator, Animator) {
  t.field("axis", &Oscillator::axis,
          "direction of travel in the object's parent space (normalised when used)");
  t.field("amplitude", &Oscillator::amplitude, "largest distance from the starting place, m");
  t.field("period", &Oscillator::period, "time of one full swing, seconds of scaled time");
  t.field("phase", &Oscillator::phase, "where in the swing the clip starts, 0..1 of a period");
}

}  // namespace engine
