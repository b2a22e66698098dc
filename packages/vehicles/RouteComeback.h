#pragma once

#include <functional>

#include "packages/vehicles/RoutePath.h"

namespace engine {
class World;
}

namespace engine::vehicles {

class CarController;
class CarRoute;

/// Falls at one spot in a row after which a car comes back past that spot instead of before
/// it: a jump it cannot make from a standing start would otherwise hold it for good.
inline constexpr int kFallsBeforeSkip = 3;
/// Falls whose furthest reach lies this close along the route count as at one spot, m.
inline constexpr float kSameSpot = 30;
/// A car put down past a spot stands at least this far beyond it, m.
inline constexpr float kPastSpot = 15;
/// A car put down past a spot stands at least this far behind the car leading, m.
inline constexpr float kBehindLeader = 15;

/// Counts a car's falls in a row at one spot, the spot being how far along the route the car
/// had come on the road when it fell.
class FallCounter {
 public:
  /// Counts a fall with this furthest reach, m along; how many falls in a row there are at
  /// that spot, this one included.
  int fellAt(float reached);
  /// Forgets the falls (the car was put down past the spot).
  void clear() { count_ = 0; }
  int count() const { return count_; }
  /// m along the route.
  float spot() const { return spot_; }

 private:
  float spot_ = 0;
  int count_ = 0;
};

/// The waypoint a fallen car comes back at: the last one at or behind `reached` (m along the
/// route, the furthest the car had come on the road), never ahead of it and never the last
/// point of an open route.
int waypointReached(const RoutePath& path, float reached);

/// The first waypoint at least kPastSpot m beyond `spot` (m along) where `holds` says a car
/// put down stays on the road, and at least kBehindLeader m behind `leader` (m along, the
/// furthest any other car has come); -1 when there is none (the leader has not got that far
/// yet, or the route ends first). On a closed route the search goes once round.
int waypointPast(const RoutePath& path, float spot, float leader,
                 const std::function<bool(int waypoint)>& holds);

/// How far along `route` the car furthest along it stands, m, `own` left out: a computer
/// driver's own count where it follows the route, else the car's nearest place on it (on a
/// closed route, in the lap nearest `near`). Infinite when no other car is running.
float leaderAlong(World& world, const CarController* own, CarRoute& route, float near);

}  // namespace engine::vehicles
