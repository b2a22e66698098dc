// Re-running replays headless, as `skyway-levels replay FILE --verify` does: the scene
// built afresh, the recorded frames run at their lengths, SELECT pressed where it was, the
// recorded inputs at the wheel and every pose check compared, to the recorded finish. The
// replays are the autopilot's drives of a level of each mode, recorded untimed first.
#include <benchmark/benchmark.h>

#include "bench/support/DriveFigures.h"
#include "engine/core/Log.h"
#include "game/replay/Replay.h"
#include "tools/levels/ProveRunner.h"

static void BM_RerunReplay(benchmark::State& state) {
  engine::Log::setEchoToStandardError(false);
  levels::DriveFolder folder;
  levels::ProveSettings settings;
  settings.packagedDir = SKYWAY_ASSETS;
  levels::ProveRunner runner(settings, folder.path());
  levels::LevelId level{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  state.SetLabel(level.name());
  replay::Replay recorded;
  levels::ProveResult drove = runner.drive(level, &recorded);
  if (!drove.finished) {
    state.SkipWithError(("no finish: " + drove.failure).c_str());
    return;
  }
  bench_support::DriveFigures figures;
  figures.start();
  for (auto _ : state) {
    levels::RerunResult r = runner.rerun(recorded);
    if (!r.same) {
      state.SkipWithError(r.verdict.c_str());
      return;
    }
    figures.addDrive(r.steps);
  }
  figures.report(state);
  state.counters["replay_bytes"] = static_cast<double>(replay::encode(recorded).size());
}
// Ramps05, Impossible08 (the loop), Death03, Galaxy02 and Multi03 (twelve rivals).
BENCHMARK(BM_RerunReplay)
    ->Args({0, 4})
    ->Args({1, 7})
    ->Args({2, 2})
    ->Args({3, 1})
    ->Args({4, 2})
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
