#include "packages/vehicles/CarRoute.h"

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
  std::vector<Vector3> points, ups;
  if (!waypoints.empty()) {
    for (const auto& w : waypoints)
      if (GameObject* o = w.get()) points.push_back(o->transform().position());
  } else if (!this->points.empty()) {
    for (Vector3 p : this->points) points.push_back(transform().transformPoint(p));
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
  return v > 0 ? v : 0;
}

SKYWAY_COMPONENT(CarRoute, engine::Component) {
  t.field("waypoints", &CarRoute::waypoints,
          "waypoint objects in driving order (empty: the children of this object, in order)");
  t.field("points", &CarRoute::points,
          "waypoint positions in the route object's own space, m, for routes that need no objects "
          "to stand on (a level's road line); used when waypoints is empty");
  t.field("normals", &CarRoute::normals,
          "the road's up at each of points, in the route object's own space (empty: a level road "
          "throughout); a loop's route needs them to tell its turn over from a bend");
  t.field("closed", &CarRoute::closed, "the last waypoint leads back to the first");
  t.field("speedLimits", &CarRoute::speedLimits,
          "speed limit of segment i (waypoint i to i + 1), km/h; 0 or missing means none");
}

}  // namespace engine::vehicles
