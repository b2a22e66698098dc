#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

/// On a computer-driven rival: a nitro pickup it drives through kicks it forward as it does
/// the player's car (the pickup itself only serves the player), so a rival reaches the far
/// side of the jumps the pickups are laid out for. The camera is not touched.
class RivalNitro : public engine::Component {
  SKYWAY_COMPONENT_DECL(RivalNitro)

 public:
  /// Pickups taken so far.
  int taken = 0;

  void onTriggerEnter(engine::Collider& other) override;
};
