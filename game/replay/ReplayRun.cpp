#include "game/replay/ReplayRun.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tags.h"
#include "engine/core/World.h"
#include "engine/scene/ui/Button.h"
#include "game/flow/DriveKeys.h"
#include "game/flow/GamePlayHandler.h"
#include "game/outcomes/LevelDigest.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/ConsoleCommands.h"

namespace replay {

std::string mismatch(const Replay& replay, int modelCount) {
  if (replay.version != gameVersion())
    return "the replay was recorded by version " + replay.version + " of the game, this is " +
           gameVersion();
  std::string digest = level_digest::levelDigest(replay.mode, replay.level);
  if (digest.empty())
    return "the replay's level (mode " + std::to_string(replay.mode) + ", level " +
           std::to_string(replay.level + 1) + ") is not in this game";
  if (digest != replay.digest) return "the level's data changed since the replay was recorded";
  for (int model : {replay.model, replay.loadModel})
    if (model < 0 || model >= modelCount)
      return "the replay's car model " + std::to_string(model) + " is not in this game";
  return "";
}

ReplayRun::ReplayRun(engine::World& world, const Replay& replay) : world_(world), replay_(replay) {
  using engine::vehicles::CarController;
  // Every car the showroom may put on the road: whichever is the player's takes its input
  // from the recording, step by step.
  for (engine::Component* c : world.findComponents(CarController::staticType())) {
    auto* car = static_cast<CarController*>(c);
    if (!car->gameObject().compareTag(engine::tags::kPlayer)) continue;
    car->stepFeed = [this] {
      auto at = static_cast<std::size_t>(steps_);
      return at < replay_.inputs.size() ? replay_.inputs[at] : engine::vehicles::CarInput::parked();
    };
    fed_.push_back(engine::Ref<CarController>::fromRaw(car));
  }
  startTime_ = world.scaledTime();
  world_.setTimeScale(replay_.timeScale);
  world_.setFixedBudget(replay_.fixedBudget);
  world_.setTimeHeld(false);
  world_.addSystem(this);
}

ReplayRun::~ReplayRun() {
  world_.removeSystem(this);
  for (auto& car : fed_)
    if (car) car->stepFeed = nullptr;
}

bool ReplayRun::ready() const {
  return !fed_.empty();
}

void ReplayRun::showModel() {
  // Where the player browsed the showroom to the car that was driven.
  GamePlayHandler* handler = GamePlayHandler::inst.get();
  if (!handler || replay_.model < 0 || replay_.model >= static_cast<int>(handler->CarModle.size()))
    return;
  if (handler->ModleNum >= 0 && handler->ModleNum < static_cast<int>(handler->CarModle.size()))
    handler->CarModle[static_cast<size_t>(handler->ModleNum)]->setActive(false);
  handler->ModleNum = replay_.model;
  handler->CarModle[static_cast<size_t>(replay_.model)]->setActive(true);
  handler->CarCheck();
}

bool ReplayRun::pressSelect() {
  selected_ = true;
  engine::GameObject* select = world_.findObject("Selectbtn", /*activeOnly=*/true);
  auto* button = select ? select->getComponent<engine::Button>() : nullptr;
  if (!button || !button->click()) {
    // The showroom offers no SELECT for a car the player does not own (yet, or on this
    // machine): the recording drove it, so the replay takes it as the button would.
    if (GamePlayHandler* handler = GamePlayHandler::inst.get()) {
      handler->ModleSelctionBtn();
      return selectDone();
    }
    engine::Log::error("replay: the showroom's select button cannot be pressed");
    ending_ = Ending::Failed;
    return false;
  }
  return selectDone();
}

bool ReplayRun::selectDone() {
  std::string why;
  if (replay_.autopilot && !engine::vehicles::setAutopilot(world_, true, &why)) {
    engine::Log::error("replay: autopilot: " + why);
    ending_ = Ending::Failed;
    return false;
  }
  watch_.attach(world_);
  startTime_ = world_.scaledTime();
  return true;
}

double ReplayRun::nextFrame() const {
  if (fed_.empty() || ending_ != Ending::Running || frame_ >= replay_.frames.size()) return -1;
  return replay_.frames[frame_];
}

double ReplayRun::takeFrame() {
  double length = nextFrame();
  if (length < 0) return -1;
  if (!selected_ && replay_.shownFrame > 0 && static_cast<long long>(frame_) == replay_.shownFrame)
    showModel();
  if (!selected_ && static_cast<long long>(frame_) == replay_.selectFrame && !pressSelect())
    return -1;
  // The pause panel opened or closed in the frame before the hold began or ended, as the
  // player's key did it: the panel's own screens (the driving controls hidden, and with
  // them the clock) go with it.
  if (toggle_ < replay_.heldToggles.size() &&
      replay_.heldToggles[toggle_] == static_cast<long long>(frame_) + 1) {
    if (auto* keys = static_cast<DriveKeys*>(world_.findComponent(DriveKeys::staticType(), true)))
      held_ ? keys->resume() : keys->pause();
  }
  // Held where the recording was: before the frame begins, which is when the clock takes it,
  // whatever the scene's own pause handling says at the end of the last one.
  while (toggle_ < replay_.heldToggles.size() &&
         replay_.heldToggles[toggle_] == static_cast<long long>(frame_)) {
    held_ = !held_;
    ++toggle_;
  }
  world_.setTimeHeld(held_);
  ++frame_;
  return length;
}

bool ReplayRun::runFrame() {
  double length = takeFrame();
  if (length < 0) return false;
  world_.runFrame(length);
  return true;
}

Ending ReplayRun::runToEnd() {
  while (runFrame()) {
  }
  return ending_;
}

double ReplayRun::seconds() const {
  return endTime_ >= 0 ? endTime_ : watch_.clock(world_.scaledTime() - startTime_);
}

void ReplayRun::fixedStep(float) {
  if (ending_ != Ending::Running) return;
  ++steps_;
  if (steps_ % Replay::kCheckEvery) return;
  auto at = static_cast<std::size_t>(steps_ / Replay::kCheckEvery - 1);
  if (firstDifference_ < 0 && at < replay_.checks.size() &&
      poseCheck(car_.get(world_)) != replay_.checks[at])
    firstDifference_ = steps_;
}

void ReplayRun::frameEnded() {
  if (ending_ != Ending::Running || !selected_) return;
  ending_ = watch_.check();
  if (ending_ == Ending::Running) return;
  endTime_ = watch_.clock(world_.scaledTime() - startTime_);
  place_ = ending_ == Ending::Finished ? watch_.place() : 0;
}

bool ReplayRun::sameAsRecorded() const {
  return firstDifference_ < 0 && ending_ == replay_.ending && steps_ == replay_.endStep &&
         seconds() == replay_.seconds && place_ == replay_.place;
}

std::string ReplayRun::verdict() const {
  char line[320];
  const long long drive = steps_ - replay_.selectStep;
  if (sameAsRecorded()) {
    std::snprintf(line, sizeof line, "same: %s at step %lld (%lld of driving) in %.2f s, place %d",
                  endingName(ending_), steps_, drive, seconds(), place_);
    return line;
  }
  std::string where;
  if (firstDifference_ >= 0) {
    std::snprintf(line, sizeof line,
                  "first differs at step %lld (the car's pose, checked every %d steps)",
                  firstDifference_, Replay::kCheckEvery);
  } else {
    // Every check agreed: the difference came after the last one the drive passed.
    long long agreed = steps_ / Replay::kCheckEvery * Replay::kCheckEvery;
    std::snprintf(line, sizeof line,
                  "first differs after step %lld (the last pose check, which agreed)", agreed);
  }
  where = line;
  std::snprintf(line, sizeof line,
                "; recorded: %s at step %lld in %.2f s, place %d; re-run: %s at step %lld in "
                "%.2f s, place %d",
                endingName(replay_.ending), replay_.endStep, replay_.seconds, replay_.place,
                endingName(ending_), steps_, seconds(), place_);
  return "differs: " + where + line;
}

}  // namespace replay
