/*
 * Measures frames and turns the measurements into readable figures. FrameMeter times one frame
 * between begin and end, FpsOverlay passes the result to RecentFrames while it is shown, and
 * overlayLines formats the summary of the last second. frameTimeFigures works separately, on a
 * plain list of frame times.
 */
#include "frontend/window/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace frontend {
namespace {

// The overlay shows the last second.
constexpr double kSpanSeconds = 1.0;

// Patterns with one number simply ignore the second argument; text beyond 95 characters is cut.
std::string format(const char* pattern, double a, double b) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

}  // namespace

double clockSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Must run before end, which subtracts these start values.
void FrameMeter::begin() {
  wall_ = clockSeconds(CLOCK_MONOTONIC);
  process_ = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
  swapSeconds_ = 0;
  begun_ = true;
}

FrameTimes FrameMeter::end(double insideGlSeconds) {
  const double wall = clockSeconds(CLOCK_MONOTONIC);
  const double process = clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - process_;
  // For a 16 ms frame with 3 ms in GL calls and 9 ms in the swap, the driver gets 12 ms and the
  // game 4.
  const double inside = insideGlSeconds + swapSeconds_;
  FrameTimes t;
  t.frameMs = (wall - wall_) * 1e3;
  // Inside a call the driver may wait for threads of its own; outside them this thread
  // does only the game's work, so wall time splits the two where this thread's CPU clock
  // cannot.
  t.oursMs = std::max(0.0, wall - wall_ - inside) * 1e3;
  t.driverMs = inside * 1e3;
  // Sums the CPU time of all threads, so it can exceed the frame's wall time.
  t.cpuMs = process * 1e3;
  endedAt_ = wall;
  return t;
}

void RecentFrames::add(double atSeconds, const FrameTimes& times) {
  // Times must not go backwards, since old entries are dropped only from the front.
  frames_.push_back({atSeconds, times});
  while (!frames_.empty() && frames_.front().at <= atSeconds - kSpanSeconds) frames_.pop_front();
}

RecentFrames::Summary RecentFrames::summary() const {
  Summary s;
  s.frames = static_cast<int>(frames_.size());
  if (frames_.empty()) return s;
  for (const Entry& e : frames_) {
    s.oursMs += e.times.oursMs;
    s.driverMs += e.times.driverMs;
    s.cpuMs += e.times.cpuMs;
  }
  s.oursMs /= s.frames;
  s.driverMs /= s.frames;
  s.cpuMs /= s.frames;
  if (frames_.size() < 2) return s;
  // Frame times here are gaps between end times, one fewer than the frames: ends at 0, 10 and 30
  // ms give a maximum of 20, an average of 15 and about 67 fps.
  for (std::size_t i = 1; i < frames_.size(); ++i)
    s.maxMs = std::max(s.maxMs, (frames_[i].at - frames_[i - 1].at) * 1e3);
  const double span = frames_.back().at - frames_.front().at;
  const double intervals = static_cast<double>(frames_.size() - 1);
  s.averageMs = span * 1e3 / intervals;
  s.fps = span > 0 ? intervals / span : 0;
  return s;
}

std::vector<std::string> overlayLines(const RecentFrames::Summary& s) {
  if (s.frames < 2) return {"-- fps"};
  return {format("%.0f fps", s.fps, 0), format("frame %.1f ms avg, %.1f max", s.averageMs, s.maxMs),
          format("game %.2f ms, driver %.2f ms", s.oursMs, s.driverMs),
          format("CPU %.1f ms, all threads", s.cpuMs, 0)};
}

void FpsOverlay::toggle() {
  shown_ = !shown_;
  // Clearing keeps the hidden period from counting as one very long frame.
  recent_.clear();
}

void FpsOverlay::add(double atSeconds, const FrameTimes& times) {
  if (shown_) recent_.add(atSeconds, times);
}

FrameTimeFigures frameTimeFigures(std::vector<double> ms) {
  FrameTimeFigures f;
  if (ms.empty()) return f;
  std::sort(ms.begin(), ms.end());
  const std::size_t n = ms.size();
  f.minMs = ms.front();
  f.maxMs = ms.back();
  f.medianMs = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
  // Nearest rank, counted from 1: 100 values give the 99th, while 10 values give the 10th, the
  // maximum.
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
  f.p99Ms = ms[std::max<std::size_t>(rank, 1) - 1];
  return f;
}

}  // namespace frontend
