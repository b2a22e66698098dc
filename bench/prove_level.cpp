// The level tool's `prove` over every level: for each of the 67, the gameplay scene built, the
// showroom's selection and the autopilot's whole drive to the finish, with the rivals on the
// road. One run is one pass over the levels, as `skyway-levels prove` makes it.

#include <benchmark/benchmark.h>

#include "bench/support/DriveFigures.h"
#include "engine/core/Log.h"
#include "tools/levels/ProveRunner.h"

namespace {

void BM_ProveEveryLevel(benchmark::State& state) {
  engine::Log::setEchoToStandardError(false);
  levels::DriveFolder folder;
  levels::ProveSettings settings;
  settings.packagedDir = SKYWAY_ASSETS;
  levels::ProveRunner runner(settings, folder.path());
  std::vector<levels::LevelId> all = levels::everyLevel();
  bench_support::DriveFigures figures;
  figures.start();
  for (auto _ : state) {
    for (const levels::LevelId& level : all) {
      levels::ProveResult r = runner.drive(level);
      if (!r.finished) {
        state.SkipWithError((level.name() + ": no finish: " + r.failure).c_str());
        return;
      }
      figures.addDrive(r.steps);
    }
  }
  state.counters["levels"] = static_cast<double>(all.size());
  figures.report(state);
}
BENCHMARK(BM_ProveEveryLevel)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
