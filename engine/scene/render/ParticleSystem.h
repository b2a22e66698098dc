#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

/// A burst or stream of particles (finish fireworks, nitro flame, crate splinters) that
/// plays while its object is active. Headless runs keep it as plain state.
class ParticleSystem : public Component {
  SKYWAY_COMPONENT_DECL(ParticleSystem)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in ParticleSystem.cpp.
  std::string effect;
  bool loop = false;
  float age = 0;

  void onEnable() override { age = 0; }
  void update() override;
};

}  // namespace engine
