#include "game/outcomes/DriveHud.h"

#include <algorithm>

#include "engine/core/Tags.h"
#include "engine/core/World.h"
#include "engine/services/Store.h"
#include "game/flow/StoreKeys.h"
#include "game/outcomes/DriveReadouts.h"
#include "game/outcomes/FinishClock.h"
#include "packages/vehicles/CarAIDriver.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/CarRoute.h"

using engine::Store;
using engine::vehicles::CarAIDriver;
using engine::vehicles::CarController;
using engine::vehicles::CarRoute;
using engine::vehicles::RoutePath;

namespace {

/// Route segments either side of the last known one searched for the player's car each
/// frame, and how far off the route (m) sends the search over the whole route (a reset).
constexpr int kTrackWindow = 3;
constexpr float kLostDistance = 14;

}  // namespace

void DriveHud::start() {
  mode_ = Store::getInt(store_keys::kMode);
  level_ = Store::getInt(store_keys::kLevelNumber);
  bestSplits =
      drive_readouts::splitTimes(Store::getString(drive_readouts::splitKey(mode_, level_)));
  if (splitText) splitText->gameObject().setActive(false);
  if (placeText) placeText->gameObject().setActive(mode_ == raceMode);
}

CarController* DriveHud::playerCar() {
  if (CarController* car = car_.get(); car && car->gameObject().activeInHierarchy()) return car;
  car_ = {};
  located_ = false;
  for (engine::Component* c : gameObject().world().findComponents(CarController::staticType(),
                                                                  /*activeOnly=*/true)) {
    if (c->gameObject().compareTag(engine::tags::kPlayer)) {
      car_ = engine::Ref<CarController>::fromRaw(static_cast<CarController*>(c));
      break;
    }
  }
  return car_.get();
}

CarRoute* DriveHud::route() {
  if (CarRoute* r = route_.get(); r && r->gameObject().activeInHierarchy()) return r;
  auto* found = static_cast<CarRoute*>(
      gameObject().world().findComponent(CarRoute::staticType(), /*activeOnly=*/true));
  route_ = engine::Ref<CarRoute>::fromRaw(found);
  located_ = false;
  return found;
}

void DriveHud::update() {
  CarController* car = playerCar();
  if (clockText && clock) clockText->text = FinishClock::formatTime(clock->elapsed, 1);
  if (speedText) speedText->text = drive_readouts::formatSpeed(car ? car->speed : 0);
  CarRoute* r = route();
  if (!car || !r || r->path().empty()) return;
  const RoutePath& path = r->path();
  trackPlayer(path, *car);
  passMarks(path);
  if (mode_ == raceMode) showPlace(path);
}

void DriveHud::trackPlayer(const RoutePath& path, const CarController& car) {
  engine::Vector3 at = car.transform().position();
  if (!located_) {
    spot_ = path.nearest(at);
    located_ = true;
  } else {
    spot_ = path.nearestAround(at, spot_.segment, kTrackWindow);
    if (spot_.distance > kLostDistance) {
      engine::vehicles::RouteSpot anywhere = path.nearest(at);
      if (anywhere.distance < spot_.distance) spot_ = anywhere;
    }
  }
  along = spot_.along;
}

void DriveHud::passMarks(const RoutePath& path) {
  float now = clock ? clock->elapsed : 0;
  std::vector<float> at = drive_readouts::markDistances(path.length(), marks);
  // Each mark counts once, the first time the car is past it; a car put back behind a mark
  // it has passed does not pass it again.
  while (splits.size() < at.size() && along >= at[splits.size()]) {
    size_t k = splits.size();
    splits.push_back(now);
    if (k < bestSplits.size() && splitText) {
      float delta = now - bestSplits[k];
      splitText->text = drive_readouts::formatSplit(delta);
      splitText->color = drive_readouts::splitColour(delta);
      shownAt_ = now;
    }
  }
  if (splitText) splitText->gameObject().setActive(shownAt_ >= 0 && now - shownAt_ < splitSeconds);
}

void DriveHud::showPlace(const RoutePath& path) {
  float now = clock ? clock->elapsed : 0;
  engine::Vector3 finishAt = finish ? finish->transform().position() : engine::Vector3{};
  // Gathered once, those not driving yet too (one joins at a marker along the track): a
  // search of the whole scene every frame would cost more than the readouts.
  if (!ridersFound_) {
    ridersFound_ = true;
    for (engine::Component* c :
         gameObject().world().findComponents(CarAIDriver::staticType(), /*activeOnly=*/false)) {
      riders_.push_back(engine::Ref<CarAIDriver>::fromRaw(static_cast<CarAIDriver*>(c)));
    }
  }
  std::vector<drive_readouts::RaceCar> others;
  for (const engine::Ref<CarAIDriver>& ref : riders_) {
    CarAIDriver* driver = ref.get();
    // The autopilot drives the player's own car (the level tool's drives); it is no rival.
    if (!driver || !driver->isActiveAndEnabled() || driver->autopilot ||
        driver->gameObject().compareTag(engine::tags::kPlayer))
      continue;
    engine::Vector3 pos = driver->transform().position();
    drive_readouts::RaceCar rival;
    // The driver's own segment is where its car is on the route, so a short search finds it.
    rival.along = path.nearestAround(pos, driver->segment, 1).along;
    auto seen = std::find_if(arrived_.begin(), arrived_.end(),
                             [driver](const auto& entry) { return entry.first == driver; });
    if (seen == arrived_.end() && finish && (pos - finishAt).magnitude() < finishReach) {
      arrived_.emplace_back(driver, now);
      seen = arrived_.end() - 1;
    }
    if (seen != arrived_.end()) {
      rival.finished = true;
      rival.finishedAt = seen->second;
    }
    others.push_back(rival);
  }
  drive_readouts::RaceCar player;
  player.along = along;
  place = drive_readouts::placeOf(player, others);
  cars = static_cast<int>(others.size()) + 1;
  if (placeText) placeText->text = drive_readouts::formatPlace(place, cars);
}

void DriveHud::keepSplits() const {
  // A drive that missed a mark (a shortcut past it) leaves nothing to compare against.
  if (static_cast<int>(splits.size()) != marks) return;
  Store::setString(drive_readouts::splitKey(mode_, level_), drive_readouts::joinTimes(splits));
}

SKYWAY_COMPONENT(DriveHud, engine::Component) {
  t.field("clock", &DriveHud::clock, "the finish clock whose time is shown");
  t.field("finish", &DriveHud::finish, "the finish object; a rival this near it has finished");
  t.field("clockText", &DriveHud::clockText, "the clock's label (m:ss.s)");
  t.field("splitText", &DriveHud::splitText,
          "the split's label (+s.ss behind the best run, -s.ss ahead); shown after a mark");
  t.field("speedText", &DriveHud::speedText, "the speed's label (km/h)");
  t.field("placeText", &DriveHud::placeText, "the place's label (P/N), shown in a race only");
  t.field("marks", &DriveHud::marks, "split marks spread evenly along the route");
  t.field("splitSeconds", &DriveHud::splitSeconds, "how long a split stays shown, s of the clock");
  t.field("raceMode", &DriveHud::raceMode, "the stored mode whose drives are races");
  t.field("finishReach", &DriveHud::finishReach,
          "distance from the finish object within which a rival has finished, m");
  t.field("splits", &DriveHud::splits, "this drive's clock at each mark passed so far, s");
  t.field("bestSplits", &DriveHud::bestSplits,
          "the level's best run's clock at each mark, s (none before a first finish)");
  t.field("along", &DriveHud::along, "how far along the route the player's car is, m");
  t.field("place", &DriveHud::place, "the player's place in the race (1 leads)");
  t.field("cars", &DriveHud::cars, "cars in the race, the player's included");
}
