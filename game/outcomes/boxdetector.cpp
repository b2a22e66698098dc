#include "game/outcomes/boxdetector.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace {
/// Time scale of the breaking moment.
constexpr float kSlowMotion = 0.4f;
/// Length of the breaking moment, seconds of real time (the slowed clock would stretch it).
constexpr float kSlowMotionRealSeconds = 0.4f;
}  // namespace

void boxdetector::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  engine::Log::info("box hit");
  for (const auto& piece : boxpieces) piece->setActive(false);
  particles->setActive(true);
  engine::Time::setTimeScale(kSlowMotion);
  startRoutine("close");
}

engine::Routine boxdetector::close() {
  co_await engine::waitRealSeconds(kSlowMotionRealSeconds);
  // Back to full speed whoever slowed the game in between.
  engine::Time::setTimeScale(1);
  gameObject().setActive(false);
}

SKYWAY_COMPONENT(boxdetector, engine::Component) {
  t.field("boxpieces", &boxdetector::boxpieces, "the intact box's pieces");
  t.field("particles", &boxdetector::particles, "breaking effect");
  t.routine("close", &boxdetector::close);
}
