#pragma once

#include "engine/core/Component.h"

/// Turns fan blades about its own z axis by 2 degrees every frame. The rate is per frame on
/// purpose: the props were tuned by eye at the phone's frame rate, so they spin faster on a faster
/// screen.
class FanRotaion : public engine::Component {
  SKYWAY_COMPONENT_DECL(FanRotaion)

 public:
  void update() override;
};
