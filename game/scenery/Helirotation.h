#pragma once

#include "engine/core/Component.h"

/// Turns a helicopter rotor about its own y axis by 2 degrees every frame. The rate is per frame on
/// purpose: the props were tuned by eye at the phone's frame rate, so they spin faster on a faster
/// screen.
class Helirotation : public engine::Component {
  SKYWAY_COMPONENT_DECL(Helirotation)

 public:
  void update() override;
};
