#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/vehicles/bike/controlHub.h"

namespace bike {

/// Finds the motorbike's input hub on the scene object "gameScenario" for the control named
/// `who`: keeps the object in `scenario` and returns the hub, or logs that it is missing.
inline engine::Ref<controlHub> findControlHub(engine::Ref<engine::GameObject>& scenario,
                                              const std::string& who) {
  engine::GameObject* found = engine::GameObject::find("gameScenario");
  scenario = engine::Ref<engine::GameObject>::fromRaw(found);
  auto hub = engine::Ref<controlHub>::fromRaw(found ? found->getComponent<controlHub>() : nullptr);
  if (!hub) engine::Log::error(who + ": no controlHub on \"gameScenario\"");
  return hub;
}

}  // namespace bike
