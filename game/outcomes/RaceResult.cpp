/*
 * Times the cars at the finish and shows the player's place among them. Each update checks the
 * rivals' distance to this object, while the player's finish comes from the trigger. Both take
 * their time from `now`, so they can be compared, and `show` rewrites the labels at the player's
 * finish and again when a later rival arrives.
 */
#include "game/outcomes/RaceResult.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Tags.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics_scene/Collider.h"
#include "game/outcomes/DriveReadouts.h"
#include "game/outcomes/FinishClock.h"
#include "packages/vehicles/CarAIDriver.h"

using engine::vehicles::CarAIDriver;

// If the clock stopped at 62 s and a rival comes in 1.5 s later, that rival gets 63.5. With no
// clock the result stays 0, as `afterStop_` grows only beside a stopped one.
float RaceResult::now() const {
  const FinishClock* c = clock.get();
  return c ? c->elapsed + afterStop_ : afterStop_;
}

void RaceResult::update() {
  if (const FinishClock* c = clock.get(); c && c->stopped) afterStop_ += engine::Time::deltaTime();
  // Gathered once, those not driving yet too (one joins at a marker along the track).
  if (!ridersFound_) {
    // Set before the search, so it runs once even when no rivals are found; a driver created later
    // is not picked up.
    ridersFound_ = true;
    for (engine::Component* c :
         gameObject().world().findComponents(CarAIDriver::staticType(), /*activeOnly=*/false))
      riders_.push_back(engine::Ref<CarAIDriver>::fromRaw(static_cast<CarAIDriver*>(c)));
  }
  engine::Vector3 finishAt = transform().position();
  for (const engine::Ref<CarAIDriver>& ref : riders_) {
    CarAIDriver* driver = ref.get();
    // The autopilot drives the player's own car (the level tool's drives); it is no rival.
    if (!driver || !driver->isActiveAndEnabled() || driver->autopilot ||
        driver->gameObject().compareTag(engine::tags::kPlayer))
      continue;
    // A rival that stays within reach would otherwise be timed again on every update.
    if (std::find(arrived_.begin(), arrived_.end(), driver) != arrived_.end()) continue;
    if ((driver->transform().position() - finishAt).magnitude() < finishReach) {
      arrived_.push_back(driver);
      rivalTimes.push_back(now());
    }
  }
  // Comparing counts avoids rewriting the labels on frames where nobody arrived.
  if (playerTime >= 0 && shownFor_ != rivalTimes.size()) show();
}

void RaceResult::onTriggerEnter(engine::Collider& other) {
  // As the clock: only the player's car, and only its first entry.
  if (playerTime >= 0 || !other.compareTag(engine::tags::kPlayer)) return;
  // From here on a value of 0 or more marks the player as finished, which blocks a second entry
  // and lets `update` refresh the panel.
  playerTime = now();
  show();
}

void RaceResult::show() {
  shownFor_ = rivalTimes.size();
  drive_readouts::FinishOrder order = drive_readouts::finishOrder(playerTime, rivalTimes);
  place = order.place;
  cars = order.cars;
  if (placeText) placeText->text = drive_readouts::formatPlace(place, cars);
  // A negative `timesShown` from the scene counts as 0.
  if (rivalTimesText)
    rivalTimesText->text = drive_readouts::formatRivalTimes(rivalTimes, std::max(timesShown, 0));
}

SKYWAY_COMPONENT(RaceResult, engine::Component) {
  t.field("clock", &RaceResult::clock, "the finish clock whose time the finishes are taken on");
  t.field("placeText", &RaceResult::placeText,
          "the complete panel's place label (P/N: the player's place among the cars finished)");
  t.field("rivalTimesText", &RaceResult::rivalTimesText,
          "the complete panel's label of the quickest rivals' times");
  t.field("finishReach", &RaceResult::finishReach,
          "distance from the finish object within which a rival has finished, m");
  t.field("timesShown", &RaceResult::timesShown, "rivals' times shown at most");
  t.field("rivalTimes", &RaceResult::rivalTimes,
          "the clock's time as each rival reached the finish, in the order they came, s");
  t.field("playerTime", &RaceResult::playerTime,
          "the clock's time at the player's finish, s (-1 before it)");
  t.field("place", &RaceResult::place,
          "the player's place among the cars finished (1 first; 0 before the finish)");
  t.field("cars", &RaceResult::cars, "cars finished, the player's included (0 before the finish)");
}
