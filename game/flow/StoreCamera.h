#pragma once

#include "engine/core/Component.h"

/// The showroom camera's easing: every frame it glides toward the pose of `target` and
/// settles on it exactly once it is close.
class StoreCamera : public engine::Component {
  SKYWAY_COMPONENT_DECL(StoreCamera)

 public:
  /// The pose the camera eases to; none leaves the camera alone.
  engine::Ref<engine::GameObject> target;
  /// Distance from the camera to `target`, world units, refreshed every frame.
  float distance = 0;

  void update() override;
};
