#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/vehicles/RoutePath.h"

namespace engine::vehicles {

/// A route for computer drivers: waypoints in order (the `waypoints` list, or else the
/// `points` list, or else the object's children), closed into a lap or open, with an
/// optional speed limit per segment.
class CarRoute : public engine::Component {
  SKYWAY_COMPONENT_DECL(CarRoute)

 public:
  /// Waypoint objects in driving order (empty: the children of this object, in order).
  std::vector<Ref<GameObject>> waypoints;
  /// Waypoint positions in the route object's own space, m, for routes that need no objects
  /// to stand on (a level's road line); used when `waypoints` is empty.
  std::vector<Vector3> points;
  /// The last waypoint leads back to the first.
  bool closed = true;
  /// The road's up at each of `points`, in the route object's own space (empty: a level
  /// road throughout); a loop's route needs them to tell its turn over from a bend.
  std::vector<Vector3> normals;
  /// Speed limit of segment i (waypoint i to i + 1), km/h; 0 or missing means none.
  std::vector<float> speedLimits;

  /// The route as it stands (built on first use; rebuild() after moving waypoints).
  const RoutePath& path();
  void rebuild();
  /// Counts rebuilds, so drivers know when what they planned from the route is stale.
  unsigned revision() const { return revision_; }
  /// Speed limit of a segment, km/h, or 0 for none.
  float speedLimit(int segment) const;

  void awake() override;

 private:
  RoutePath path_;
  bool built_ = false;
  unsigned revision_ = 0;
};

}  // namespace engine::vehicles
