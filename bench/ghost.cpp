// The ghost of the best run over whole drives: a level of each mode driven headless as
// `prove` drives it (the autopilot at the wheel, the rivals racing, one frame per physics
// step), from the start signal to the finish, with the ghost of an earlier drive of the level
// racing it. The ghost's work each frame (taking the car's pose at the fixed rate, placing
// the ghost on the clock) is timed around the runner's own hook, which the bench calls
// itself after each frame in place of the engine: ghost_cpu_us and ghost_wall_us are its
// CPU and wall time a frame, over every frame of the drives, the clock reads around it
// included (clock_cpu_us and clock_wall_us: the same reads around nothing); frame_cpu_ms is
// the whole frame's beside it. The
// drawing of the ghost, six see-through meshes more, is in frontend_draw's figure.
// Run it pinned to one free core (`taskset -c N`).
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "game/outcomes/FinishClock.h"
#include "game/outcomes/GhostRun.h"
#include "game/outcomes/LevelFailure.h"
#include "tools/levels/ProveRunner.h"

namespace {

double seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename T>
T* find(engine::World& world) {
  return static_cast<T*>(world.findComponent(T::staticType(), /*activeOnly=*/true));
}

}  // namespace

// Argument: the mode (its first level). Each iteration is one whole drive.
static void BM_GhostOverADrive(benchmark::State& state) {
  engine::Log::setEchoToStandardError(false);
  levels::DriveFolder folder;
  levels::ProveSettings settings;
  settings.packagedDir = SKYWAY_ASSETS;
  levels::ProveRunner runner(settings, folder.path());
  levels::LevelId level{static_cast<int>(state.range(0)), 0};
  state.SetLabel(level.name());
  // The first drive keeps its ghost in the drive folder; every measured drive races it.
  if (!runner.drive(level).finished) {
    state.SkipWithError("the first drive did not finish");
    return;
  }
  double ghostCpu = 0, ghostWall = 0, frameCpu = 0;
  long long frames = 0, shownFrames = 0;
  for (auto _ : state) {
    engine::World world;
    engine::PhysicsSystem physics(world);
    std::string why;
    if (!runner.start(world, level, &why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    GhostRun* ghost = find<GhostRun>(world);
    FinishClock* clock = find<FinishClock>(world);
    if (!ghost || !clock || !ghost->showing()) {
      state.SkipWithError("no ghost raced this drive");
      return;
    }
    ghost->setEnabled(false);  // its hook is called below, between the clock reads
    while (!clock->stopped && !level_failure::marked() && world.scaledTime() < 600) {
      double frameStart = seconds(CLOCK_PROCESS_CPUTIME_ID);
      world.runFrame(engine::World::kFixedStep);
      double cpu = seconds(CLOCK_THREAD_CPUTIME_ID), wall = seconds(CLOCK_MONOTONIC);
      ghost->lateUpdate();
      ghostCpu += seconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
      ghostWall += seconds(CLOCK_MONOTONIC) - wall;
      frameCpu += seconds(CLOCK_PROCESS_CPUTIME_ID) - frameStart;
      ++frames;
      if (ghost->ghost && ghost->ghost->activeSelf()) ++shownFrames;
    }
    if (!clock->stopped) {
      state.SkipWithError("no finish");
      return;
    }
  }
  if (frames == 0) return;
  // What the clock reads around the hook cost by themselves, timed around nothing.
  double idleCpu = 0, idleWall = 0;
  constexpr int kIdle = 10000;
  for (int i = 0; i < kIdle; ++i) {
    double cpu = seconds(CLOCK_THREAD_CPUTIME_ID), wall = seconds(CLOCK_MONOTONIC);
    benchmark::ClobberMemory();
    idleCpu += seconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
    idleWall += seconds(CLOCK_MONOTONIC) - wall;
  }
  state.counters["clock_cpu_us"] = idleCpu * 1e6 / kIdle;
  state.counters["clock_wall_us"] = idleWall * 1e6 / kIdle;
  const double n = static_cast<double>(frames);
  state.counters["ghost_cpu_us"] = ghostCpu * 1e6 / n;
  state.counters["ghost_wall_us"] = ghostWall * 1e6 / n;
  state.counters["frame_cpu_ms"] = frameCpu * 1e3 / n;
  state.counters["frames"] = n;
  state.counters["shown_share"] = static_cast<double>(shownFrames) / n;
}
BENCHMARK(BM_GhostOverADrive)
    ->DenseRange(0, 4)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
