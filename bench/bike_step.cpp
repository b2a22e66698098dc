// One frame of the motorbike playground at the physics rate: the bike's step with its wheel
// probes, springs and gearbox, the rider, and a trail of skid marks (the rear brake is held,
// so a new mark appears every step and each mark fades every frame).
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "game/vehicles/bike/BikeController.h"
#include "game/vehicles/bike/SkidMarksDestr.h"
#include "game/vehicles/bike/controlHub.h"
#include "game/vehicles/bike/keyboardControls.h"
#include "game/vehicles/bike/mobileControls.h"

namespace {

/// Steps between restarts, so the bike stays on the riding area (4 s of riding).
constexpr int kRideSteps = 200;

void BikeStepWithRiderAndSkidMarks(benchmark::State& state) {
  engine::Log::setEchoToStandardError(false);
  engine::World world;
  engine::PhysicsSystem physics{world};
  std::ifstream in(SKYWAY_ASSETS "/scenes/Bike_Playground.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  std::string why;
  if (!world.loadSceneFromJson(scene, "Bike_Playground", &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  // The bench rides through the hub; the controls would clear it every frame.
  world.forEachObject([](engine::GameObject& o) {
    if (auto* k = o.getComponent<keyboardControls>()) k->setEnabled(false);
    if (auto* m = o.getComponent<mobileControls>()) m->setEnabled(false);
    return true;
  });
  auto* hubObject = world.findObject("gameScenario", false);
  auto* bikeObject = world.findObject("rigid_bike", false);
  controlHub* hub = hubObject ? hubObject->getComponent<controlHub>() : nullptr;
  BikeController* bike = bikeObject ? bikeObject->getComponent<BikeController>() : nullptr;
  if (!hub || !bike) {
    state.SkipWithError("the playground has no bike or hub");
    return;
  }
  // Half of each run builds speed on full throttle, the other half slides on the rear brake,
  // leaving a mark per step; then the bike restarts at the start (not timed).
  auto ride = [&](int step) {
    bool sliding = step >= kRideSteps / 2;
    hub->restartBike = false;
    hub->fullRestartBike = false;
    hub->Vertical = sliding ? 0.0f : 1.0f;
    hub->rearBrakeOn = sliding;
    hub->Horizontal = 0;
  };
  for (int i = 0; i < kRideSteps; ++i) {
    ride(i);
    world.runFrame(0.02);
  }
  int steps = 0;
  long long marksSeen = 0;
  for (auto _ : state) {
    if (steps == kRideSteps) {
      state.PauseTiming();
      hub->restartBike = true;
      hub->fullRestartBike = true;
      world.runFrame(0.02);
      steps = 0;
      state.ResumeTiming();
    }
    ride(steps);
    world.runFrame(0.02);
    ++steps;
  }
  world.forEachObject([&](engine::GameObject& o) {
    if (o.activeSelf() && o.getComponent<SkidMarksDestr>()) ++marksSeen;
    return true;
  });
  state.counters["skid_marks"] = static_cast<double>(marksSeen);
  state.counters["km_h"] = bike->bikeSpeed;
}

BENCHMARK(BikeStepWithRiderAndSkidMarks)->Unit(benchmark::kMicrosecond);

}  // namespace
