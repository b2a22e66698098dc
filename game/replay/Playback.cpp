#include "game/replay/Playback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "game/flow/DriveKeys.h"
#include "game/flow/GamePlayHandler.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayRun.h"
#include "packages/vehicles/CarController.h"

namespace replay {

namespace {

// How far the arrow keys seek, s of the recording.
constexpr double kSeekStep = 10;

}  // namespace

std::string clockText(double seconds) {
  // Tenths rounded down, so the clock never shows a tenth the drive has not reached.
  const long long tenths = static_cast<long long>(std::floor(std::max(0.0, seconds) * 10 + 1e-6));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
  return text;
}

const std::vector<double>& Playback::speeds() {
  static const std::vector<double> all{0.25, 0.5, 1, 2, 4};
  return all;
}

Playback::Playback(engine::World& world, Replay replay, std::function<void(bool)> guard,
                   Viewing viewing)
    : world_(world), replay_(std::move(replay)), guard_(std::move(guard)), viewing_(viewing) {
  if (ReplayRecorder* recorder = ReplayRecorder::global()) recorder->skipThisScene();
  double at = 0;
  starts_.reserve(replay_.frames.size() + 1);
  for (double length : replay_.frames) {
    starts_.push_back(at);
    at += length;
  }
  starts_.push_back(at);
  view_.setCamera(viewing_.camera);
  run_ = std::make_unique<ReplayRun>(world_, replay_);
  scene_ = engine::Ref<GamePlayHandler>::fromRaw(GamePlayHandler::inst.get());
  DriveKeys::replayWatched = true;
  world_.addSystem(this);
  world_.setFrameLengths([this](double real) { return frameLength(real); });
}

Playback::~Playback() {
  DriveKeys::replayWatched = false;
  view_.restore();
  world_.setFrameLengths(nullptr);
  world_.removeSystem(this);
  run_.reset();
  if (guard_) guard_(false);
}

bool Playback::over() const {
  return !scene_ || scene_.get() != GamePlayHandler::inst.get();
}

void Playback::setPaused(bool paused) {
  viewing_.paused = paused;
  owed_ = 0;  // what was owed before the pause is not made up in a burst after it
}

bool Playback::setSpeed(double speed) {
  const std::vector<double>& all = speeds();
  if (std::find(all.begin(), all.end(), speed) == all.end()) return false;
  viewing_.speed = speed;
  return true;
}

void Playback::setCamera(ViewCamera camera) {
  viewing_.camera = camera;
  view_.setCamera(camera);
}

std::size_t Playback::frame() const {
  return run_ ? run_->frame() : 0;
}

double Playback::time() const {
  return starts_[std::min(frame(), starts_.size() - 1)];
}

double Playback::total() const {
  return starts_.back();
}

std::size_t Playback::frameAt(double seconds) const {
  // Frame i starts at starts_[i]; a hair under the asked second still counts as it, so that
  // a seek to a time read off status() lands on the frame it named.
  auto it = std::lower_bound(starts_.begin(), starts_.end() - 1, seconds - 1e-9);
  return static_cast<std::size_t>(it - starts_.begin());
}

double Playback::frameLength(double real) {
  lastReal_ = real;
  if (!run_ || run_->nextFrame() < 0) {
    // Past the recording the scene runs on in real time, the car standing parked.
    double recorded = run_ ? run_->takeFrame() : -1;
    return recorded >= 0 ? recorded : real;
  }
  const double next = run_->nextFrame();
  if (fast_) return run_->takeFrame();
  if (!viewing_.paused) owed_ = std::min(owed_ + real * viewing_.speed, 8 * next);
  // Half a frame owed takes it: at full speed the window's frames and the recorded ones
  // come out one for one, however their lengths differ by a hair.
  if (!viewing_.paused && owed_ >= next / 2) {
    owed_ -= next;
    return run_->takeFrame();
  }
  // Paused, or slower than recorded: a frame of no game time, which the drive never sees
  // (time held, no fixed step, every timer where it was).
  world_.setTimeHeld(true);
  return 0;
}

void Playback::runTo(std::size_t target) {
  const bool drawn = world_.drawn();
  world_.setDrawn(false);
  fast_ = true;
  while (run_ && !over() && run_->frame() < target && run_->nextFrame() >= 0) world_.runFrame(0);
  fast_ = false;
  world_.setDrawn(drawn);
  owed_ = 0;
}

void Playback::catchUp() {
  // Faster than recorded: the recorded frames owed run now, undrawn, and the next shown
  // frame takes the last of them.
  const bool drawn = world_.drawn();
  world_.setDrawn(false);
  catching_ = true;
  while (run_ && !over() && !viewing_.paused && run_->nextFrame() >= 0 &&
         owed_ >= 1.5 * run_->nextFrame()) {
    const std::size_t before = run_->frame();
    world_.runFrame(0);
    if (run_ && run_->frame() == before) break;  // the frame took no recorded one: stop here
  }
  catching_ = false;
  world_.setDrawn(drawn);
}

std::string Playback::status() const {
  const engine::PlaybackPanel::State state = panel();
  return "replay: " + state.time + " / " + state.total + ", " + state.speed + ", " +
         (state.paused ? "paused" : "playing") + ", " + state.camera;
}

void Playback::press(engine::PlaybackPanel::Control control) {
  using Control = engine::PlaybackPanel::Control;
  const std::vector<double>& all = speeds();
  const auto at =
      static_cast<std::size_t>(std::find(all.begin(), all.end(), viewing_.speed) - all.begin());
  switch (control) {
    case Control::Camera:
      setCamera(static_cast<ViewCamera>((static_cast<int>(viewing_.camera) + 1) % 3));
      break;
    case Control::Pause:
      setPaused(!viewing_.paused);
      break;
    case Control::Slower:
      if (at > 0 && at < all.size()) viewing_.speed = all[at - 1];
      break;
    case Control::Faster:
      if (at + 1 < all.size()) viewing_.speed = all[at + 1];
      break;
    case Control::Back:
      if (seekAsked) seekAsked(std::max(0.0, time() - kSeekStep));
      break;
    case Control::Forward:
      if (seekAsked) seekAsked(time() + kSeekStep);
      break;
    case Control::Leave:
      if (leaveAsked) leaveAsked();
      break;
  }
}

engine::PlaybackPanel::State Playback::panel() const {
  engine::PlaybackPanel::State state;
  state.time = clockText(time());
  state.total = clockText(total());
  char speed[16];
  std::snprintf(speed, sizeof speed, "%gx", viewing_.speed);
  state.speed = speed;
  state.camera = cameraName(viewing_.camera);
  state.paused = viewing_.paused;
  return state;
}

void Playback::readKeys() {
  using engine::Input;
  using Control = engine::PlaybackPanel::Control;
  static const std::pair<const char*, Control> keys[] = {
      {"c", Control::Camera},     {"space", Control::Pause}, {"[", Control::Slower},
      {"]", Control::Faster},     {"left", Control::Back},   {"right", Control::Forward},
      {"escape", Control::Leave},
  };
  for (const auto& [key, control] : keys)
    if (Input::getKeyDown(key)) press(control);
}

void Playback::beginFrame(double) {
  // Whatever the game runs this frame sees the chase camera where it left it.
  view_.restore();
  // The frames a faster speed catches up on are not the viewer's: the shown one reads them.
  if (!fast_ && !catching_ && !over()) readKeys();
}

void Playback::guiPass() {
  if (fast_ || catching_ || over()) return;
  engine::vehicles::CarController* car = findPlayerCar(world_);
  if (car) view_.aim(world_, car->transform().position(), lastReal_);
}

void Playback::frameEnded() {
  if (over() && !released_) {
    // The player left the replay's scene: the game is the player's again.
    released_ = true;
    view_.restore();
    DriveKeys::replayWatched = false;
    world_.setFrameLengths(nullptr);
    if (guard_) guard_(false);
    guard_ = nullptr;
  }
  if (!fast_ && !catching_ && !viewing_.paused && !over() && run_ && run_->nextFrame() >= 0 &&
      owed_ >= 1.5 * run_->nextFrame()) {
    std::weak_ptr<bool> alive = alive_;
    world_.afterFrame([this, alive] {
      if (!alive.expired()) catchUp();
    });
  }
  if (told_ || !run_ || (run_->ending() == Ending::Running && run_->nextFrame() >= 0)) return;
  told_ = true;
  engine::Log::info("replay: " + run_->verdict());
}

}  // namespace replay
