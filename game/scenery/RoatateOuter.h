#pragma once

#include "engine/core/Component.h"

/// Turns an outer ring about its own z axis by `speed` degrees every frame (per frame, like
/// the other props; a negative speed turns it the other way).
class RoatateOuter : public engine::Component {
  SKYWAY_COMPONENT_DECL(RoatateOuter)

 public:
  float speed = 0;

  void update() override;
};
