#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

/// A burst or stream of particles (finish fireworks, nitro flame, crate splinters) that
/// plays while its object is active. Headless runs keep it as plain state.
class ParticleSystem : public Component {
  SKYWAY_COMPONENT_DECL(ParticleSystem)

 public:
  /// Name of the built-in effect ("confetti", "nitro_flame", "crate", "blast"...).
  std::string effect;
  /// Keeps emitting while active; otherwise one burst each time the object is switched on.
  bool loop = false;
  /// Real seconds since the effect last started.
  float age = 0;

  void onEnable() override { age = 0; }
  void update() override;
};

}  // namespace engine
