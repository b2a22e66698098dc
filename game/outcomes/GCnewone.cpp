#include "game/outcomes/GCnewone.h"

#include "engine/core/Log.h"

void GCnewone::start() {
  engine::GameObject* booster = engine::GameObject::findWithTag("booost");
  Bostshashka = engine::Ref<engine::GameObject>::fromRaw(booster);
  // A level without a booster, or one without its effect child, just shows no effect.
  if (!booster) {
    engine::Log::error("booster: no active object tagged booost");
    return;
  }
  engine::Transform* effect = booster->transform().child(0);
  if (!effect) {
    engine::Log::error("booster: " + booster->name() + " has no effect child");
    return;
  }
  effect->gameObject().setActive(true);
}

SKYWAY_COMPONENT(GCnewone, engine::Component) {
  t.field("Bostshashka", &GCnewone::Bostshashka,
          "the booster object found by its tag at start (none when there is none)");
}
