// How long loading the main menu scene takes: reading and building its file (67 level
// buttons with locks and bindings) and bringing its objects to life.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

static void BM_LoadMainMenu(benchmark::State& state) {
  engine::Log::setEchoToStandardError(false);
  engine::World world;
  world.setBuildList({"Stunt_Start", "Stunt_MainMenu", "Stunt_GamePlay"});
  world.setSceneFolder(SKYWAY_ASSETS "/scenes");
  std::string why;
  for (auto _ : state) {
    if (!world.loadSceneNow("Stunt_MainMenu", &why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    benchmark::DoNotOptimize(world.roots().size());
  }
}
BENCHMARK(BM_LoadMainMenu)->Unit(benchmark::kMillisecond);
