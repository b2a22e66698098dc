#pragma once

#include "engine/core/WorldSystem.h"

namespace engine {

/// Joins the devices to the world's frame: at the start of every frame the keys, axes and
/// pointer fed since the last one become what the game reads during it. Every world has
/// one as its first system, so input is read before anything else of the frame runs.
class InputSystem : public WorldSystem {
 public:
  void beginFrame(double realSeconds) override;
};

}  // namespace engine
