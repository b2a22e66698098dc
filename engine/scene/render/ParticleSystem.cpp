/*
 * Tracks how long an effect has run and exposes its fields to scenes; enabling resets the age to
 * 0, and update then adds unscaled time, so the time scale does not affect it.
 */
#include "engine/scene/render/ParticleSystem.h"

#include "engine/core/Time.h"

namespace engine {

void ParticleSystem::update() {
  age += Time::unscaledDeltaTime();
}

SKYWAY_COMPONENT(ParticleSystem, Component) {
  t.field("effect", &ParticleSystem::effect,
          "name of the built-in effect (\"confetti\", \"nitro_flame\", \"crate\", \"blast\"...)");
  t.field("loop", &ParticleSystem::loop,
          "keeps emitting while active; otherwise one burst each time the object is switched on");
  t.field("age", &ParticleSystem::age, "real seconds since the effect last started");
}

}  // namespace engine
