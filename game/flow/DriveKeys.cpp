#include "game/flow/DriveKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/scene/ui/Button.h"
#include "engine/services/Application.h"
#include "game/flow/GamePlayHandler.h"
#include "game/outcomes/FinishClock.h"
#include "game/outcomes/LevelFailure.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/CarRoute.h"
#include "packages/vehicles/RouteReset.h"

using engine::Input;
using engine::vehicles::CarController;
using engine::vehicles::CarRoute;

bool DriveKeys::chosenCarOnLoad = false;
bool DriveKeys::replayWatched = false;

namespace {

// Segments searched either side of the last one reached while following the car.
constexpr int kFollowWindow = 3;

bool shown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

bool pressed(const char* key, const char* padKey) {
  return Input::getKeyDown(key) || Input::getKeyDown(padKey);
}

/// The pause button of the driving controls, wherever the scene keeps it under them.
const engine::Button* pauseButtonOf(const engine::GameObject& controls) {
  for (engine::Button* button : controls.getComponentsInChildren<engine::Button>(true))
    for (const auto& call : button->onClick)
      if (call.operation == "OnPause") return button;
  return nullptr;
}

}  // namespace

drive_gates::DriveScreen DriveKeys::screen() const {
  drive_gates::DriveScreen s;
  s.overlayOpen = engine::Application::isOverlayOpen();
  GamePlayHandler* handler = GamePlayHandler::inst.get();
  if (!handler) return s;
  s.choosing = shown(handler->CarSelectionPanel);
  if (shown(handler->RcPanel)) {
    const engine::Button* button = pauseButton_.get();
    if (!button) {
      button = pauseButtonOf(*handler->RcPanel);
      pauseButton_ = engine::Ref<engine::Button>::fromRaw(const_cast<engine::Button*>(button));
    }
    s.pauseButton = button && button->gameObject().activeInHierarchy() && button->interactable;
  }
  s.paused = shown(handler->PausePanel);
  s.failed = level_failure::marked() || shown(handler->FailPanel);
  const FinishClock* clock = finishClock();
  s.finished = clock && clock->stopped;
  return s;
}

FinishClock* DriveKeys::finishClock() const {
  FinishClock* clock = clock_.get();
  if (clock && clock->gameObject().activeInHierarchy()) return clock;
  clock = static_cast<FinishClock*>(
      gameObject().world().findComponent(FinishClock::staticType(), /*activeOnly=*/true));
  clock_ = engine::Ref<FinishClock>::fromRaw(clock);
  return clock;
}

CarRoute* DriveKeys::routeOf(CarController& car) {
  if (CarRoute* own = car.autopilotRoute.get()) return own;
  CarRoute* route = route_.get();
  if (route && route->gameObject().activeInHierarchy()) return route;
  route = engine::vehicles::routeFor(car);
  route_ = engine::Ref<CarRoute>::fromRaw(route);
  return route;
}

CarController* DriveKeys::playerCar() const {
  GamePlayHandler* handler = GamePlayHandler::inst.get();
  if (!handler) return nullptr;
  const int model = handler->ModleNum;
  if (model < 0 || model >= static_cast<int>(handler->CarModle.size())) return nullptr;
  const auto& object = handler->CarModle[static_cast<size_t>(model)];
  if (!shown(object)) return nullptr;
  return object->getComponent<CarController>();
}

bool DriveKeys::pause() {
  if (!drive_gates::canPause(screen())) return false;
  GamePlayHandler::inst->OnPause();
  return true;
}

bool DriveKeys::resume() {
  if (!drive_gates::canResume(screen())) return false;
  GamePlayHandler::inst->OnResume();
  return true;
}

bool DriveKeys::restart() {
  if (!drive_gates::canRestart(screen())) return false;
  chosenCarOnLoad = true;
  GamePlayHandler::inst->OnRestart();
  return true;
}

bool DriveKeys::resetCar() {
  CarController* car = playerCar();
  if (!car) return false;
  auto* body = car->getComponent<engine::Rigidbody>();
  CarRoute* route = routeOf(*car);
  if (!body || !route || route->path().empty()) return false;
  const drive_gates::CarMotion motion{car->groundFlags() != std::vector<bool>(4, false),
                                      body->velocity().y};
  if (!drive_gates::canReset(screen(), motion)) return false;
  const engine::vehicles::RoutePath& path = route->path();
  // Never past the point reached: the segment's start, not whichever end is nearer.
  engine::vehicles::RouteSpot at = located_ ? reached_ : path.nearest(car->transform().position());
  at.t = 0;
  const engine::vehicles::RoutePose pose = engine::vehicles::resetPoseOn(path, at, resetHeight);
  body->teleport(pose.position, pose.rotation, /*resetVelocity=*/true);
  car->resetDrive();
  reached_ = path.nearestAround(pose.position, pose.waypoint, kFollowWindow);
  located_ = true;
  ++resets;
  // The clock keeps running through the reset and takes a little more on top, so putting
  // the car back is never quicker than driving out of trouble.
  if (FinishClock* clock = finishClock())
    if (!clock->stopped) clock->elapsed += resetPenalty;
  return true;
}

void DriveKeys::followRoute(CarController& car) {
  CarRoute* route = routeOf(car);
  if (!route || route->path().empty()) return;
  const engine::vehicles::RoutePath& path = route->path();
  // Only a car on the road reaches a point: one in the air or thrown off the track would
  // otherwise "reach" whatever part of the route lies under or beside it.
  if (car.groundFlags() == std::vector<bool>(4, false)) return;
  const engine::Vector3 position = car.transform().position();
  engine::vehicles::RouteSpot spot =
      located_ ? path.nearestAround(position, reached_.segment, kFollowWindow)
               : path.nearest(position);
  if (spot.distance > onRoadDistance) return;
  reached_ = spot;
  located_ = true;
}

void DriveKeys::takeChosenCar() {
  GamePlayHandler* handler = GamePlayHandler::inst.get();
  if (!handler || !shown(handler->CarSelectionPanel)) return;
  // The showroom's own check decides whether the stored car can be driven; only then is
  // SELECT pressed for the player.
  handler->CarCheck();
  if (shown(handler->Selectbtn)) handler->ModleSelctionBtn();
}

void DriveKeys::update() {
  if (firstFrame_) {
    firstFrame_ = false;
    if (chosenCarOnLoad) {
      chosenCarOnLoad = false;
      takeChosenCar();
    }
  }
  if (!GamePlayHandler::inst) return;
  if (CarController* car = playerCar(); car && !shown(GamePlayHandler::inst->CarSelectionPanel))
    followRoute(*car);

  const drive_gates::DriveScreen now = screen();
  // A screen of the front end over a running drive, or the window left for another: the
  // drive waits under its pause panel.
  const bool away = engine::Application::isAwayPauseAsked();
  if (replayWatched) {
    // The recording's own pauses come through pause() and resume() at their frames.
  } else if ((now.overlayOpen || away) && drive_gates::canPause(now)) {
    pause();
  } else if (pressed("escape", "p")) {
    if (!pause()) resume();
  } else if (pressed("r", "pad back")) {
    restart();
  } else if (pressed("return", "pad y")) {
    resetCar();
  }
  const drive_gates::DriveScreen after = screen();
  // Under the pause panel the drive stands still (the car, the rivals, the clock and every
  // timed sequence), whatever slow motion it was in: that stays for when it resumes.
  engine::Time::setHeld(after.paused);
  engine::Application::setEscapeClaimed(drive_gates::canPause(after) ||
                                        drive_gates::canResume(after));
}

void DriveKeys::onDestroy() {
  engine::Application::setEscapeClaimed(false);
}

SKYWAY_COMPONENT(DriveKeys, engine::Component) {
  t.field("resetPenalty", &DriveKeys::resetPenalty,
          "seconds added to the drive's clock by each reset, s of game time");
  t.field("onRoadDistance", &DriveKeys::onRoadDistance,
          "farther than this from the route the car is not on the road, and its place on the route "
          "is not taken as reached, m");
  t.field("resetHeight", &DriveKeys::resetHeight,
          "height above the route point a reset car is put at, m");
  t.field("resets", &DriveKeys::resets,
          "times the player's car was put back on the road in this drive");
  t.staticField("replayWatched", &DriveKeys::replayWatched,
                "process-wide: a replay plays, so the drive pauses where the recording did and "
                "nowhere else; the viewer's keys and the front end's screens work the playback");
  t.staticField("chosenCarOnLoad", &DriveKeys::chosenCarOnLoad,
                "process-wide, one-shot: the next gameplay scene takes the stored car at once. Set "
                "by the restart key, cleared when a scene uses it");
}
