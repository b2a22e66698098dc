#include "game/outcomes/LevelFailure.h"

#include "engine/core/SceneManager.h"

namespace level_failure {

namespace {
bool failed = false;
}  // namespace

void mark() {
  // Registered on first use; the engine keeps each flag once however often it is named.
  engine::SceneManager::lowerOnSceneLoad(&failed);
  failed = true;
}

bool marked() {
  return failed;
}

}  // namespace level_failure
