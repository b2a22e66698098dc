#pragma once

#include "engine/core/Component.h"

/// Turns a flag backwards about its own y axis by 2 degrees every frame. The rate is per frame on
/// purpose: the props were tuned by eye at the phone's frame rate, so they spin faster on a faster
/// screen.
class RotataionFlag : public engine::Component {
  SKYWAY_COMPONENT_DECL(RotataionFlag)

 public:
  void update() override;
};
