/*
 * Fails the drive when an enemy touches the car: the trigger marks the failure at once and the
 * levelFail routine completes it later. isfail is shared by all instances, cleared in start and
 * set at the routine's end.
 */
#include "game/outcomes/GCFailScript1.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics_scene/Collider.h"
#include "engine/scene/audio/AudioSource.h"
#include "game/outcomes/LevelFailure.h"

bool GCFailScript1::isfail = false;

void GCFailScript1::start() {
  isfail = false;
}

void GCFailScript1::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Enemy")) return;
  engine::Log::info("enemy hit");
  level_failure::mark();
  rcpanel->setActive(false);
  engine::AudioListener::setVolume(0);
  startRoutine("levelFail");
}

engine::Routine GCFailScript1::levelFail() {
  co_await engine::waitSeconds(5);
  FailPanel->setActive(true);
  // Stopped only after the wait, which counts game time and would not run out at scale 0.
  engine::Time::setTimeScale(0);
  engine::Log::info("level fails");
  isfail = true;
}

SKYWAY_COMPONENT(GCFailScript1, FailLinks) {
  t.staticField("isfail", &GCFailScript1::isfail,
                "process-wide: an enemy fail has completed since a GCFailScript1 last started");
  t.routine("levelFail", &GCFailScript1::levelFail);
}
