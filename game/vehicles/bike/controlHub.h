#pragma once

#include "engine/core/Component.h"

/// The motorbike's input hub on the scene object "gameScenario". The keyboard and touch
/// controls write it once per frame; the bike controller reads it in every physics step and
/// never reads a device itself.
///
/// Frames and physics steps do not keep step: at 144 frames a second only one frame in
/// three has a step. So the button requests (`rearBrakeOn`, `restartBike`,
/// `fullRestartBike`, `reverse`) are written through setRequest(): one raised and lowered
/// again before any step has read it stays raised until a step has, and a tap is never lost.
class controlHub : public engine::Component {
  SKYWAY_COMPONENT_DECL(controlHub)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in controlHub.cpp.
  float Vertical = 0;
  float Horizontal = 0;
  float VerticalMassShift = 0;
  float HorizontalMassShift = 0;
  bool ESPMode = false;
  bool rearBrakeOn = false;
  bool restartBike = false;
  bool fullRestartBike = false;
  bool reverse = false;

  /// Raises or lowers one of the button requests. Raising acts at once; lowering a request
  /// that no physics step has read yet waits until one has.
  void setRequest(bool controlHub::*request, bool on);
  /// Called by the bike controller at the end of each physics step that read the hub: the
  /// requests lowered while they waited are lowered now.
  void stepRead();

 private:
  /// Requests raised since the last step read the hub, one bit each.
  unsigned unread_ = 0;
  /// Requests let go of before a step read them, to be lowered once one has.
  unsigned lowerWhenRead_ = 0;
};
