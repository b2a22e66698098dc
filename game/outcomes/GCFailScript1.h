#pragma once

#include "engine/core/Component.h"

/// The enemy fail on the player's car: an "Enemy" collider entering hides the driving
/// controls and mutes the game; after 5 seconds of game time the fail panel shows and the
/// game is paused. A completed fail lets the finish skip its delay for the rest of the run.
class GCFailScript1 : public engine::Component {
  SKYWAY_COMPONENT_DECL(GCFailScript1)

 public:
  /// The fail panel.
  engine::Ref<engine::GameObject> FailPanel;
  /// Fail message, kept for the scene; not shown by this fail.
  engine::Ref<engine::GameObject> FailText;
  /// The in-play driving controls panel.
  engine::Ref<engine::GameObject> rcpanel;
  /// The car-follow camera object, kept for the scene; left alone by this fail.
  engine::Ref<engine::GameObject> rccam;
  /// A second camera reference, kept for the scene; not read here.
  engine::Ref<engine::GameObject> bikecam;
  /// Loading veil reference, kept for the scene; not read here.
  engine::Ref<engine::GameObject> addloading;
  /// Process-wide: an enemy fail has completed since a GCFailScript1 last started.
  static bool isfail;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  /// Shows the fail panel, pauses and marks the fail after 5 seconds of game time.
  engine::Routine levelFail();
};
