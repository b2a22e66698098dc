#pragma once

#include "engine/core/Component.h"

/// The scene objects the fail volume and the car's enemy fail both carry: the fail panel,
/// its message, the driving controls and the cameras and veil of the drive. Each fail
/// component keeps its own set; what it does with them is its own.
class FailLinks : public engine::Component {
  SKYWAY_COMPONENT_DECL(FailLinks)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in FailLinks.cpp.
  engine::Ref<engine::GameObject> FailPanel;
  engine::Ref<engine::GameObject> FailText;
  engine::Ref<engine::GameObject> rcpanel;
  engine::Ref<engine::GameObject> rccam;
  engine::Ref<engine::GameObject> bikecam;
  engine::Ref<engine::GameObject> addloading;
};
