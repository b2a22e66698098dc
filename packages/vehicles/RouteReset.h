#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "packages/vehicles/RoutePath.h"

namespace engine::vehicles {

class CarController;
class CarRoute;

/// A route point whose road normal leans less than this (its y) is on a loop: a car put down
/// at rest there does not hold.
inline constexpr float kLevelNormal = 0.95f;

/// Where a car put back on its route stands: on a waypoint, raised a little, level and
/// facing along the route.
struct RoutePose {
  /// The waypoint it stands on.
  int waypoint = 0;
  /// World position, m.
  Vector3 position;
  /// World rotation: upright, heading along the segment that leaves the waypoint.
  Quaternion rotation;
};

/// Waypoint `waypoint` is on a loop or within its run-up (the road there holds only a fast
/// car, so one put down at rest falls off).
bool nearLoop(const RoutePath& path, int waypoint);

/// The pose on `waypoint`, `height` m above the road; a waypoint near a loop gives way to the
/// last one behind it clear of the loop's run-up.
RoutePose poseAt(const RoutePath& path, int waypoint, float height);

/// The pose for a car last seen at `at` on the route: the nearer end of that segment,
/// never the last point of an open route, and never on a loop or within its run-up (the
/// road there holds only a fast car), `height` m above the road. The computer drivers'
/// reset and the player's reset key both stand a car here.
RoutePose resetPoseOn(const RoutePath& path, const RouteSpot& at, float height);

/// The route a car follows: its own autopilot route, else the scene's first active route
/// (the level's road); none when the scene has no route.
CarRoute* routeFor(CarController& car);

}  // namespace engine::vehicles
