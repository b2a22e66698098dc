/*
 * Requests the scene at `buildIndex` as soon as its own scene starts, without condition or delay.
 */
#include "game/flow/LoadSceneOnStart.h"

#include "engine/core/World.h"

void LoadSceneOnStart::start() {
  engine::SceneManager::loadScene(buildIndex);
}

SKYWAY_COMPONENT(LoadSceneOnStart, engine::Component) {
  t.field("buildIndex", &LoadSceneOnStart::buildIndex,
          "build index of the scene to load (1 is the main menu)");
}
