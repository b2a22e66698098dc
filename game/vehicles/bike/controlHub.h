#pragma once

#include "engine/core/Component.h"
#include "game/vehicles/bike/BikeInput.h"

/// The motorbike's input hub on the scene object "gameScenario": one BikeInput value. The
/// keyboard and touch controls write it through write(); the bike controller reads it in
/// every physics step and never reads a device itself.
///
/// Frames and physics steps do not keep step: at 144 frames a second only one frame in
/// three has a step. So the button requests (`rearBrakeOn`, `restartBike`,
/// `fullRestartBike`, `reverse`) are written through setRequest(): one raised and lowered
/// again before any step has read it stays raised until a step has, and a tap is never lost.
class controlHub : public engine::Component, public BikeInput {
  SKYWAY_COMPONENT_DECL(controlHub)

 public:
  /// The whole input as the bike reads it.
  const BikeInput& input() const { return *this; }
  /// Takes a source's input: of `next`, the parts named in `parts`. Axes and the assist are
  /// copied; each button request goes through setRequest().
  void write(const BikeInput& next, unsigned parts);

  /// Raises or lowers one of the button requests. Raising acts at once; lowering a request
  /// that no physics step has read yet waits until one has.
  void setRequest(bool BikeInput::*request, bool on);
  /// Called by the bike controller at the end of each physics step that read the hub: the
  /// requests lowered while they waited are lowered now.
  void stepRead();

 private:
  /// Requests raised since the last step read the hub, one bit each.
  unsigned unread_ = 0;
  /// Requests let go of before a step read them, to be lowered once one has.
  unsigned lowerWhenRead_ = 0;
};
