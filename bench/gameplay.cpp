// The gameplay scene: loading "Stunt_GamePlay" with its 67 level files, 27 showroom models
// and 12 rivals; and headless play of a level, the player's car on the autopilot and the
// rivals racing, at 60 frames and 50 physics steps per game second.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/Store.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/vehicles/ConsoleCommands.h"
#include "engine/vehicles/DrivingButtons.h"
#include "game/flow/GamePlayHandler.h"

namespace {

constexpr const char* kGamePlay = "Stunt_GamePlay";

void prepare(engine::World& world) {
  engine::Log::setEchoToStandardError(false);
  world.setBuildList({"Stunt_Start", "Stunt_MainMenu", kGamePlay});
  world.setSceneFolder(SKYWAY_ASSETS "/scenes");
}

/// Stores a mode and level, loads the scene and selects the shown car, as a player would.
bool startLevel(engine::World& world, int mode, int level, std::string* why) {
  engine::Store::resetMemory();
  engine::Store::setInt("mode", mode);
  engine::Store::setInt("level_number", level);
  if (!world.loadSceneNow(kGamePlay, why)) return false;
  world.runFrame(1.0 / 60);
  GamePlayHandler* handler = GamePlayHandler::inst.get();
  if (!handler) {
    *why = "no gameplay controller";
    return false;
  }
  handler->ModleSelctionBtn();
  world.runFrame(1.0 / 60);
  return engine::vehicles::setAutopilot(world, true, why);
}

}  // namespace

// The whole load a player waits for after the menu's level button: the menu scene let go,
// "Stunt_GamePlay" and its 67 level files read and parsed, every object built and brought to
// life, and the showroom's first frame run. Wall and CPU time both count; the menu is put
// back untimed before each load.
static void BM_LoadGamePlay(benchmark::State& state) {
  engine::World world;
  engine::PhysicsSystem physics(world);
  prepare(world);
  std::string why;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Store::resetMemory();
    engine::Store::setInt("mode", 4);
    engine::Store::setInt("level_number", 0);
    bool menu = world.loadSceneNow("Stunt_MainMenu", &why);
    state.ResumeTiming();
    if (!menu || !world.loadSceneNow(kGamePlay, &why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    world.runFrame(1.0 / 60);
    benchmark::DoNotOptimize(world.roots().size());
  }
}
BENCHMARK(BM_LoadGamePlay)->Unit(benchmark::kMillisecond);

// One game second (60 frames) of a Multi level: the player's car and 12 rivals driving.
// The report's "x_real_time" is how many times faster than real time the game runs.
static void BM_PlayLevel(benchmark::State& state) {
  engine::World world;
  engine::PhysicsSystem physics(world);
  prepare(world);
  std::string why;
  if (!startLevel(world, static_cast<int>(state.range(0)), 0, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (int i = 0; i < 120; ++i) world.runFrame(1.0 / 60);  // under way
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) world.runFrame(1.0 / 60);
  }
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayLevel)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);
