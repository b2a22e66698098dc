/*
 * Fails the drive in two stages: the trigger entry marks the failure and changes the controls,
 * message, camera and sound at once, then the levelFail routine brings up the panel after its
 * wait.
 */
#include "game/outcomes/GCFailScript.h"

#include "engine/core/Log.h"
#include "engine/core/Tags.h"
#include "engine/physics_scene/Collider.h"
#include "engine/scene/audio/AudioSource.h"
#include "game/outcomes/LevelFailure.h"
#include "packages/vehicles/ChaseCamera.h"

void GCFailScript::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag(engine::tags::kPlayer)) return;
  level_failure::mark();
  rcpanel->setActive(false);
  FailText->setActive(true);
  // A camera object without a chase camera has nothing to stop; the fail still goes on.
  if (auto* camera = rccam->getComponent<engine::vehicles::ChaseCamera>())
    camera->setEnabled(false);
  else
    engine::Log::error("fail volume " + name() + ": " + rccam->name() + " has no chase camera");
  engine::AudioListener::setVolume(0);
  // The string is the name levelFail is registered under in the table below, so the two must stay
  // the same.
  startRoutine("levelFail");
}

engine::Routine GCFailScript::levelFail() {
  co_await engine::waitSeconds(5);
  FailPanel->setActive(true);
}

SKYWAY_COMPONENT(GCFailScript, FailLinks) {
  t.routine("levelFail", &GCFailScript::levelFail);
}
