#pragma once

#include "engine/core/Component.h"

/// The motorbike's input hub on the scene object "gameScenario". The keyboard and touch
/// controls write it once per frame; the bike controller reads it in every physics step and
/// never reads a device itself.
class controlHub : public engine::Component {
  SKYWAY_COMPONENT_DECL(controlHub)

 public:
  /// Throttle above 0, front brake below 0, coasting at exactly 0 (-1..1).
  float Vertical = 0;
  /// Steering, 0 straight ahead (-1..1).
  float Horizontal = 0;
  /// Rider's weight forward (positive) or backward (negative) (-1..1).
  float VerticalMassShift = 0;
  /// Rider's weight right (positive) or left (negative) (-1..1).
  float HorizontalMassShift = 0;
  /// Stability assist on; the controller copies it every physics step.
  bool ESPMode = false;
  /// Rear brake held.
  bool rearBrakeOn = false;
  /// Restart requested; acts in every physics step while it stays true.
  bool restartBike = false;
  /// With `restartBike`: restart at the fixed start position instead of where the bike is.
  bool fullRestartBike = false;
  /// Request to toggle reverse; the controller lowers it when it takes it.
  bool reverse = false;
};
