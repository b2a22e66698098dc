// The gameplay scene: loading "Stunt_GamePlay" with its 67 level files, 27 showroom models
// and 12 rivals; letting it go for the menu; and headless drives of a level of each mode, the
// player's car on the autopilot and the rivals racing, one frame per physics step.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/DriveFigures.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/services/Store.h"
#include "tools/levels/ProveRunner.h"

namespace {

constexpr const char* kGamePlay = "Stunt_GamePlay";

void prepare(engine::World& world) {
  engine::Log::setEchoToStandardError(false);
  world.setBuildList({"Stunt_Start", "Stunt_MainMenu", kGamePlay});
  world.setSceneFolder(SKYWAY_ASSETS "/scenes");
}

// What the menu leaves behind for the gameplay scene: the first level of Multi.
void chooseLevel() {
  engine::Store::resetMemory();
  engine::Store::setInt("mode", 4);
  engine::Store::setInt("level_number", 0);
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
    chooseLevel();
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

// Leaving the gameplay scene for the menu, as the fail and complete panels' home buttons do:
// every one of its 19,000 objects let go (their stop and destroy hooks, the world's lists,
// the physics world's pieces), then the small menu built. The gameplay scene is loaded again
// untimed before each.
static void BM_LeaveGamePlay(benchmark::State& state) {
  engine::World world;
  engine::PhysicsSystem physics(world);
  prepare(world);
  std::string why;
  for (auto _ : state) {
    state.PauseTiming();
    chooseLevel();
    bool game = world.loadSceneNow(kGamePlay, &why);
    if (game) world.runFrame(1.0 / 60);
    state.ResumeTiming();
    if (!game || !world.loadSceneNow("Stunt_MainMenu", &why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    benchmark::DoNotOptimize(world.roots().size());
  }
}
BENCHMARK(BM_LeaveGamePlay)->Unit(benchmark::kMillisecond);

// Whole drives of one level of each mode, set up by the level tool's runner as `prove` sets
// them up (the Multi flag, the nitro flag lowered, the 12 rivals of a Multi race): from the
// scene build through the showroom's selection to the autopilot's finish. The count of drives
// is fixed so that every run measures the same game time.
static void BM_DriveLevel(benchmark::State& state) {
  engine::Log::setEchoToStandardError(false);
  levels::DriveFolder folder;
  levels::ProveSettings settings;
  settings.packagedDir = SKYWAY_ASSETS;
  levels::ProveRunner runner(settings, folder.path());
  levels::LevelId level{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  state.SetLabel(level.name());
  // One drive first reads and expands the scene document, once, as a run of many levels
  // does; each measured drive then builds the scene from it and drives to the finish.
  runner.drive(level);
  bench_support::DriveFigures figures;
  figures.start();
  for (auto _ : state) {
    levels::ProveResult r = runner.drive(level);
    if (!r.finished) {
      state.SkipWithError(("no finish: " + r.failure).c_str());
      return;
    }
    figures.addDrive(r.steps);
  }
  figures.report(state);
}
// Ramps05, Impossible08 (the loop), Death03, Galaxy02 and Multi03 (twelve rivals).
BENCHMARK(BM_DriveLevel)
    ->Args({0, 4})
    ->Args({1, 7})
    ->Args({2, 2})
    ->Args({3, 1})
    ->Args({4, 2})
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
