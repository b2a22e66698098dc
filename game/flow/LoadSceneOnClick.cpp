/*
 * Hands the scene name set in the scene data to the scene manager when `load` is called.
 */
#include "game/flow/LoadSceneOnClick.h"

#include "engine/core/World.h"

void LoadSceneOnClick::load() {
  engine::SceneManager::loadScene(sceneName);
}

SKYWAY_COMPONENT(LoadSceneOnClick, engine::Component) {
  t.field("sceneName", &LoadSceneOnClick::sceneName,
          "name of the scene to load, as listed in the build list");
  t.operation("load", &LoadSceneOnClick::load);
}
