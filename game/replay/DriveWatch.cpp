/*
 * Polls a scene for how its drive stands. attach() caches references to the scene's objects and
 * clears the rival tally; check() then reads them after a frame, and place() and clock() answer
 * from the same state. check() itself looks nothing up, so a new scene needs another attach().
 */
#include "game/replay/DriveWatch.h"

#include "engine/core/World.h"
#include "game/outcomes/DestinationPoint.h"
#include "game/outcomes/FinishClock.h"
#include "packages/vehicles/CarAIDriver.h"

namespace replay {

namespace {
// A rival this close to the finish object has reached it, m.
constexpr float kRivalAtFinish = 9;

bool isOn(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}
}  // namespace

void DriveWatch::attach(engine::World& world) {
  finish_ = engine::Ref<DestinationPoint>::fromRaw(static_cast<DestinationPoint*>(
      world.findComponent(DestinationPoint::staticType(), /*activeOnly=*/true)));
  clock_ = engine::Ref<FinishClock>::fromRaw(static_cast<FinishClock*>(
      world.findComponent(FinishClock::staticType(), /*activeOnly=*/true)));
  failText_ = engine::Ref<engine::GameObject>::fromRaw(world.findObject("FailText", false));
  failPanel_ = engine::Ref<engine::GameObject>::fromRaw(world.findObject("FailPanel", false));
  rivals_.clear();
  for (engine::Component* c : world.findComponents(engine::vehicles::CarAIDriver::staticType())) {
    auto* driver = static_cast<engine::vehicles::CarAIDriver*>(c);
    // A driver with autopilot set is no rival, so it cannot push the player's place down.
    if (!driver->autopilot)
      rivals_.push_back(engine::Ref<engine::vehicles::CarAIDriver>::fromRaw(driver));
  }
  arrived_.assign(rivals_.size(), false);
  rivalsAhead_ = 0;
}

double DriveWatch::clock(double fallback) const {
  return clock_ ? static_cast<double>(clock_->elapsed) : fallback;
}

Ending DriveWatch::check() {
  if (finish_) {
    const engine::Vector3 at = finish_->transform().position();
    // Rivals are counted before the finish camera is tested, so one arriving in the player's
    // finishing frame still counts as ahead.
    for (size_t i = 0; i < rivals_.size(); ++i) {
      engine::vehicles::CarAIDriver* rival = rivals_[i].get();
      // arrived_ shares its index with rivals_ and latches: a rival that leaves the finish and
      // returns is counted once.
      if (arrived_[i] || !rival || !rival->isActiveAndEnabled()) continue;
      if ((rival->transform().position() - at).magnitude() < kRivalAtFinish) {
        arrived_[i] = true;
        ++rivalsAhead_;
      }
    }
    // Tested before the fail screens: if both show in one frame, the drive is finished.
    if (finish_->finalCam && finish_->finalCam->activeSelf()) return Ending::Finished;
  }
  if (isOn(failText_) || isOn(failPanel_)) return Ending::Failed;
  return Ending::Running;
}

}  // namespace replay
