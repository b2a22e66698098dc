#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class World;
}

namespace engine::vehicles {

class CarController;

/// The running cars of a world where they stand now, for the drivers that look out for
/// traffic: read once for all the drivers of a physics step instead of once per driver, and
/// kept in a grid over the ground so that a driver looks only at the cars around it. A car
/// that moves, or a car that starts or stops running, makes the next look read them anew,
/// so what a driver sees is always what reading each car itself would give.
class TrafficSnapshot {
 public:
  struct Car {
    CarController* car;
    Vector3 position;
  };

  /// The world's snapshot as it stands now.
  static const TrafficSnapshot& of(World& world);

  /// The cars whose distance from `at` across the ground may be `radius` or less (and some
  /// a little farther), in no particular order.
  template <class Visit>
  void near(Vector3 at, float radius, Visit&& visit) const {
    long long x0 = cell(at.x - radius), x1 = cell(at.x + radius);
    long long z0 = cell(at.z - radius), z1 = cell(at.z + radius);
    if (x1 - x0 > kWideSearch || z1 - z0 > kWideSearch) {
      for (const Car& c : cars_) visit(c);
      return;
    }
    for (long long x = x0; x <= x1; ++x)
      for (long long z = z0; z <= z1; ++z) {
        auto it = cells_.find(key(x, z));
        if (it == cells_.end()) continue;
        for (int i : it->second) visit(cars_[static_cast<size_t>(i)]);
      }
  }

 private:
  /// Side of a grid cell, m: about a driver's look ahead, so a look covers a few cells.
  static constexpr float kCell = 32;
  /// Looks wider than this many cells read every car instead.
  static constexpr long long kWideSearch = 16;
  static long long cell(float v);
  static long long key(long long x, long long z) { return x * 2654435761LL ^ z; }
  void rebuild(World& world);

  const World* world_ = nullptr;
  long long step_ = -1;
  unsigned long long moves_ = 0;
  unsigned long long listing_ = 0;
  std::vector<Car> cars_;
  std::unordered_map<long long, std::vector<int>> cells_;
  /// The cells that hold a car.
  std::vector<long long> used_;
};

}  // namespace engine::vehicles
