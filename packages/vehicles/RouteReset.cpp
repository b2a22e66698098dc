#include "packages/vehicles/RouteReset.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/CarRoute.h"

namespace engine::vehicles {

namespace {
// A car put back before a loop gets this much road to gather speed on, m.
constexpr float kLoopRunUp = 150;
}  // namespace

bool nearLoop(const RoutePath& path, int waypoint) {
  for (int k = waypoint; k < waypoint + path.pointCount(); ++k) {
    if (path.startOf(k) - path.startOf(waypoint) > kLoopRunUp) return false;
    if (!path.closed() && k >= path.pointCount()) return false;
    if (path.normal(k).y < kLevelNormal) return true;
  }
  return false;
}

RoutePose poseAt(const RoutePath& path, int waypoint, float height) {
  // Not onto a loop or just before one: the road there holds only a fast car. Back to where
  // a run-up to it starts.
  for (int back = 0; back < path.pointCount() && nearLoop(path, waypoint); ++back)
    waypoint = path.closed() ? waypoint - 1 : std::max(waypoint - 1, 0);
  Vector3 heading = path.direction(waypoint);
  heading.y = 0;
  if (heading.sqrMagnitude() < 1e-6f) heading = Vector3::forward();
  return {waypoint, path.point(waypoint) + Vector3::up() * height,
          Quaternion::lookRotation(heading.normalized())};
}

RoutePose resetPoseOn(const RoutePath& path, const RouteSpot& at, float height) {
  int waypoint = at.t < 0.5f ? at.segment : at.segment + 1;
  if (!path.closed() && waypoint >= path.pointCount() - 1) waypoint = path.pointCount() - 2;
  return poseAt(path, waypoint, height);
}

CarRoute* routeFor(CarController& car) {
  if (CarRoute* own = car.autopilotRoute.get()) return own;
  return static_cast<CarRoute*>(
      car.gameObject().world().findComponent(CarRoute::staticType(), /*activeOnly=*/true));
}

}  // namespace engine::vehicles
