/*
 * Runs the console's replay commands and the playback panel: saving a drive to disk, loading one
 * back, playing it and seeking in it. Console verbs arrive through one lambda and go to save(),
 * play() or control(). play() decodes and checks the file, then hands it to start(), which
 * seekTo() also uses to go back. They share the single Installed state, so installReplayCommands()
 * has to run first: start() dereferences the world it stores. Failures return false with the
 * reason in `why`.
 */
#include "game/replay/ReplayCommands.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/console/ConsoleExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/services/PlaybackPanel.h"
#include "engine/services/Store.h"
#include "game/flow/GamePlayHandler.h"
#include "game/flow/MainMenuHandler.h"
#include "game/flow/SceneNames.h"
#include "game/flow/StoreKeys.h"
#include "game/outcomes/GCFailScript1.h"
#include "game/replay/Playback.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayRun.h"
#include "game/vehicles/car/nos.h"

namespace replay {

namespace {

namespace fs = std::filesystem;

// The world is borrowed and must stay alive until uninstallReplayCommands(). The Playback is owned
// here; a null one means no replay is loaded.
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
    // A stream that failed to open fails the write too, so one test covers both, and flush()
    // brings out errors of buffered bytes while an older replay of this name is still untouched.
    // The inner scope closes the file before the rename.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
      fs::remove(partial, ec);
      return refuse(why, "cannot write " + file.string());
    }
  }
  // Replaces an earlier replay of the same name. rename() sets `ec` anew, so an error left from
  // creating the folder is not mistaken for its own.
  fs::rename(partial, file, ec);
  if (ec) return refuse(why, "cannot write " + file.string() + ": " + ec.message());
  *said =
      "replay saved: replays/" + name + " (" + endingName(drive->ending) + " at step " +
      std::to_string(drive->ending == Ending::Running ? static_cast<long long>(drive->inputs.size())
                                                      : drive->endStep) +
      ", " + std::to_string(bytes.size()) + " bytes)";
  return true;
}

// Loads the replay's level afresh and starts playing it there, watched as `viewing` says.
bool start(Replay replay, Viewing viewing, std::string* why);

// Between frames: shows the recording from `seconds` on. Forward it runs on from here;
// back, it re-runs from the start, as nothing of a drive can be taken back.
bool seekTo(double seconds, std::string* why) {
  Installed& state = installed();
  if (!state.playing) return refuse(why, "no replay is playing");
  std::size_t target = state.playing->frameAt(seconds);
  // Only a target behind the current frame needs a reload: at frame 500, a seek to frame 300
  // starts over and runs up to 300, while one to 700 goes on from 500. The replay and viewing are
  // copied out first because start() destroys the Playback they come from.
  if (target < state.playing->frame()) {
    Replay replay = state.playing->replay();
    Viewing viewing = state.playing->viewing();
    if (!start(std::move(replay), viewing, why)) return false;
  }
  state.playing->runTo(target);
  return true;
}

void listenToKeys(Playback& playback) {
  engine::World* world = installed().world;
  // Seeking back destroys this Playback along with the callback being run, so the work waits for
  // afterFrame() and captures just the number. No caller is left to take the reason then, hence
  // the log.
  playback.seekAsked = [world](double seconds) {
    world->afterFrame([seconds] {
      std::string why;
      if (!seekTo(seconds, &why)) engine::Log::error("replay: " + why);
    });
  };
  playback.leaveAsked = [world] {
    world->requestLoad(scene_names::kMainMenu);
    world->afterFrame([] {
      Installed& s = installed();
      if (s.playing && s.playing->over()) s.playing.reset();
    });
  };
}

bool start(Replay replay, Viewing viewing, std::string* why) {
  Installed& state = installed();
  // The old Playback goes before the guard is raised and the scene loaded, so two never exist at
  // once. It is gone even if the steps below fail.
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
    // No Playback exists yet to end the guard, so each failed exit from here on lowers it itself.
    if (state.guard) state.guard(false);
    return false;
  }
  GamePlayHandler* handler = GamePlayHandler::inst.get();
  // The number of models is known only with the scene loaded, so the upper bound is tested here:
  // with 6 models, 5 passes and 6 is refused.
  if (!handler || replay.model >= static_cast<int>(handler->CarModle.size())) {
    if (state.guard) state.guard(false);
    return refuse(
        why, "the replay's car model " + std::to_string(replay.model) + " is not in this game");
  }
  state.playing = std::make_unique<Playback>(*state.world, std::move(replay), state.guard, viewing);
  listenToKeys(*state.playing);
  return true;
}

bool play(const std::string& name, std::string* said, std::string* why) {
  fs::path file;
  if (!replayPath(name, file, why)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse(why, "no replay replays/" + name);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Replay replay;
  if (!decode(bytes, replay, why)) return false;
  // The largest int takes the place of the model count, which start() can test only after loading
  // the scene. Checking the rest before start() leaves a replay already playing undisturbed when
  // the new one is refused.
  if (std::string wrong = mismatch(replay, std::numeric_limits<int>::max()); !wrong.empty())
    return refuse(why, wrong + "; it cannot be played as it was driven");
  std::string line = "replay playing: replays/" + name + " (" + endingName(replay.ending) +
                     " at step " + std::to_string(replay.endStep) + ")";
  if (!start(std::move(replay), Viewing{}, why)) return false;
  *said = line;
  return true;
}

// The viewer's controls of the replay playing: pause, resume, speed X, seek SECONDS,
// camera NAME, status.
bool control(const std::string& verb, const std::string& argument, std::string* said,
             std::string* why) {
  Installed& state = installed();
  const bool bare = verb == "pause" || verb == "resume" || verb == "status";
  if (!bare && verb != "speed" && verb != "seek" && verb != "camera")
    return refuse(why,
                  "replay takes save FILE, play FILE, pause, resume, speed X, seek "
                  "SECONDS, camera chase|trackside|free or status, not '" +
                      verb + "'");
  if (bare && !argument.empty()) return refuse(why, "replay " + verb + " takes no more words");
  if (!bare && argument.empty()) return refuse(why, "replay " + verb + " needs a value");
  if (!state.playing) return refuse(why, "no replay is playing");
  Playback& playback = *state.playing;
  if (verb == "pause" || verb == "resume") {
    playback.setPaused(verb == "pause");
  } else if (verb == "speed") {
    char* end = nullptr;
    double speed = std::strtod(argument.c_str(), &end);
    // strtod() stops at the first character it cannot use: '2x' leaves `end` on the x and is
    // refused, as is text without a number.
    if (end == argument.c_str() || *end != '\0' || !playback.setSpeed(speed))
      return refuse(why, "the speed is one of 0.25, 0.5, 1, 2 or 4, not '" + argument + "'");
  } else if (verb == "seek") {
    char* end = nullptr;
    double seconds = std::strtod(argument.c_str(), &end);
    if (end == argument.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0)
      return refuse(why,
                    "seek takes the seconds of the recording, 0 or more, not '" + argument + "'");
    // A seek back replaces the Playback, after which `playback` no longer refers to a live object;
    // the status below is therefore read through `state.playing`.
    if (!seekTo(seconds, why)) return false;
  } else if (verb == "camera") {
    ViewCamera camera{};
    if (argument == "chase") {
      camera = ViewCamera::Chase;
    } else if (argument == "trackside") {
      camera = ViewCamera::Trackside;
    } else if (argument == "free") {
      camera = ViewCamera::Free;
    } else {
      return refuse(why, "the camera is chase, trackside or free, not '" + argument + "'");
    }
    playback.setCamera(camera);
  }
  *said = state.playing->status();
  return true;
}

}  // namespace

bool replayPath(const std::string& name, fs::path& out, std::string* why) {
  if (name.empty()) return refuse(why, "missing file name");
  if (name.size() > 200) return refuse(why, "the file name is too long");
  if (name.front() == '/') return refuse(why, "replays are kept under replays/: no absolute path");
  std::size_t start = 0;
  // With `<=` a trailing slash gets one more round: 'a/' has size 2, so the walk resumes at 2,
  // finds an empty part and refuses it. 'a/b' ends with start at 4, past its size of 3.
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
    // A Playback that is over is dropped on the next command, so a pause or seek then answers that
    // no replay is playing.
    if (s.playing && s.playing->over()) s.playing.reset();
    if (verb == "save") return save(file, said, why);
    if (verb == "play") return play(file, said, why);
    return control(verb, file, said, why);
  };
  engine::PlaybackPanel& panel = engine::PlaybackPanel::global();
  panel.read = [](engine::PlaybackPanel::State& shown) {
    Installed& s = installed();
    if (!s.playing || s.playing->over()) return false;
    shown = s.playing->panel();
    return true;
  };
  panel.press = [](engine::PlaybackPanel::Control control) {
    Installed& s = installed();
    if (s.playing && !s.playing->over()) s.playing->press(control);
  };
}

void uninstallReplayCommands() {
  Installed& state = installed();
  // Destroyed first, while the world it was built on still exists; call this before that world
  // goes away.
  state.playing.reset();
  state.world = nullptr;
  state.guard = nullptr;
  engine::ConsoleExtensions::global().replay = nullptr;
  engine::PlaybackPanel::global() = {};
}

}  // namespace replay
