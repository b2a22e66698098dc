#include "packages/vehicles/TrafficSnapshot.h"

#include <cmath>

#include "engine/core/World.h"
#include "packages/vehicles/CarController.h"

namespace engine::vehicles {

long long TrafficSnapshot::cell(float v) {
  // A position too far out for the grid lands in one edge cell; the look then reads all.
  float c = std::floor(v / kCell);
  if (!(c > -1e9f)) return -1000000000LL;
  if (!(c < 1e9f)) return 1000000000LL;
  return static_cast<long long>(c);
}

const TrafficSnapshot& TrafficSnapshot::of(World& world) {
  static TrafficSnapshot snapshot;
  // Read anew on another world, another step, any move of any transform, or a car that
  // started or stopped running: otherwise every position kept is the one a read would give.
  if (snapshot.world_ != &world || snapshot.step_ != world.fixedStepCount() ||
      snapshot.moves_ != Transform::latestVersion() || snapshot.listing_ != world.listingChanges())
    snapshot.rebuild(world);
  return snapshot;
}

void TrafficSnapshot::rebuild(World& world) {
  // Only the cells in use are emptied, so the grid costs what the cars cost, however far
  // they have spread; another world starts an empty grid.
  if (world_ != &world) cells_.clear();
  for (long long k : used_) cells_[k].clear();
  used_.clear();
  world_ = &world;
  step_ = world.fixedStepCount();
  listing_ = world.listingChanges();
  cars_.clear();
  for (Component* c : world.runningListed(CarController::staticType())) {
    auto* car = static_cast<CarController*>(c);
    Vector3 at = car->transform().position();
    long long k = key(cell(at.x), cell(at.z));
    std::vector<int>& list = cells_[k];
    if (list.empty()) used_.push_back(k);
    list.push_back(static_cast<int>(cars_.size()));
    cars_.push_back({car, at});
  }
  // Reading positions computes kept world values but moves nothing.
  moves_ = Transform::latestVersion();
}

}  // namespace engine::vehicles
