/*
 * Drives a level in a World of its own, without a window, and judges how the drive ended. load
 * puts the process-wide state and the scene in place, start clicks through the showroom and
 * switches the autopilot on, and drive then runs frame after frame until DriveWatch reports an end
 * or the human-like driver gives up. rerun shares load but hands the world to a ReplayRun instead
 * of start. The parsed scene stays in the runner between drives, while the store and the game's
 * static flags belong to the whole process, so load sets them again each time.
 */
#include "tools/levels/ProveRunner.h"

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/console/ConsoleExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/scene/ui/Button.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "game/flow/MainMenuHandler.h"
#include "game/flow/SceneNames.h"
#include "game/flow/StoreKeys.h"
#include "game/outcomes/DestinationPoint.h"
#include "game/outcomes/GCFailScript1.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayRun.h"
#include "game/vehicles/car/nos.h"
#include "packages/vehicles/CarAIDriver.h"
#include "packages/vehicles/CarController.h"
#include "tools/levels/HumanDriver.h"
#include "tools/levels/model/LevelNames.h"
#include "tools/levels/model/LevelSetup.h"

namespace levels {

namespace {

// One fixed step per frame, at the least cost per game second.
constexpr double kFrameSeconds = engine::World::kFixedStep;
// A rival this close to the finish object has reached it, m.
constexpr float kRivalAtFinish = 9;
/// The root of the gameplay scene's panels and texts.
constexpr const char* kCanvas = "Canvas";

// A null object counts as off, which covers a scene where onCanvas found no such object. An object
// that is itself on but sits under a switched-off parent is off too.
bool isOn(const engine::GameObject* object) {
  return object && object->activeInHierarchy();
}

}  // namespace

const char* driverName(ProveDriver driver) {
  return driver == ProveDriver::Human ? "human" : "autopilot";
}

std::string LevelId::name() const {
  return levelName(mode, index);
}

std::vector<LevelId> everyLevel() {
  std::vector<LevelId> out;
  for (int mode = 0; mode < static_cast<int>(kModeNames.size()); ++mode)
    for (int i = 0; i < levelCount(mode); ++i) out.push_back({mode, i});
  return out;
}

// The result follows the order of the words, and overlapping words add a level again: a mode's
// name followed by one of its levels drives that level twice. On an unknown word out keeps what
// the earlier words added, so it is of use only when this returns true.
bool selectLevels(const std::vector<std::string>& words, std::vector<LevelId>& out,
                  std::string* why) {
  std::vector<LevelId> all = everyLevel();
  if (words.empty()) {
    out = all;
    return true;
  }
  out.clear();
  for (const std::string& word : words) {
    size_t before = out.size();
    for (const LevelId& id : all)
      if (id.name() == word || kModeNames[static_cast<size_t>(id.mode)] == word) out.push_back(id);
    // Nothing was added for this word, so it matched neither a level nor a mode.
    if (out.size() == before) {
      if (why) *why = "no level or mode is called '" + word + "'";
      return false;
    }
  }
  return true;
}

std::string formatSeconds(double seconds) {
  // The negated comparison catches a NaN along with negative times.
  if (!(seconds >= 0)) return "-:--.-";
  // Rounding to whole tenths comes before the split into minutes and seconds, so that 59.96
  // becomes 600 tenths and prints as 1:00.0, not 0:60.0. 83.46 becomes 835 tenths: 1 minute, 23
  // seconds, 5 tenths, or 1:23.5.
  long long tenths = std::llround(seconds * 10);
  char out[32];
  std::snprintf(out, sizeof out, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
  return out;
}

DriveFolder::DriveFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "skyway-prove-XXXXXX").string();
  // mkdtemp replaces the X's inside the string it is given, so pattern holds the real name
  // afterwards. On failure path_ stays empty, which is how a caller learns of it.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

DriveFolder::~DriveFolder() {
  // With an error code remove_all reports a failed removal here instead of throwing
  // filesystem_error out of the destructor.
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

ProveRunner::ProveRunner(ProveSettings settings, std::filesystem::path dataDir)
    : settings_(std::move(settings)), dataDir_(std::move(dataDir)) {}

double ProveRunner::frameSeconds() {
  return kFrameSeconds;
}

// Parses the scene once per runner. A failed read leaves sceneRead_ false, so the next drive tries
// again.
bool ProveRunner::readScene(std::string* why) {
  if (sceneRead_) return true;
  if (!scene_.read(settings_.packagedDir / "scenes" / "Stunt_GamePlay.json", why)) return false;
  scene_.keepIncludedFiles();
  sceneRead_ = true;
  return true;
}

bool ProveRunner::load(engine::World& world, const LevelId& level, std::string* why) {
  // What the menu would leave behind: the chosen mode and level, the Multi flag, and the
  // model owned and on display. Process-wide flags of earlier drives are cleared.
  engine::Store::resetMemory();
  engine::Store::setInt(store_keys::kMode, level.mode);
  engine::Store::setInt(store_keys::kLevelNumber, level.index);
  engine::Store::setInt(store_keys::kModel, settings_.model);
  if (settings_.model > 0) engine::Store::setInt(store_keys::ownershipKey(settings_.model), 1);
  // Set on every load, true or false, so that a drive of mode 4 does not leave the flag on for the
  // next level.
  MainMenuHandler::ismultiplayer = level.mode == 4;
  GCFailScript1::isfail = false;
  nos::NOS = false;

  engine::Application::setPaths(settings_.packagedDir, dataDir_);
  if (!engine::Application::loadSettings(why)) return false;
  std::vector<std::string> buildList;
  std::filesystem::path scenes = settings_.packagedDir / "scenes";
  if (!engine::readBuildList(scenes / "build-list.json", buildList, why)) return false;
  world.setBuildList(std::move(buildList));
  world.setSceneFolder(scenes);
  // The world's seed is separate from driverSeed, which feeds only the human-like driver: another
  // driverSeed changes the driving and leaves this one as it was.
  world.seed(settings_.seed);
  // Built afresh from the parsed files rather than reset: a reset would have to return
  // every component, every process-wide flag and the physics world's own caches (its pair
  // cache and contact order) exactly to a fresh load's state, or the drives would drift.
  return readScene(why) && world.loadSceneFromSource(scene_, scene_names::kGamePlay, why);
}

bool ProveRunner::start(engine::World& world, const LevelId& level, std::string* why) {
  if (!load(world, level, why)) return false;
  // The showroom's first frames, then the select button, then the autopilot.
  world.runFrame(kFrameSeconds);
  // Only after these frames is the button looked up, and only among active objects, so it has to
  // be showing by now.
  world.runFrame(kFrameSeconds);
  engine::GameObject* select = world.findObject("Selectbtn", /*activeOnly=*/true);
  auto* button = select ? select->getComponent<engine::Button>() : nullptr;
  if (!button || !button->click()) {
    *why = "the select button cannot be clicked";
    return false;
  }
  auto& slots = engine::ConsoleExtensions::global();
  std::string refused;
  // The slot is tested before it is called. If it declines, its own reason is passed on behind the
  // word "autopilot".
  if (!slots.autopilot || !slots.autopilot(true, &refused)) {
    *why = "autopilot: " + refused;
    return false;
  }
  return true;
}

// recorded may be null, and nothing is recorded then. The result comes back in each case: finished
// tells success, and failure holds the reason otherwise.
ProveResult ProveRunner::drive(const LevelId& level, replay::Replay* recorded) {
  auto wallStart = std::chrono::steady_clock::now();
  ProveResult result;
  result.level = level;
  result.model = settings_.model;
  // Every return below goes through here, so that the wall time is set and the log lines are taken
  // out before the next drive.
  auto done = [&](std::string failure) {
    result.failure = std::move(failure);
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    engine::Log::takeRecent();  // the drive's log lines are not kept
    return result;
  };

  engine::World world;
  world.setWatched(false);  // no window, no sound device, no console: only the outcome counts
  engine::PhysicsSystem physics(world);
  std::optional<replay::ReplayRecorder> recorder;
  if (recorded) {
    recorder.emplace(world);  // after the physics: its pose checks see each step's result
    recorder->setSeed(settings_.seed);
  }
  // Whatever way the drive ends, the recording so far goes to the caller.
  struct HandOver {
    std::optional<replay::ReplayRecorder>& from;
    replay::Replay* to;
    // handOver is declared after recorder and is therefore destroyed before it, while the recorder
    // can still be read. This covers the early returns as well, such as a failed start.
    ~HandOver() {
      if (to && from && from->latest()) *to = *from->latest();
    }
  } handOver{recorder, recorded};
  std::string why;
  if (!start(world, level, &why)) return done(why);
  DriveWatch watch;
  if (!watch.begin(world, settings_.limitSeconds, &why)) return done(why);
  if (engine::vehicles::CarAIDriver* pilot = watch.pilot(); pilot && settings_.pace != 1) {
    // The speed a turn allows grows with the square root of the grip, so the grip takes the square
    // of the pace: at 0.8 it falls to 0.64, and turns are taken at 0.8 of the speed, in step with
    // the top speed.
    pilot->maxSpeed *= settings_.pace;
    pilot->cornerGrip *= settings_.pace * settings_.pace;
  }
  std::optional<HumanDriver> human;
  if (settings_.driver == ProveDriver::Human) {
    engine::vehicles::CarAIDriver* pilot = watch.pilot();
    // The controller is looked for on the pilot's own object, so the human-like driver replaces
    // the inputs of the very car the autopilot steers.
    auto* car = pilot ? pilot->getComponent<engine::vehicles::CarController>() : nullptr;
    if (!car) return done("no player's car for the human-like driver");
    // The constructor scales the pilot's speed and grip by the style's pace on top of the scaling
    // above: a pace of 0.5 with the style's 0.8 leaves 0.4 of the top speed.
    human.emplace(*pilot, *car, settings_.driverSeed);
  }
  if (!human) {
    do {
      world.runFrame(kFrameSeconds);
    } while (!watch.ended(world, result));
    return done(result.failure);
  }
  for (;;) {
    world.runFrame(kFrameSeconds);
    // A frame lasts exactly one fixed step, which is what afterStep counts on. It runs after the
    // frame, so the input it hands over is there for the next step.
    human->afterStep(kFrameSeconds);
    if (watch.ended(world, result)) break;
    // Asked after ended, so a car that reaches the finish on the step its patience runs out has
    // still finished. ended has also filled in the time and the resets by now.
    if (human->gaveUp()) {
      result.failure = "got stuck";
      break;
    }
  }
  return done(result.failure);
}

// Searches only the first live root of that name, then falls back to the whole scene. The fallback
// includes inactive objects, because the fail texts may be switched off when the drive begins. May
// return null.
engine::GameObject* DriveWatch::onCanvas(engine::World& world, const std::string& name) {
  for (engine::GameObject* root : world.roots()) {
    if (root->isDestroyed() || root->name() != kCanvas) continue;
    if (engine::Transform* t = root->transform().find(name)) return &t->gameObject();
    break;
  }
  return world.findObject(name, /*activeOnly=*/false);
}

// Comes after start, as it tells the player's pilot from the rivals by the autopilot flag. If no
// driver has the flag, pilot_ stays null and the methods here allow for that.
bool DriveWatch::begin(engine::World& world, double limitSeconds, std::string* why) {
  finish_ = static_cast<DestinationPoint*>(
      world.findComponent(DestinationPoint::staticType(), /*activeOnly=*/true));
  // ended reads finalCam without a test of its own, so a finish without one is refused here.
  if (!finish_ || !finish_->finalCam) {
    *why = "no finish in the scene";
    return false;
  }
  pilot_ = nullptr;
  rivals_.clear();
  for (engine::Component* c : world.findComponents(engine::vehicles::CarAIDriver::staticType())) {
    auto* driver = static_cast<engine::vehicles::CarAIDriver*>(c);
    if (driver->autopilot)
      pilot_ = driver;
    else
      rivals_.push_back(driver);
  }
  rivalArrived_.assign(rivals_.size(), false);
  placed_ = false;
  // Taken once: the distance of the rivals is measured to where the finish stands now.
  finishAt_ = finish_->transform().position();
  // Looked up once, on the canvas where the fail texts live; a scene laid out otherwise is
  // searched whole.
  failText_ = onCanvas(world, "FailText");
  failPanel_ = onCanvas(world, "FailPanel");
  // Time and steps count from here, so the showroom's frames are not part of the result.
  start_ = world.scaledTime();
  startStep_ = world.fixedStepCount();
  limitSeconds_ = limitSeconds;
  return true;
}

// Meant to be called after each frame with the same result: the times and resets are set afresh,
// while places and rivalsAhead grow from call to call. The order of the checks decides what a
// frame with several outcomes counts as. Rivals come before the player, so one that arrives on the
// same frame is placed ahead.
bool DriveWatch::ended(engine::World& world, ProveResult& result) {
  result.seconds = world.scaledTime() - start_;
  result.steps = world.fixedStepCount() - startStep_;
  if (pilot_) result.resets = pilot_->resets;
  result.rivalResets = 0;
  result.rivalResetsEach.clear();
  for (auto* rival : rivals_) {
    result.rivalResets += rival->resets;
    result.rivalResetsEach.push_back(rival->resets);
  }
  for (size_t i = 0; i < rivals_.size(); ++i) {
    auto* rival = rivals_[i];
    // A rival is placed once, on first coming within kRivalAtFinish; driving away and back does
    // not place it again.
    if (rivalArrived_[i] || !rival->isActiveAndEnabled()) continue;
    if ((rival->transform().position() - finishAt_).magnitude() < kRivalAtFinish) {
      rivalArrived_[i] = true;
      ++result.rivalsAhead;
      result.places.push_back(static_cast<int>(i) + 1);
    }
  }
  // The finish comes before the failures and the time limit, so a car that finishes on the very
  // frame the limit is reached has finished.
  if (finish_->finalCam->activeSelf()) {
    // The flag keeps the player from being listed twice if ended is called again after the finish.
    if (!placed_) result.places.push_back(0);
    placed_ = true;
    result.finished = true;
    result.failure.clear();
    return true;
  }
  // The first match gives the reason: with both the fail text and the fail panel showing it is
  // "fell or crashed". A switched-off rcpanel counts only when neither of them shows.
  const char* failure = isOn(failText_)                                       ? "fell or crashed"
                        : isOn(failPanel_)                                    ? "fail panel"
                        : finish_->rcpanel && !finish_->rcpanel->activeSelf() ? "hit a hazard"
                                                                              : nullptr;
  if (failure) {
    engine::Vector3 at = pilot_ ? pilot_->transform().position() : engine::Vector3{};
    char where[96];
    std::snprintf(where, sizeof where, " at %.0f %.0f %.0f", at.x, at.y, at.z);
    result.failure = failure + std::string(where);
    return true;
  }
  if (result.seconds >= limitSeconds_) {
    result.failure = "time limit";
    return true;
  }
  // Checked last, so a frame that stops the game's time along with a finish or a fail is reported
  // as that finish or fail.
  if (world.timeScale() <= 0) {
    result.failure = "the game stopped";
    return true;
  }
  return false;
}

}  // namespace levels

namespace levels {

// Mode and level come from the recording, but load takes the model and the world's seed from this
// runner's settings. start is left out: no button is clicked and no autopilot is asked for here.
RerunResult ProveRunner::rerun(const replay::Replay& recorded) {
  RerunResult result;
  engine::World world;
  world.setWatched(false);
  engine::PhysicsSystem physics(world);
  std::string why;
  if (!load(world, {recorded.mode, recorded.level}, &why)) {
    result.failure = why;
    engine::Log::takeRecent();
    return result;
  }
  replay::ReplayRun run(world, recorded);
  if (!run.ready()) {
    result.failure = "the scene has no player's car";
    engine::Log::takeRecent();
    return result;
  }
  // The verdict, the step count and the first difference are read only after the run has come to
  // its end.
  run.runToEnd();
  result.same = run.sameAsRecorded();
  result.firstDifference = run.firstDifference();
  result.steps = run.steps();
  result.verdict = run.verdict();
  engine::Log::takeRecent();
  return result;
}

}  // namespace levels
