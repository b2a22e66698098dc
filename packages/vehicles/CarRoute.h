#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "packages/vehicles/RoutePath.h"

namespace engine::vehicles {

/// A route for computer drivers: waypoints in order (the `waypoints` list, or else the
/// `points` list, or else the object's children), closed into a lap or open, with an
/// optional speed limit per segment and the hazards along it that drivers keep clear of.
class CarRoute : public engine::Component {
  SKYWAY_COMPONENT_DECL(CarRoute)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in CarRoute.cpp.
  std::vector<Ref<GameObject>> waypoints;
  std::vector<Vector3> points;
  bool closed = true;
  std::vector<Vector3> normals;
  std::vector<float> speedLimits;
  std::vector<Ref<GameObject>> hazards;
  std::vector<Vector3> hazardSizes;
  std::vector<float> hazardRunUps;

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
