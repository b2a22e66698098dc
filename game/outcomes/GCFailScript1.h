#pragma once

#include "game/outcomes/FailLinks.h"

/// The enemy fail on the player's car: an "Enemy" collider entering hides the driving
/// controls and mutes the game; after 5 seconds of game time the fail panel shows and the
/// game is paused. A completed fail lets the finish skip its delay for the rest of the run.
/// Of its scene objects only the fail panel and the driving controls are used.
class GCFailScript1 : public FailLinks {
  SKYWAY_COMPONENT_DECL(GCFailScript1)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in GCFailScript1.cpp.
  static bool isfail;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  /// Shows the fail panel, pauses and marks the fail after 5 seconds of game time.
  engine::Routine levelFail();
};
