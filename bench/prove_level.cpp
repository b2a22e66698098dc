// The level tool's drive of one level: the gameplay scene built from its parsed document,
// the showroom's selection and the autopilot's whole drive to the finish, with the twelve
// rivals on the road. All 67 levels must be proven on one core in under two minutes: about
// 1.8 s a level at most, for drives of one to four minutes of game time.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "tools/levels/ProveRunner.h"

namespace {

void BM_ProveLevel(benchmark::State& state) {
  engine::Log::setEchoToStandardError(false);
  levels::DriveFolder folder;
  levels::ProveSettings settings;
  settings.packagedDir = SKYWAY_ASSETS;
  levels::ProveRunner runner(settings, folder.path());
  levels::LevelId level{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  runner.drive(level);  // reads the scene document once, as a run of many levels does
  double gameSeconds = 0;
  for (auto _ : state) {
    levels::ProveResult r = runner.drive(level);
    if (!r.finished) state.SkipWithError(("no finish: " + r.failure).c_str());
    gameSeconds += r.seconds;
  }
  // Game seconds driven per second of wall time.
  state.counters["speedup"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
// Ramps02, Impossible03 and Multi03: a plain level, a narrow one, one with raced rivals.
BENCHMARK(BM_ProveLevel)->Args({0, 1})->Args({1, 2})->Args({4, 2})->Unit(benchmark::kMillisecond);

}  // namespace
