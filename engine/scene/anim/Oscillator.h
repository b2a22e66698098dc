#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/anim/Animator.h"

namespace engine {

/// An animator that plays one built-in clip: its object swings to and fro along a local
/// axis about where it started (spikes rising and sinking, blocks sweeping across a road).
/// Like any animator, disabling it freezes the object where it is.
class Oscillator : public Animator {
  SKYWAY_COMPONENT_DECL(Oscillator)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in Oscillator.cpp.
  Vector3 axis{1, 0, 0};
  float amplitude = 1;
  float period = 2;
  float phase = 0;

  /// Where the clip puts the object `seconds` of scaled time from now, relative to where it
  /// started, in its parent's space: lets something coming up time its pass.
  Vector3 offsetIn(float seconds) const;

  void awake() override;
  void fixedUpdate() override;

 private:
  Vector3 origin_;
  float clock_ = 0;
};

}  // namespace engine
