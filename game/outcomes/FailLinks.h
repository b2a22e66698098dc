#pragma once

#include "engine/core/Component.h"

/// The scene objects the fail volume and the car's enemy fail both carry: the fail panel,
/// its message, the driving controls and the cameras and veil of the drive. Each fail
/// component keeps its own set; what it does with them is its own.
class FailLinks : public engine::Component {
  SKYWAY_COMPONENT_DECL(FailLinks)

 public:
  /// The fail panel.
  engine::Ref<engine::GameObject> FailPanel;
  /// Fail message (the enemy fail leaves it hidden).
  engine::Ref<engine::GameObject> FailText;
  /// The in-play driving controls panel.
  engine::Ref<engine::GameObject> rcpanel;
  /// The car-follow camera object (only the fail volume stops its chase camera).
  engine::Ref<engine::GameObject> rccam;
  /// A second camera reference, kept for the scene; not read.
  engine::Ref<engine::GameObject> bikecam;
  /// Loading veil reference, kept for the scene; not read.
  engine::Ref<engine::GameObject> addloading;
};
