/*
 * Turns a route's waypoints into one world-space RoutePath and answers speed limit queries by
 * segment. The path is built on awake, or earlier if path() is asked for first, and then kept
 * until rebuild() runs again. Each rebuild raises the revision, by which holders of older plans
 * can tell that they are out of date.
 */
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
  // The source is chosen by whether a list has entries, not by whether they resolve: waypoints
  // whose objects are all gone give an empty path, with no fallback to points or children.
  if (!waypoints.empty()) {
    for (const auto& w : waypoints)
      if (GameObject* o = w.get()) points.push_back(o->transform().position());
  } else if (!this->points.empty()) {
    for (Vector3 p : this->points) points.push_back(transform().transformPoint(p));
    // Normals pair with points by index, so a list of another length is left out whole and the
    // path gets no ups.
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
  // Segments outside the list have no limit, so speedLimits may be shorter than the route; the
  // negative test must precede the cast to an unsigned index.
  if (segment < 0 || static_cast<size_t>(segment) >= speedLimits.size()) return 0;
  float v = speedLimits[static_cast<size_t>(segment)];
  // Negative and NaN entries also read as no limit.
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
  t.field("hazards", &CarRoute::hazards,
          "objects on or beside the road that a car must not touch (a moving one is timed by its "
          "Oscillator); drivers pick a lane or a moment to pass each");
  t.field("hazardSizes", &CarRoute::hazardSizes,
          "for each of hazards: half its width across the road (anything swinging on it "
          "included), half the road's width there and half its length along the road, m "
          "(missing: 1, 6 and 2)");
  t.field("hazardRunUps", &CarRoute::hazardRunUps,
          "for each of hazards: how far before it the road is already as wide as there, m; a "
          "driver moves across for it only on that stretch (missing: 40)");
}

}  // namespace engine::vehicles
