#pragma once

#include <iosfwd>
#include <string>

#include "app/LaunchOptions.h"
#include "frontend/window/FrameStats.h"

namespace app {

/// What one benchmark drive measured.
struct BenchmarkFigures {
  std::string level;
  /// "window" or "headless".
  std::string shown;
  int width = 0, height = 0;
  std::uint64_t seed = 0;
  bool finished = false;
  /// Why not, when not.
  std::string failure;
  long long frames = 0;
  /// Game time from the car's selection to the finish, s, and the fixed steps over it.
  double gameSeconds = 0;
  long long steps = 0;
  /// The whole drive: wall and the process's CPU, s.
  double wallSeconds = 0, cpuSeconds = 0;
  frontend::FrameTimeFigures frameTimes;
  /// An average frame: the game's own work, the time inside the driver's calls, and the
  /// process's CPU (every thread: ours and the driver's), ms. Headless there is no driver.
  double oursMs = 0, driverMs = 0, cpuMs = 0;
  /// The game's own work as a share of the process's CPU, 0..1; the rest is the driver's.
  double oursShare() const;
};

/// Prints the figures as a few lines of text, or as one JSON object.
void printBenchmark(const BenchmarkFigures& figures, bool json, std::ostream& out);

/// `skyway --benchmark [LEVEL]`: the level set up as `skyway-levels prove` sets it up (the
/// menu's choices, the showroom's selection, the autopilot at the wheel among the rivals,
/// seed 1 unless --seed), driven to its end one fixed step per frame as fast as the frames
/// go, in the window (vsync off) or headless; each frame timed whole, and in the window
/// split between the game's work and the OpenGL driver's. Nothing of the player's progress
/// is read or written. Returns the exit status: 0 when the drive finished, 1 when it did not,
/// 2 for a level that does not exist.
int runBenchmark(const LaunchOptions& options, std::ostream& out);

}  // namespace app
