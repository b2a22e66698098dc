#include "game/outcomes/boxdetector.h"

#include "engine/core/Log.h"
#include "engine/core/Tags.h"
#include "engine/core/Time.h"
#include "engine/physics_scene/Collider.h"

namespace {
/// Time scale of the breaking moment.
constexpr float kSlowMotion = 0.4f;
/// Length of the breaking moment, seconds of real time (the slowed clock would stretch it).
constexpr float kSlowMotionRealSeconds = 0.4f;
}  // namespace

void boxdetector::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag(engine::tags::kPlayer)) return;
  engine::Log::info("box hit");
  for (const auto& piece : boxpieces) piece->setActive(false);
  particles->setActive(true);
  // A second hit while the moment runs keeps what the first one found, so the moment still
  // ends where the game was before the box.
  if (!slowing_) timeScaleBefore_ = engine::Time::timeScale();
  slowing_ = true;
  engine::Time::setTimeScale(kSlowMotion);
  startRoutine("close");
}

engine::Routine boxdetector::close() {
  co_await engine::waitRealSeconds(kSlowMotionRealSeconds);
  // Only the box's own slow motion is undone. A fail or the completion that stopped the
  // game meanwhile, or a stunt section that took it over, keep the time scale they set.
  if (slowing_ && engine::Time::timeScale() == kSlowMotion)
    engine::Time::setTimeScale(timeScaleBefore_);
  slowing_ = false;
  gameObject().setActive(false);
}

SKYWAY_COMPONENT(boxdetector, engine::Component) {
  t.field("boxpieces", &boxdetector::boxpieces,
          "the intact box's pieces, hidden at the hit in this order");
  t.field("particles", &boxdetector::particles, "breaking effect, switched on at the hit");
  t.routine("close", &boxdetector::close);
}
