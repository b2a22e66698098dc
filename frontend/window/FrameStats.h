#pragma once

#include <ctime>
#include <deque>
#include <string>
#include <vector>

namespace frontend {

/// A clock's reading in seconds: CLOCK_MONOTONIC for wall time, CLOCK_PROCESS_CPUTIME_ID for
/// the CPU of every thread of the process.
double clockSeconds(clockid_t clock);

/// One frame's times, ms.
struct FrameTimes {
  /// From the start of the frame's work to the end of its swap (the wait for the next
  /// frame left out).
  double frameMs = 0;
  /// The game's own work: the frame's time outside OpenGL calls and the swap (the step,
  /// the sound, walking the scene, batching, the UI's layout), all on this thread, which
  /// waits for nothing else meanwhile, so its wall time is its CPU time.
  double oursMs = 0;
  /// The driver's: the time inside OpenGL calls and the buffer swap.
  double driverMs = 0;
  /// The CPU the whole process used in the frame, every thread (a software rasterizer's
  /// threads, when there are some, the sound mixer's); less `oursMs`, the driver's CPU.
  double cpuMs = 0;
};

/// Reads the clocks around one frame of the window and splits it between the game and the
/// driver.
class FrameMeter {
 public:
  /// The frame starts (its events are about to be read).
  void begin();
  /// Time spent waiting in the buffer swap, s.
  void addSwap(double seconds) { swapSeconds_ += seconds; }
  /// The frame is shown; `insideGlSeconds` is the time its OpenGL calls took (0 when they
  /// were not timed). The wall time it ended at, s, is `endedAt()`.
  FrameTimes end(double insideGlSeconds);
  bool begun() const { return begun_; }
  double endedAt() const { return endedAt_; }

 private:
  double wall_ = 0, process_ = 0;
  double swapSeconds_ = 0, endedAt_ = 0;
  bool begun_ = false;
};

/// The frames of the last second, as the frame-rate overlay shows them.
class RecentFrames {
 public:
  /// A frame that ended at `atSeconds` (any steady clock).
  void add(double atSeconds, const FrameTimes& times);
  void clear() { frames_.clear(); }

  struct Summary {
    int frames = 0;
    /// Frames per second: the frames shown over the span their ends cover.
    double fps = 0;
    /// From one frame's end to the next's: what the player sees, the waits between included.
    double averageMs = 0, maxMs = 0;
    /// The game's and the driver's share of a frame, and the process's CPU, averages.
    double oursMs = 0, driverMs = 0, cpuMs = 0;
  };
  Summary summary() const;

 private:
  struct Entry {
    double at;
    FrameTimes times;
  };
  std::deque<Entry> frames_;
};

/// The overlay's lines: "60 fps", "frame 16.7 ms avg, 18.2 max", "game 0.4 ms, driver 3.1 ms",
/// "CPU 5.2 ms".
std::vector<std::string> overlayLines(const RecentFrames::Summary& summary);

/// The frame-rate overlay's switch: on from the start with --show-fps, toggled by F3. The
/// frames seen while it was off are not shown when it comes back on.
class FpsOverlay {
 public:
  explicit FpsOverlay(bool shown = false) : shown_(shown) {}
  void toggle();
  bool shown() const { return shown_; }
  /// Every frame, whether shown or not: kept only while shown.
  void add(double atSeconds, const FrameTimes& times);
  const RecentFrames& recent() const { return recent_; }

 private:
  bool shown_;
  RecentFrames recent_;
};

/// Minimum, median, 99th percentile and maximum of a whole run's frame times, ms.
struct FrameTimeFigures {
  double minMs = 0, medianMs = 0, p99Ms = 0, maxMs = 0;
};
/// The figures of `ms` (any order; empty gives zeros). The percentile is the nearest rank:
/// the smallest time that at least 99 % of the frames do not exceed.
FrameTimeFigures frameTimeFigures(std::vector<double> ms);

}  // namespace frontend
