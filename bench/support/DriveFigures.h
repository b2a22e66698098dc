#pragma once

// Whole-drive figures: game time is counted in physics steps, so seconds frozen at a time
// scale of 0 (the finish panel, a pause) never count as played; CPU and wall time are the
// process's own over the whole drives, scene build included.

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>

#include "engine/core/World.h"

namespace bench_support {

/// The process's CPU time so far, s.
inline double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Adds up drives, then reports them as the benchmark's counters.
class DriveFigures {
 public:
  /// Marks the start of the drives measured.
  void start() {
    cpu_ = processCpuSeconds();
    wall_ = std::chrono::steady_clock::now();
  }
  /// One more drive of `steps` fixed steps.
  void addDrive(long long steps) { steps_ += steps; }
  /// Sets the counters: CPU ms per game second, game seconds per CPU second and per wall
  /// second, and physics steps per CPU second.
  void report(benchmark::State& state) const {
    double cpu = processCpuSeconds() - cpu_;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count();
    double game = static_cast<double>(steps_) * engine::World::kFixedStep;
    if (game <= 0 || cpu <= 0 || wall <= 0) return;
    state.counters["game_s"] = game;
    state.counters["cpu_ms_per_game_s"] = cpu * 1000 / game;
    state.counters["game_s_per_cpu_s"] = game / cpu;
    state.counters["game_s_per_wall_s"] = game / wall;
    state.counters["steps_per_cpu_s"] = static_cast<double>(steps_) / cpu;
  }

 private:
  double cpu_ = 0;
  std::chrono::steady_clock::time_point wall_;
  long long steps_ = 0;
};

}  // namespace bench_support
