#pragma once

#include "engine/core/Component.h"

/// The showroom camera's easing: every frame it glides toward the pose of `target` and
/// settles on it exactly once it is close.
class StoreCamera : public engine::Component {
  SKYWAY_COMPONENT_DECL(StoreCamera)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in StoreCamera.cpp.
  engine::Ref<engine::GameObject> target;
  float distance = 0;

  void update() override;
};
