#include "app/RealTimeLoop.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace app {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onStopSignal(int) {
  stopRequested = 1;
}

}  // namespace

void runRealTime(engine::World& world, const std::function<int()>& framesPerSecond,
                 const std::function<bool()>& stop) {
  // Stopping by signal ends the loop normally, so the world and the store close cleanly.
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
  using Clock = std::chrono::steady_clock;
  auto frameTime = [&] {
    const int fps = framesPerSecond ? std::clamp(framesPerSecond(), 1, 1000) : 60;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  };
  auto last = Clock::now();
  auto next = last + frameTime();
  while (!world.quitRequested() && !stopRequested && !(stop && stop())) {
    auto now = Clock::now();
    world.runFrame(std::chrono::duration<double>(now - last).count());
    last = now;
    std::this_thread::sleep_until(next);
    const auto frame = frameTime();
    next += frame;
    // After a stall (a debugger, a slow frame) pick up the pace from now, not in a burst.
    if (next < Clock::now()) next = Clock::now() + frame;
  }
  if (stopRequested) engine::Log::info("stopped by signal");
}

}  // namespace app
