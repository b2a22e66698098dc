/*
 * Gathers waypoints from one of three sources into a world-space RoutePath and serves it along
 * with the speed limits. The path is built by awake() or by an earlier call of path(), and then
 * stays as it is until rebuild() runs again.
 */
#include "engine/vehicles/CarRoute.h"

#include "engine/core/GameObject.h"

namespace engine::vehicles {

void CarRoute::awake() {
  rebuild();
}

const RoutePath& CarRoute::path() {
  if (!built_) rebuild();
  return path_;
}

void CarRoute::rebuild() {
  // The local points hides the member of that name, hence this->points below.
  std::vector<Vector3> points, ups;
  if (!waypoints.empty()) {
    for (const auto& w : waypoints)
      if (GameObject* o = w.get()) points.push_back(o->transform().position());
  } else if (!this->points.empty()) {
    for (Vector3 p : this->points) points.push_back(transform().transformPoint(p));
    // Normals count only with one per point: 3 normals for 4 points leave ups empty.
    if (normals.size() == this->points.size())
      for (Vector3 n : normals) ups.push_back(transform().transformDirection(n));
  } else {
    for (Transform* child : transform().children()) points.push_back(child->position());
  }
  path_ = RoutePath(std::move(points), closed, std::move(ups));
  built_ = true;
  ++revision_;
}

float CarRoute::speedLimit(int segment) const {
  if (segment < 0 || static_cast<size_t>(segment) >= speedLimits.size()) return 0;
  float v = speedLimits[static_cast<size_t>(segment)];
  // A negative or NaN limit reads as none.
  return v > 0 ? v : 0;
}

SKYWAY_COMPONENT(CarRoute, engine::Component) {
  t.field("waypoints", &CarRoute::waypoints, "waypoint objects in order; empty: the children");
  t.field("points", &CarRoute::points, "waypoint positions in the route's space, m");
  t.field("normals", &CarRoute::normals, "road's up at each point, route space; empty: level");
  t.field("closed", &CarRoute::closed, "the last waypoint leads back to the first");
  t.field("speedLimits", &CarRoute::speedLimits, "speed limit per segment, km/h; 0 none");
}

}  // namespace engine::vehicles
