#pragma once

#include "game/outcomes/FailLinks.h"

/// A fail volume (over a gap, below the track): a "Player" collider entering it hides the
/// driving controls, shows the fail message, stops the chase camera and mutes the game; the
/// fail panel follows after 5 seconds of game time. The game keeps running under it.
class GCFailScript : public FailLinks {
  SKYWAY_COMPONENT_DECL(GCFailScript)

 public:
  void onTriggerEnter(engine::Collider& other) override;

  /// Shows the fail panel after 5 seconds of game time.
  engine::Routine levelFail();
};
