#pragma once

#include "engine/core/Component.h"

/// Turns an outer ring about its own z axis by `speed` degrees every frame (per frame, like
/// the other props; a negative speed turns it the other way).
class RoatateOuter : public engine::Component {
  SKYWAY_COMPONENT_DECL(RoatateOuter)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in RoatateOuter.cpp.
  float speed = 0;

  void update() override;
};
