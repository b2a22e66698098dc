/*
 * Records the player's drives as replays through three calls from the world: beginFrame() stores
 * the frame's length, fixedStep() the car's input and a periodic pose hash, and frameEnded() looks
 * for the finish or fail. A changed GamePlayHandler means a newly loaded scene and starts a
 * recording through begin(); end() moves it to last_. Frames and steps are numbered by the sizes
 * of their vectors, so a stored index depends on whether it is taken before or after the push.
 */
#include "game/replay/ReplayRecorder.h"

#include <bit>

#include "engine/core/GameObject.h"
#include "engine/core/Tags.h"
#include "engine/core/World.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/services/Store.h"
#include "game/flow/GamePlayHandler.h"
#include "game/flow/StoreKeys.h"
#include "game/outcomes/LevelDigest.h"
#include "packages/vehicles/CarAIDriver.h"
#include "packages/vehicles/CarController.h"

namespace replay {

namespace {

// The first recorder constructed holds this until it is destroyed; a second one made meanwhile
// does not replace it.
ReplayRecorder* gRecorder = nullptr;

void mix(std::uint64_t& hash, float value) {
  auto bits = std::bit_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    hash ^= (bits >> (8 * i)) & 0xff;
    hash *= 1099511628211ull;  // FNV-1a
  }
}

void mix(std::uint64_t& hash, engine::Vector3 v) {
  mix(hash, v.x);
  mix(hash, v.y);
  mix(hash, v.z);
}

bool selectionShown() {
  GamePlayHandler* handler = GamePlayHandler::inst.get();
  return handler && handler->CarSelectionPanel && handler->CarSelectionPanel->activeSelf();
}

}  // namespace

std::uint64_t poseCheck(const engine::vehicles::CarController* car) {
  std::uint64_t hash = 14695981039346656037ull;
  if (!car) return hash;
  const engine::GameObject& object = car->gameObject();
  // Replays store these hashes and ReplayRun compares them, so changing the fields or their order
  // makes the checks of saved replays disagree.
  if (const auto* body = object.getComponent<engine::Rigidbody>()) {
    mix(hash, body->position());
    const engine::Quaternion q = body->rotation();
    mix(hash, {q.x, q.y, q.z});
    mix(hash, q.w);
    mix(hash, body->velocity());
    mix(hash, body->angularVelocity());
  } else {
    mix(hash, object.transform().position());
  }
  return hash;
}

engine::vehicles::CarController* findPlayerCar(engine::World& world) {
  using engine::vehicles::CarController;
  for (engine::Component* c : world.findComponents(CarController::staticType(), true))
    if (c->gameObject().compareTag(engine::tags::kPlayer)) return static_cast<CarController*>(c);
  return nullptr;
}

engine::vehicles::CarController* PlayerCar::get(engine::World& world) {
  engine::vehicles::CarController* car = car_.get();
  if (car && car->isActiveAndEnabled()) return car;
  car = findPlayerCar(world);
  car_ = engine::Ref<engine::vehicles::CarController>::fromRaw(car);
  return car;
}

ReplayRecorder::ReplayRecorder(engine::World& world) : world_(world) {
  world_.addSystem(this);
  if (!gRecorder) gRecorder = this;
}

ReplayRecorder::~ReplayRecorder() {
  world_.removeSystem(this);
  if (gRecorder == this) gRecorder = nullptr;
}

ReplayRecorder* ReplayRecorder::global() {
  return gRecorder;
}

const Replay* ReplayRecorder::latest() const {
  // A drive is under way once SELECT was pressed; the showroom alone is no drive.
  if (recording_ && selected_) return &current_;
  return last();
}

void ReplayRecorder::skipThisScene() {
  // With the present handler noted as already seen, beginFrame() finds no change and starts no
  // recording. Call it after the scene is loaded; the next load records again.
  scene_ = engine::Ref<GamePlayHandler>::fromRaw(GamePlayHandler::inst.get());
  recording_ = false;
}

void ReplayRecorder::begin() {
  current_ = Replay{};
  current_.mode = engine::Store::getInt(store_keys::kMode);
  current_.level = engine::Store::getInt(store_keys::kLevelNumber);
  current_.digest = level_digest::levelDigest(current_.mode, current_.level);
  current_.seed = seed_;
  current_.version = gameVersion();
  current_.fixedBudget = carriedBudget_;
  current_.timeScale = carriedScale_;
  // The showroom's first frame shows the stored model.
  current_.loadModel = engine::Store::getInt(store_keys::kModel);
  // No model seen yet: the first frameEnded() then only notes the model and does not take it for a
  // switch.
  shown_ = -1;
  held_ = false;
  selected_ = false;
  recording_ = true;
}

void ReplayRecorder::end(Ending ending) {
  current_.ending = ending;
  current_.endStep = static_cast<long long>(current_.inputs.size());
  current_.seconds = watch_.clock(world_.scaledTime() - startTime_);
  current_.place = ending == Ending::Finished ? watch_.place() : 0;
  last_ = std::move(current_);
  current_ = Replay{};
  recording_ = false;
}

void ReplayRecorder::noticeSelect() {
  // Pressed in a frame (a click) or between two (a script, the level tool): either way the
  // drive starts with the next frame.
  if (selected_ || selectionShown() || !GamePlayHandler::inst) return;
  selected_ = true;
  // The index of the first driving frame. With frames 0 to 9 stored, a click during frame 9 is
  // noticed in frameEnded() and gives 10; a press between frames is noticed in beginFrame() before
  // its push and also gives 10.
  current_.selectFrame = static_cast<long long>(current_.frames.size());
  current_.selectStep = static_cast<long long>(current_.inputs.size());
  current_.model = engine::Store::getInt(store_keys::kModel);
  watch_.attach(world_);
  startTime_ = world_.scaledTime();
}

void ReplayRecorder::beginFrame(double realSeconds) {
  GamePlayHandler* handler = GamePlayHandler::inst.get();
  if (handler != scene_.get()) {
    // A new load of the gameplay scene (or none: the menu): the drive under way is over.
    scene_ = engine::Ref<GamePlayHandler>::fromRaw(handler);
    recording_ = false;
    if (handler) begin();
  }
  if (!recording_) return;
  noticeSelect();
  if (current_.frames.size() >= Replay::kMaxFrames) return end(Ending::Running);
  // The clock took this frame's hold as the frame began: a pause shows as a frame of no
  // game time, whatever its length.
  if (world_.timeHeld() != held_) {
    // Only changes are stored: a hold over frames 5 to 7 leaves 5 and 8 in the list.
    held_ = !held_;
    current_.heldToggles.push_back(static_cast<long long>(current_.frames.size()));
  }
  current_.frames.push_back(realSeconds);
}

void ReplayRecorder::fixedStep(float) {
  if (!recording_) return;
  if (current_.inputs.size() >= Replay::kMaxSteps) return end(Ending::Running);
  engine::vehicles::CarController* car = car_.get(world_);
  if (selected_ && current_.inputs.size() == static_cast<size_t>(current_.selectStep)) {
    // Whoever drives is at the wheel by the first step after SELECT.
    auto* pilot = car ? car->getComponent<engine::vehicles::CarAIDriver>() : nullptr;
    current_.autopilot = pilot && pilot->autopilot && pilot->enabled();
  }
  // A step without a car still adds an entry, so an input's index stays equal to its step number.
  current_.inputs.push_back(car ? car->stepInput() : engine::vehicles::CarInput::parked());
  // The n-th check follows step n * kCheckEvery and sits at index n - 1, where
  // ReplayRun::fixedStep() looks for it.
  if (current_.inputs.size() % Replay::kCheckEvery == 0) current_.checks.push_back(poseCheck(car));
}

void ReplayRecorder::frameEnded() {
  // Taken before the recording test, so frames in the menu count too: begin() needs the values
  // left by the frame before the scene's first.
  carriedBudget_ = world_.fixedBudget();
  carriedScale_ = world_.timeScale();
  if (!recording_) return;
  if (!selected_) {
    if (GamePlayHandler* handler = GamePlayHandler::inst.get()) {
      // Each switch overwrites the last, so the final one stands. A switch during frame 3 stores
      // 4, the first frame that begins with the new model.
      if (shown_ >= 0 && handler->ModleNum != shown_)
        current_.shownFrame = static_cast<long long>(current_.frames.size());
      shown_ = handler->ModleNum;
    }
    noticeSelect();
    return;
  }
  Ending now = watch_.check();
  if (now != Ending::Running) return end(now);
  // A drive saved while under way ends where it stands.
  current_.endStep = static_cast<long long>(current_.inputs.size());
  current_.seconds = watch_.clock(world_.scaledTime() - startTime_);
}

}  // namespace replay
