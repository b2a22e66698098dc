// Frames of the gameplay scene at 1280 x 720 as the window draws them: every level object
// loaded, one level switched on, the player's car driving on the autopilot among the rivals,
// the world stepped one frame (1/60 s) before each picture, so every frame sees the cars
// somewhere new. One iteration is one whole frame: the world's step, the 3D view and the UI
// drawn by the front end, and the finish that waits for the picture to be done.
//
// The frame's time is split between our code and the OpenGL driver's. Every entry point of
// both GL loaders (libepoxy's for our renderers, ImGui's for its back end) is wrapped to read
// the clock around the real call, so:
//   ours       CPU of the drawing thread while it draws, less the time it spent inside GL:
//              walking the scene, culling, grouping, merging meshes, instance data, the
//              UI's layout through ImGui (the figure to keep under 2 ms);
//   driver     the time inside GL calls, the finish, and the CPU of any thread of the
//              driver's own (the rasterizer on Mesa's llvmpipe);
//   step       the world's step (physics, the cars' controllers, the game's components);
// each as *_cpu_ms and *_wall_ms a frame.
// The calls are timed with the monotonic clock (a thread CPU clock costs a system call, more
// than most calls). Time inside a call is the driver's CPU only while no other thread takes
// the core meanwhile, so llvmpipe rasterizes on the calling thread (LP_NUM_THREADS=0): then
// the drawing thread's CPU and wall clocks agree, which the two `ours` counters show. With a
// driver that runs threads of its own on the same core, ours_cpu_ms would be a lower bound
// and ours_wall_ms an upper one. The wrapper's own clock reads (two per call, some 40 ns)
// land on either side. Run it pinned to one free core (`taskset -c N`).
//
// Set SKYWAY_DRAW_PICTURE=FILE.png to keep the last frame as a picture, SKYWAY_DRAW_QUALITY=0..2
// to draw at another quality.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/scene/ui/PointerDispatch.h"
#include "engine/services/Store.h"
#include "frontend/FrontEndSettings.h"
#include "frontend/draw/DrawList.h"
#include "frontend/window/FrontEnd.h"
#include "frontend/window/GlCallTimer.h"
#include "tools/levels/ProveRunner.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kStep = 1.0 / 60;

/// The first level of a mode started as the level tool's `prove` starts it: the menu's
/// choices, the showroom's selection, the autopilot at the wheel among the rivals. Kept for
/// the benchmark's length: the runner owns the parsed scene and the drive's data folder.
struct DriveStart {
  levels::DriveFolder folder;
  levels::ProveRunner runner{settings(), folder.path()};

  static levels::ProveSettings settings() {
    levels::ProveSettings s;
    s.packagedDir = SKYWAY_ASSETS;
    return s;
  }
  bool start(engine::World& world, int mode, std::string* why) {
    engine::Log::setEchoToStandardError(false);
    return runner.start(world, {mode, 0}, why);
  }
  /// One whole drive of the level first, so the drive started next races its ghost.
  bool keepGhost(int mode) {
    engine::Log::setEchoToStandardError(false);
    return runner.drive({mode, 0}).finished;
  }
};

double seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The three clocks read at once.
struct Instant {
  double wall, thread, process;
  static Instant now() {
    return {seconds(CLOCK_MONOTONIC), seconds(CLOCK_THREAD_CPUTIME_ID),
            seconds(CLOCK_PROCESS_CPUTIME_ID)};
  }
};

/// Sums of one share of the frames, seconds.
struct Share {
  double cpu = 0, wall = 0;
};

}  // namespace

// Arguments: mode (a level of each), seconds driven before the first timed frame. 600
// frames: 10 s of driving, all of it before the finish (game_s says how much was driven).
// With `ghost`, an earlier drive of the level races this one as its see-through ghost.
static void drawFrames(benchmark::State& state, bool ghost) {
  setenv("LP_NUM_THREADS", "0", 1);
  engine::World world;
  engine::PhysicsSystem physics(world);
  engine::PointerDispatch pointer(world);
  DriveStart drive;
  std::string why;
  if (ghost && !drive.keepGhost(static_cast<int>(state.range(0)))) {
    state.SkipWithError("the drive before did not finish: no ghost");
    return;
  }
  if (!drive.start(world, static_cast<int>(state.range(0)), &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  if (const char* quality = std::getenv("SKYWAY_DRAW_QUALITY"))
    engine::Store::setInt(frontend::settings::kQuality, std::atoi(quality));
  frontend::FrontEndOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.mute = true;
  options.packagedDir = SKYWAY_ASSETS;
  auto front = frontend::FrontEnd::openOffscreen(world, options, &why);
  if (!front) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (int i = 0; i < state.range(1) * 60; ++i) world.runFrame(kStep);
  front->drawFrame();  // the first frame builds the meshes, the road and the font
  glFinish();

  const double startTime = world.scaledTime();
  Share step, ours, driver;
  long long glCalls = 0;
  frontend::startTimingGlCalls();
  for (auto _ : state) {
    const Instant begin = Instant::now();
    world.runFrame(kStep);
    const Instant stepped = Instant::now();
    frontend::resetGlCallTotals();
    front->drawFrame();
    const frontend::GlCallTotals inside = frontend::glCallTotals();
    const Instant drawn = Instant::now();
    glFinish();
    const Instant done = Instant::now();

    step.cpu += stepped.process - begin.process;
    step.wall += stepped.wall - begin.wall;
    const double drawThread = drawn.thread - stepped.thread;
    ours.cpu += drawThread - inside.seconds;
    ours.wall += drawn.wall - stepped.wall - inside.seconds;
    // The driver's: inside the calls, the finish, and whatever its own threads ran.
    driver.cpu += inside.seconds + (done.process - stepped.process - drawThread);
    driver.wall += inside.seconds + (done.wall - drawn.wall);
    glCalls += inside.calls;
  }
  frontend::stopTimingGlCalls();

  auto perFrame = [&](double total) {
    return benchmark::Counter(total * 1e3, benchmark::Counter::kAvgIterations);
  };
  state.counters["ours_cpu_ms"] = perFrame(ours.cpu);
  state.counters["ours_wall_ms"] = perFrame(ours.wall);
  state.counters["driver_cpu_ms"] = perFrame(driver.cpu);
  state.counters["driver_wall_ms"] = perFrame(driver.wall);
  state.counters["step_cpu_ms"] = perFrame(step.cpu);
  state.counters["step_wall_ms"] = perFrame(step.wall);
  state.counters["gl_calls"] =
      benchmark::Counter(static_cast<double>(glCalls), benchmark::Counter::kAvgIterations);
  // Game seconds the timed frames drove: 1/60 each unless the game paused or froze.
  state.counters["game_s"] = world.scaledTime() - startTime;
  if (const char* file = std::getenv("SKYWAY_DRAW_PICTURE")) {
    std::string name = file;
    name.insert(name.size() > 4 ? name.size() - 4 : name.size(),
                "-" + std::to_string(state.range(0)));
    if (!front->screenshot(name, &why)) state.SkipWithError(why.c_str());
  }
}

static void BM_GamePlayFrame(benchmark::State& state) {
  drawFrames(state, false);
}
BENCHMARK(BM_GamePlayFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {4}})
    ->Iterations(600)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same frames with the ghost of the best run beside the car (the difference of `ours` is
// the ghost's drawing; its step is in bench/ghost.cpp).
static void BM_GamePlayFrameWithGhost(benchmark::State& state) {
  drawFrames(state, true);
}
BENCHMARK(BM_GamePlayFrameWithGhost)
    ->ArgsProduct({{0, 3}, {4}})
    ->Iterations(600)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The walk alone: finding what to draw among all the loaded objects.
static void BM_CollectGamePlayScene(benchmark::State& state) {
  engine::World world;
  engine::PhysicsSystem physics(world);
  DriveStart drive;
  std::string why;
  if (!drive.start(world, 0, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (int i = 0; i < 240; ++i) world.runFrame(kStep);
  frontend::DrawList list;
  for (auto _ : state) {
    list.collect(world);
    benchmark::DoNotOptimize(list.meshes.data());
  }
  state.counters["meshes"] = static_cast<double>(list.meshes.size());
}
BENCHMARK(BM_CollectGamePlayScene)->Unit(benchmark::kMicrosecond);
