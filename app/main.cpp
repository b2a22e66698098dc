// skyway: the game executable. It opens a window and runs in real time, or, headless, runs
// without one (in real time, or frame by frame under an automation script).
#include <csignal>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/BenchmarkRun.h"
#include "app/GameStartup.h"
#include "app/LaunchOptions.h"
#include "app/RealTimeLoop.h"
#include "app/WindowLaunch.h"
#include "engine/console/AutomationConsole.h"
#include "engine/console/ConsoleExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/scene/ui/PointerDispatch.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "engine/services/analytics/Analytics.h"
#include "frontend/window/FrontEnd.h"
#include "game/GameRegistration.h"
#include "game/replay/ReplayCommands.h"
#include "game/replay/ReplayRecorder.h"
#include "packages/ads/PushMessaging.h"

namespace {

#if defined(__GLIBC__)
// A scene change frees the old scene's objects and the level files' parse trees in blocks
// too small for pages of their own; glibc keeps those pages resident in its heap until it is
// asked to give them back. Asked once after each change, the pages go back before the
// driver fills the next scene's buffers, which is where a windowed level peaks.
class HeapTrim final : public engine::WorldSystem {
 public:
  explicit HeapTrim(engine::World& world) : world_(world) { world_.addSystem(this); }
  ~HeapTrim() override { world_.removeSystem(this); }
  HeapTrim(const HeapTrim&) = delete;
  HeapTrim& operator=(const HeapTrim&) = delete;
  void frameEnded() override {
    if (world_.sceneName() == scene_) return;
    scene_ = world_.sceneName();
    malloc_trim(0);
  }

 private:
  engine::World& world_;
  std::string scene_;
};
#endif

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Large blocks (decoded pictures, the driver's textures, scene buffers) always get pages
  // of their own, given back when freed. Left to itself glibc raises this threshold to the
  // largest block it has freed, after which blocks of megabytes come from the shared heap
  // and stay resident there long after the screen that used them (some 6 MiB in a level).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  // Every module's component types (and console slots) before any scene file is read.
  game::registerEveryModule();

  app::LaunchOptions options;
  if (std::optional<int> status = app::parseLaunchOptions(argc, argv, options)) return *status;
  // A benchmark drives a level of its own making, with none of the player's progress.
  if (options.benchmark) return app::runBenchmark(options, std::cout);

  // The script is opened before anything starts: an unreadable one is a usage error.
  std::ifstream scriptFile;
  std::istream* script = nullptr;
  if (options.script == "-") {
    script = &std::cin;
  } else if (!options.script.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.script, ec)) scriptFile.open(options.script);
    if (!scriptFile.is_open()) {
      std::cerr << "skyway: cannot read script " << options.script << '\n';
      return 2;
    }
    script = &scriptFile;
  }

  // A file-size limit (ulimit -f) must fail the write that crosses it, which the store
  // reports and keeps, instead of killing the game and the session's progress with it.
  std::signal(SIGXFSZ, SIG_IGN);

  engine::Application::setHeadless(options.headless);
  app::RunningGame game;  // outlives the world, whose components may still write progress
  engine::World world;
  // Headless nothing draws each frame; what is placed only to be drawn waits for a screenshot
  // or a console read. The sounds still run: the console reads their state.
  if (options.headless) world.setDrawn(false);
  engine::PhysicsSystem physics(world);    // steps with the world's fixed steps
  engine::PointerDispatch pointer(world);  // presses and clicks on the scene's UI
  engine::HttpSystem http(world);          // answers the game's requests at the start of each frame
  // A scripted headless run moves game time only through its commands; its requests are
  // answered by the next frame so that every run of a script sees the same thing.
  if (script && options.headless) engine::HttpClient::global().setAnswerWithinFrame(true);
  // Only a console reads the kept log lines and events; a player's session keeps none.
  if (!script) {
    engine::Log::keepRecent(false);
    engine::Analytics::keepRecentEvents(false);
  }
  engine::ads::PushMessagingSystem pushMessages(world);  // hands out push messages each frame
#if defined(__GLIBC__)
  HeapTrim heapTrim(world);
#endif
  replay::ReplayRecorder recorder(world);  // every drive, for `replay save`; after the physics
  recorder.setSeed(options.seed.value_or(0));

  // The window joins the world's frame; headless, an off-screen context is made only when
  // a script first asks for a screenshot, so runs that never draw need no GPU at all.
  // The window opens before the first scene, so that a display that cannot be reached is
  // the only thing reported.
  std::unique_ptr<frontend::FrontEnd> frontEnd;
  frontend::FrontEndOptions window;
  auto openWindow = [&](std::string* reason) {
    window = app::windowOptions(options, engine::Application::packagedDataPath());
    if (options.headless) return true;
    frontEnd = frontend::FrontEnd::openWindow(world, window, reason);
    return frontEnd != nullptr;
  };
  std::string why;
  if (!app::startGame(world, options, game, &why, openWindow)) {
    engine::Log::error(why);
    return 1;
  }
  engine::ConsoleExtensions::global().screenshot = [&](const std::filesystem::path& file,
                                                       std::string* reason) {
    world.bringVisualsUpToDate();
    if (!frontEnd) {
      frontend::FrontEndOptions offscreen = window;
      offscreen.width = 1280;  // the size the scenes are laid out for
      offscreen.height = 720;
      offscreen.mute = true;
      frontEnd = frontend::FrontEnd::openOffscreen(world, offscreen, reason);
      if (!frontEnd) return false;
    }
    return frontEnd->screenshot(file, reason);
  };
  struct ForgetScreenshots {
    ~ForgetScreenshots() { engine::ConsoleExtensions::global().screenshot = nullptr; }
  } forgetScreenshots;

  // A replay plays with the progress store in memory only: its finish pays out nothing.
  replay::installReplayCommands(world, [&game](bool playing) {
    if (playing) {
      engine::Store::attach(nullptr);
    } else {
      engine::Store::resetMemory();
      engine::Store::attach(game.store.get());
    }
  });
  struct ForgetReplays {
    ~ForgetReplays() { replay::uninstallReplayCommands(); }
  } forgetReplays;

  if (script) {
    engine::AutomationConsole console(world, std::cout);
    console.run(*script);
    return console.exitStatus();
  }
  if (frontEnd)
    app::runRealTime(
        world, [&] { return frontEnd->frameRate(); }, [&] { return frontEnd->closeRequested(); });
  else
    app::runRealTime(world);
  return 0;
}
