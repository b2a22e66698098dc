#include "packages/vehicles/RouteComeback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "packages/vehicles/CarAIDriver.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/CarRoute.h"
#include "packages/vehicles/TrafficSnapshot.h"

namespace engine::vehicles {

int FallCounter::fellAt(float reached) {
  if (count_ > 0 && std::fabs(reached - spot_) <= kSameSpot) {
    ++count_;
  } else {
    spot_ = reached;
    count_ = 1;
  }
  return count_;
}

int waypointReached(const RoutePath& path, float reached) {
  if (path.empty()) return 0;
  int segment = path.segmentAt(path.wrap(reached));
  // A distance on a waypoint itself belongs to the segment it starts; one a hair short of
  // it (rounding) stays on the segment before, which is behind as asked.
  int waypoint = std::clamp(segment, 0, path.segmentCount() - 1);
  if (!path.closed()) waypoint = std::min(waypoint, std::max(path.pointCount() - 2, 0));
  return waypoint;
}

int waypointPast(const RoutePath& path, float spot, float leader,
                 const std::function<bool(int waypoint)>& holds) {
  if (path.empty()) return -1;
  float len = path.length();
  float from = spot + kPastSpot;
  float upTo = leader - kBehindLeader;
  if (upTo < from) return -1;
  // Distances here run on past the route's length on a closed route (the next lap), so the
  // first waypoint is the one after the spot's own segment, counted on from the spot's lap.
  int points = path.pointCount();
  int segments = path.segmentCount();
  float lapStart = path.closed() && len > 0 ? std::floor(spot / len) * len : 0;
  int first = path.segmentAt(path.wrap(spot)) + 1;
  int last = path.closed() ? first + segments : points - 1;
  for (int k = first; k < last; ++k) {
    int waypoint = path.closed() ? k % segments : k;
    float along = lapStart + (k >= segments && path.closed() ? len : 0) + path.startOf(waypoint);
    if (along > upTo) return -1;
    if (along >= from && holds(waypoint)) return waypoint;
  }
  return -1;
}

float leaderAlong(World& world, const CarController* own, CarRoute& route, float near) {
  const RoutePath& path = route.path();
  float len = path.length();
  float leader = -INFINITY;
  bool any = false;
  // A look as wide as the world reads every running car.
  TrafficSnapshot::of(world).near({}, INFINITY, [&](const TrafficSnapshot::Car& seen) {
    if (seen.car == own) return;
    any = true;
    float along = 0;
    auto* driver = seen.car->getComponent<CarAIDriver>();
    if (driver && driver->isActiveAndEnabled() && driver->route.get() == &route) {
      along = driver->courseAlong();
    } else {
      along = path.nearest(seen.position).along;
      if (path.closed() && len > 0) along += std::round((near - along) / len) * len;
    }
    leader = std::max(leader, along);
  });
  return any ? leader : INFINITY;
}

}  // namespace engine::vehicles
