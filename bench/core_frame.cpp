// One frame of the engine core at a heavy scene's load: components ticking every frame
// and routines waiting in scaled time.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

// Ten thousand Spinners each add to their angle every frame, and the first thousand also hold a
// routine in a 1000-second wait. The benchmark builds them, runs one frame untimed, then times
// runFrame alone at a fixed 1/60 s step.
class Spinner : public engine::Component {
  SKYWAY_COMPONENT_DECL(Spinner)
 public:
  float angle = 0;
  void update() override { angle += 90.0f * engine::Time::deltaTime(); }
  engine::Routine waitLong() {
    // At 1/60 s a frame the wait lasts about 60,000 frames, and the loop then waits again, so the
    // routine never ends by itself.
    for (;;) co_await engine::waitSeconds(1000.0f);
  }
};
SKYWAY_COMPONENT(Spinner, engine::Component) {}

void FrameOfTenThousandComponents(benchmark::State& state) {
  engine::Log::setEchoToStandardError(false);
  engine::World world;
  std::vector<Spinner*> spinners;
  for (int i = 0; i < 10000; ++i) {
    auto* o = world.createObject("spinner" + std::to_string(i));
    spinners.push_back(o->addComponent<Spinner>());
  }
  for (int i = 0; i < 1000; ++i)
    spinners[static_cast<size_t>(i)]->startRoutine(spinners[static_cast<size_t>(i)]->waitLong());
  // Keeps first-frame work out of the timing.
  world.runFrame(1.0 / 60);
  for (auto _ : state) {
    world.runFrame(1.0 / 60);
    benchmark::DoNotOptimize(spinners[0]->angle);
  }
  state.counters["pending_routines"] = static_cast<double>(world.pendingRoutineCount());
}
BENCHMARK(FrameOfTenThousandComponents)->Unit(benchmark::kMicrosecond);

}  // namespace
