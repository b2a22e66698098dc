/*
 * Drives one level to its end as fast as its frames run and turns the clock readings into figures.
 * runBenchmark builds its own world, physics and, unless headless, a window, has the prove runner
 * start the level, then runs frames of a fixed game time until the watch reports an end or the
 * player quits. Each frame adds to running totals, which become per-frame averages after the loop.
 * printBenchmark then only formats the filled BenchmarkFigures.
 */
#include "app/BenchmarkRun.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/GameStartup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/services/Application.h"
#include "frontend/window/FrontEnd.h"
#include "tools/levels/ProveRunner.h"

namespace app {

using frontend::clockSeconds;

double BenchmarkFigures::oursShare() const {
  // With 3 ms of the game's work in 4 ms of CPU this gives 0.75. The cap holds the share at 1 when
  // the game's time exceeds the CPU time, and a CPU figure of zero gives 1.0 instead of a division
  // by zero.
  return cpuMs > 0 ? std::min(1.0, oursMs / cpuMs) : 1.0;
}

void printBenchmark(const BenchmarkFigures& f, bool json, std::ostream& out) {
  if (json) {
    nlohmann::ordered_json j;
    j["level"] = f.level;
    j["shown"] = f.shown;
    j["width"] = f.width;
    j["height"] = f.height;
    j["seed"] = f.seed;
    j["finished"] = f.finished;
    j["failure"] = f.failure;
    j["frames"] = f.frames;
    j["game_seconds"] = f.gameSeconds;
    j["steps"] = f.steps;
    j["wall_seconds"] = f.wallSeconds;
    j["cpu_seconds"] = f.cpuSeconds;
    j["frame_ms"] = {{"min", f.frameTimes.minMs},
                     {"median", f.frameTimes.medianMs},
                     {"p99", f.frameTimes.p99Ms},
                     {"max", f.frameTimes.maxMs}};
    j["ours_ms"] = f.oursMs;
    j["driver_ms"] = f.driverMs;
    j["cpu_ms"] = f.cpuMs;
    j["ours_share"] = f.oursShare();
    out << j.dump(2) << '\n';
    return;
  }
  // snprintf cuts a row that is too long for this buffer instead of writing past it. Text of free
  // length, such as the level and the failure, goes straight to the stream.
  char line[256];
  out << "Skyway Stunts benchmark: " << f.level << ", " << f.shown;
  if (f.shown == "window") out << ' ' << f.width << " x " << f.height;
  out << ", seed " << f.seed << '\n';
  out << (f.finished ? "finished" : "did not finish: " + f.failure) << '\n';
  std::snprintf(line, sizeof line,
                "frames %lld, game %.2f s (%lld steps), wall %.3f s, CPU %.3f s\n", f.frames,
                f.gameSeconds, f.steps, f.wallSeconds, f.cpuSeconds);
  out << line;
  std::snprintf(line, sizeof line, "frame ms: min %.3f, median %.3f, p99 %.3f, max %.3f\n",
                f.frameTimes.minMs, f.frameTimes.medianMs, f.frameTimes.p99Ms, f.frameTimes.maxMs);
  out << line;
  // Both percentages come from the one share, so they add up to 100 before rounding: 2 ms of 5 ms
  // prints 40 % and 60 %.
  std::snprintf(line, sizeof line,
                "per frame: game %.3f ms, in the driver %.3f ms, CPU %.3f ms (the game's share "
                "%.0f %%, the driver's %.0f %%)\n",
                f.oursMs, f.driverMs, f.cpuMs, f.oursShare() * 100, (1 - f.oursShare()) * 100);
  out << line;
}

int runBenchmark(const LaunchOptions& options, std::ostream& out) {
  std::vector<levels::LevelId> chosen;
  std::string why;
  // An empty `why` is taken to mean that the selection worked but did not give exactly one level.
  // The message then suggests the given name with 01 added, so Death becomes Death01.
  if (!levels::selectLevels({options.benchmarkLevel}, chosen, &why) || chosen.size() != 1) {
    std::cerr << "skyway: --benchmark "
              << (why.empty() ? "'" + options.benchmarkLevel + "' names a mode: name one level (" +
                                    options.benchmarkLevel + "01)"
                              : why)
              << '\n';
    return 2;
  }
  BenchmarkFigures figures;
  figures.level = chosen.front().name();
  figures.shown = options.headless ? "headless" : "window";
  figures.seed = options.seed.value_or(1);

  levels::ProveSettings settings;
  settings.packagedDir = options.packagedDir.empty() ? defaultPackagedDir() : options.packagedDir;
  settings.seed = figures.seed;
  levels::DriveFolder folder;
  if (folder.path().empty()) {
    std::cerr << "skyway: cannot make a data folder for the benchmark's drive\n";
    return 1;
  }
  levels::ProveRunner runner(settings, folder.path());

  engine::Application::setHeadless(options.headless);
  engine::World world;
  // Headless as the game runs headless: nothing drawn each frame, the sounds' state kept.
  if (options.headless) world.setDrawn(false);
  engine::PhysicsSystem physics(world);
  std::unique_ptr<frontend::FrontEnd> window;
  if (!options.headless) {
    frontend::FrontEndOptions look;
    look.width = options.width.value_or(look.width);
    look.height = options.height.value_or(look.height);
    look.fullscreen = options.fullscreen.value_or(false);
    look.vsync = false;  // frames as fast as they are drawn: the display's pace is not ours
    look.mute = options.mute;
    look.showFps = options.showFps;
    look.measureFrames = true;
    look.pauseWhenAway = false;
    look.packagedDir = settings.packagedDir;
    window = frontend::FrontEnd::openWindow(world, look, &why);
    if (!window) {
      std::cerr << "skyway: " << why << '\n';
      return 1;
    }
    figures.width = look.width;
    figures.height = look.height;
  }
  // The game's chatter stays out of the figures' way; its errors are told at the end.
  engine::Log::setEchoToStandardError(false);
  auto tellErrors = [] {
    for (const std::string& line : engine::Log::takeRecent())
      if (line.rfind("error: ", 0) == 0) std::cerr << line << '\n';
  };
  levels::DriveWatch watch;
  levels::ProveResult result;
  // The watch begins only on a level the runner has started. The || stops at the first step that
  // fails, so `why` holds that step's reason.
  if (!runner.start(world, chosen.front(), &why) ||
      !watch.begin(world, settings.limitSeconds, &why)) {
    tellErrors();
    std::cerr << "skyway: benchmark: " << why << '\n';
    return 1;
  }

  std::vector<double> frameMs;
  // Up to 8192 frames the list needs no reallocation inside the loop, where a headless run would
  // count that work as the frame's CPU.
  frameMs.reserve(8192);
  double ours = 0, driver = 0, cpuUsed = 0;
  const double wallStart = clockSeconds(CLOCK_MONOTONIC);
  const double cpuStart = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
  bool ended = false;
  while (!ended) {
    const double wall = clockSeconds(CLOCK_MONOTONIC);
    const double cpu = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    world.runFrame(levels::ProveRunner::frameSeconds());
    const double frameWall = clockSeconds(CLOCK_MONOTONIC) - wall;
    frameMs.push_back(frameWall * 1e3);
    if (window) {
      const frontend::FrameTimes split = window->lastFrameTimes();
      ours += split.oursMs;
      driver += split.driverMs;
      cpuUsed += split.cpuMs;
    } else {
      // Headless there is no driver to split off, so all the CPU the process used since the frame
      // began counts as the game's, and the share comes out as 1.
      const double used = (clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1e3;
      ours += used;
      cpuUsed += used;
    }
    ended = watch.ended(world, result);
    // The player's Esc pauses the drive, which hides its controls as a hazard would.
    if (ended && !result.finished && world.findObject("PausePanel", /*activeOnly=*/true))
      result.failure = "paused by the player";
    // Asked only while the drive is still going, so a close request in the very frame that ends it
    // cannot replace the drive's own result.
    if (!ended && (world.quitRequested() || (window && window->closeRequested()))) {
      result.failure = "the window was closed";
      ended = true;
    }
  }
  figures.wallSeconds = clockSeconds(CLOCK_MONOTONIC) - wallStart;
  figures.cpuSeconds = clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
  figures.finished = result.finished;
  figures.failure = result.failure;
  figures.frames = static_cast<long long>(frameMs.size());
  figures.gameSeconds = result.seconds;
  figures.steps = result.steps;
  if (figures.frames > 0) {
    figures.oursMs = ours / static_cast<double>(figures.frames);
    figures.driverMs = driver / static_cast<double>(figures.frames);
    figures.cpuMs = cpuUsed / static_cast<double>(figures.frames);
  }
  // The list is moved away here, so its size had to be read into `frames` before.
  figures.frameTimes = frontend::frameTimeFigures(std::move(frameMs));
  // Errors go to standard error, apart from the figures written to `out`, so they do not land
  // inside the JSON object.
  tellErrors();
  printBenchmark(figures, options.json, out);
  return figures.finished ? 0 : 1;
}

}  // namespace app
