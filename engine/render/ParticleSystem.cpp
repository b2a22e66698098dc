/*
 * Advances an effect's age on each update and lists its settings as named fields.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"

namespace engine {

void ParticleSystem::update() {
  // Unscaled time keeps age in real seconds whatever the game's time scale; onEnable restarts it
  // from 0.
  age += Time::unscaledDeltaTime();
}

SKYWAY_COMPONENT(ParticleSystem, Component) {
  t.field("effect", &ParticleSystem::effect, "built-in effect name");
  t.field("loop", &ParticleSystem::loop, "keeps emitting while active");
  t.field("age", &ParticleSystem::age, "real seconds since the effect started");
}

}  // namespace engine
