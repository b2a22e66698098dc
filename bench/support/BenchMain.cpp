#include <benchmark/benchmark.h>

#include "engine/core/CoreRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/ui/SceneComponentRegistration.h"
#include "engine/vehicles/VehicleRegistration.h"
#include "game/GameRegistration.h"
#include "promo/PromoRegistration.h"

int main(int argc, char** argv) {
  engine::registerCoreTypes();
  engine::registerSceneComponentTypes();
  engine::physics::registerTypes();
  engine::vehicles::registerTypes();
  promo::registerTypes();
  game::registerTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
