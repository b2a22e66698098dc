#include "game/replay/ReplayCommands.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <system_error>

#include "engine/console/ConsoleExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "game/flow/GamePlayHandler.h"
#include "game/flow/MainMenuHandler.h"
#include "game/flow/SceneNames.h"
#include "game/flow/StoreKeys.h"
#include "game/outcomes/GCFailScript1.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayRun.h"
#include "game/vehicles/car/nos.h"

namespace replay {

namespace {

namespace fs = std::filesystem;

/// A replay playing in the world's gameplay scene; over when the scene goes.
class Playback : public engine::WorldSystem {
 public:
  Playback(engine::World& world, Replay replay, std::function<void(bool)> guard)
      : world_(world), replay_(std::move(replay)), guard_(std::move(guard)) {
    if (ReplayRecorder* recorder = ReplayRecorder::global()) recorder->skipThisScene();
    run_ = std::make_unique<ReplayRun>(world_, replay_);
    scene_ = engine::Ref<GamePlayHandler>::fromRaw(GamePlayHandler::inst.get());
    world_.addSystem(this);
    world_.setFrameLengths([this](double real) {
      double recorded = run_ ? run_->takeFrame() : -1;
      // Past the recording the scene runs on in real time, the car standing parked.
      return recorded >= 0 ? recorded : real;
    });
  }
  ~Playback() override {
    world_.setFrameLengths(nullptr);
    world_.removeSystem(this);
    run_.reset();
    if (guard_) guard_(false);
  }
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  bool over() const { return !scene_ || scene_.get() != GamePlayHandler::inst.get(); }

  void frameEnded() override {
    if (over() && guard_) {
      // The player left the replay's scene: the game is the player's again.
      world_.setFrameLengths(nullptr);
      guard_(false);
      guard_ = nullptr;
    }
    if (told_ || !run_ || (run_->ending() == Ending::Running && run_->nextFrame() >= 0)) return;
    told_ = true;
    engine::Log::info("replay: " + run_->verdict());
  }

 private:
  engine::World& world_;
  Replay replay_;
  std::function<void(bool)> guard_;
  std::unique_ptr<ReplayRun> run_;
  engine::Ref<GamePlayHandler> scene_;
  bool told_ = false;
};

struct Installed {
  engine::World* world = nullptr;
  std::function<void(bool)> guard;
  std::unique_ptr<Playback> playing;
};

Installed& installed() {
  static Installed state;
  return state;
}

bool refuse(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

bool save(const std::string& name, std::string* said, std::string* why) {
  fs::path file;
  if (!replayPath(name, file, why)) return false;
  ReplayRecorder* recorder = ReplayRecorder::global();
  const Replay* drive = recorder ? recorder->latest() : nullptr;
  if (!drive) return refuse(why, "no drive to save yet");
  std::string bytes = encode(*drive);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Written beside it and moved over it, so a full disk never leaves half a replay.
  fs::path partial = file;
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
      fs::remove(partial, ec);
      return refuse(why, "cannot write " + file.string());
    }
  }
  fs::rename(partial, file, ec);
  if (ec) return refuse(why, "cannot write " + file.string() + ": " + ec.message());
  *said =
      "replay saved: replays/" + name + " (" + endingName(drive->ending) + " at step " +
      std::to_string(drive->ending == Ending::Running ? static_cast<long long>(drive->inputs.size())
                                                      : drive->endStep) +
      ", " + std::to_string(bytes.size()) + " bytes)";
  return true;
}

bool play(const std::string& name, std::string* said, std::string* why) {
  Installed& state = installed();
  fs::path file;
  if (!replayPath(name, file, why)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse(why, "no replay replays/" + name);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Replay replay;
  if (!decode(bytes, replay, why)) return false;
  if (std::string wrong = mismatch(replay, std::numeric_limits<int>::max()); !wrong.empty())
    return refuse(why, wrong + "; it cannot be played as it was driven");

  state.playing.reset();
  if (state.guard) state.guard(true);
  // The menu's choices and the process-wide flags as a fresh drive of the level has them.
  engine::Store::setInt(store_keys::kMode, replay.mode);
  engine::Store::setInt(store_keys::kLevelNumber, replay.level);
  engine::Store::setInt(store_keys::kModel, replay.loadModel);
  MainMenuHandler::ismultiplayer = replay.mode == 4;
  GCFailScript1::isfail = false;
  nos::NOS = false;
  state.world->seed(replay.seed);
  if (!state.world->loadSceneNow(scene_names::kGamePlay, why)) {
    if (state.guard) state.guard(false);
    return false;
  }
  GamePlayHandler* handler = GamePlayHandler::inst.get();
  if (!handler || replay.model >= static_cast<int>(handler->CarModle.size())) {
    if (state.guard) state.guard(false);
    return refuse(
        why, "the replay's car model " + std::to_string(replay.model) + " is not in this game");
  }
  *said = "replay playing: replays/" + name + " (" + endingName(replay.ending) + " at step " +
          std::to_string(replay.endStep) + ")";
  state.playing = std::make_unique<Playback>(*state.world, std::move(replay), state.guard);
  return true;
}

}  // namespace

bool replayPath(const std::string& name, fs::path& out, std::string* why) {
  if (name.empty()) return refuse(why, "missing file name");
  if (name.size() > 200) return refuse(why, "the file name is too long");
  if (name.front() == '/') return refuse(why, "replays are kept under replays/: no absolute path");
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..")
      return refuse(why, "replays are kept under replays/: '" + name + "' names no file there");
    for (char c : part)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
        return refuse(why, "a replay's name takes letters, digits, '.', '-', '_' and '/'");
    start = end + 1;
  }
  out = engine::Application::persistentDataPath() / "replays" / name;
  return true;
}

void installReplayCommands(engine::World& world, std::function<void(bool)> guardProgress) {
  Installed& state = installed();
  state.world = &world;
  state.guard = std::move(guardProgress);
  engine::ConsoleExtensions::global().replay = [](const std::string& verb, const std::string& file,
                                                  std::string* said, std::string* why) {
    Installed& s = installed();
    if (s.playing && s.playing->over()) s.playing.reset();
    if (verb == "save") return save(file, said, why);
    return play(file, said, why);
  };
}

void uninstallReplayCommands() {
  Installed& state = installed();
  state.playing.reset();
  state.world = nullptr;
  state.guard = nullptr;
  engine::ConsoleExtensions::global().replay = nullptr;
}

}  // namespace replay
