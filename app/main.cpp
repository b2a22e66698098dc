// skyway: the game executable. Without a window front end yet, it runs headless-style in
// real time, or is driven frame by frame by an automation script.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/GameStartup.h"
#include "app/LaunchOptions.h"
#include "app/RealTimeLoop.h"
#include "engine/app/Application.h"
#include "engine/console/AutomationConsole.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/PointerDispatch.h"
#include "game/GameRegistration.h"

int main(int argc, char** argv) {
  // Every module's component types (and console slots) before any scene file is read.
  game::registerEveryModule();

  app::LaunchOptions options;
  if (std::optional<int> status = app::parseLaunchOptions(argc, argv, options)) return *status;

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
  engine::PhysicsSystem physics(world);    // steps with the world's fixed steps
  engine::PointerDispatch pointer(world);  // presses and clicks on the scene's UI
  std::string why;
  if (!app::startGame(world, options, game, &why)) {
    engine::Log::error(why);
    return 1;
  }
  if (!options.headless)
    engine::Log::info("no window front end in this build yet: running without a window");

  if (script) {
    engine::AutomationConsole console(world, std::cout);
    console.run(*script);
    return console.exitStatus();
  }
  app::runRealTime(world);
  return 0;
}
