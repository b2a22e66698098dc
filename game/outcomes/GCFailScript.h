#pragma once

#include "engine/core/Component.h"

/// A fail volume (over a gap, below the track): a "Player" collider entering it hides the
/// driving controls, shows the fail message, stops the chase camera and mutes the game; the
/// fail panel follows after 5 seconds of game time. The game keeps running under it.
class GCFailScript : public engine::Component {
  SKYWAY_COMPONENT_DECL(GCFailScript)

 public:
  /// The fail panel.
  engine::Ref<engine::GameObject> FailPanel;
  /// Fail message, shown at once.
  engine::Ref<engine::GameObject> FailText;
  /// The in-play driving controls panel.
  engine::Ref<engine::GameObject> rcpanel;
  /// The car-follow camera object; its chase camera component is disabled at the fall.
  engine::Ref<engine::GameObject> rccam;
  /// A second camera reference, kept for the scene; not read here.
  engine::Ref<engine::GameObject> bikecam;
  /// Loading veil reference, kept for the scene; not read here.
  engine::Ref<engine::GameObject> addloading;

  void onTriggerEnter(engine::Collider& other) override;

  /// Shows the fail panel after 5 seconds of game time.
  engine::Routine levelFail();
};
