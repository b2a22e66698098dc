#pragma once

#include "engine/core/Component.h"

class controlHub;

/// Desktop keys for the motorbike: fills the input hub on "gameScenario" once per frame,
/// before the frame's physics steps, and never talks to the bike itself.
class keyboardControls : public engine::Component {
  SKYWAY_COMPONENT_DECL(keyboardControls)

 public:
  /// The throttle axis is divided by this, so the keyboard alone stays below full throttle.
  static constexpr float kThrottleDivisor = 1.112f;
  /// Change of a rider mass shift per frame while its key is held.
  static constexpr float kMassShiftStep = 0.1f;

  void start() override;
  void readInput() override;

 private:
  // Scene fields: each one's doc, unit included, is its string in the table in
  // keyboardControls.cpp.
  engine::Ref<engine::GameObject> ctrlHub;
  engine::Ref<controlHub> outsideControls;
};
