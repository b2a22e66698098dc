#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "packages/vehicles/CarInput.h"
#include "packages/vehicles/HazardLookout.h"
#include "packages/vehicles/RouteComeback.h"
#include "packages/vehicles/RoutePath.h"

namespace engine {
class Rigidbody;
}

namespace engine::vehicles {

class CarController;
class CarRoute;

/// The computer driver: drives the CarController on its object along a CarRoute. It steers
/// at a point ahead on the route, slows for the turns ahead (the speed a turn allows follows
/// from its radius and the grip), backs out when stuck, and puts the car back on the route
/// after a while off it, fallen or on its roof. It keeps clear of the hazards its route names,
/// in the lane they leave free or by waiting for a moving one. Enabled or disabled as a whole.
class CarAIDriver : public engine::Component {
  SKYWAY_COMPONENT_DECL(CarAIDriver)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in CarAIDriver.cpp.
  Ref<CarRoute> route;
  float lookAhead = 7;
  float lookAheadTime = 0.35f;
  float maxSpeed = 150;
  float cornerGrip = 6;
  float roughShare = 1;
  float brakeDecel = 6;
  float stuckTime = 1.5f;
  float reverseTime = 1.5f;
  float resetTime = 3;
  float noProgressTime = 12;
  float offRouteDistance = 14;
  float fallDistance = 6;
  float resetHeight = 1;
  float followDistance = 0;
  float passOffset = 0;
  bool autopilot = false;
  bool avoidHazards = true;

  int laps = 0;
  int segment = 0;
  float progress = 0;
  int resets = 0;
  float reached = 0;

  /// Finds the car's place on the route afresh (after it was moved by hand), without
  /// counting the move as progress.
  void relocate();
  /// Puts the car back on the route, upright, at rest: on the last waypoint at or behind the
  /// furthest it had come on the road, or, after kFallsBeforeSkip falls at one spot, on the
  /// first one past that spot behind the car leading (until the leader is that far the car
  /// stays where it fell).
  void resetToRoute();
  /// Where the car is along the route, m, counted on round a closed route's laps.
  float courseAlong() const { return course_; }

  void onEnable() override;
  void fixedUpdate() override;

 private:
  CarRoute* activeRoute();
  void track(const RoutePath& path, Vector3 pos);
  float targetSpeed(const RoutePath& path, CarRoute& r, float speed);
  void planCorners(const RoutePath& path, CarRoute& r);
  CarInput recoverOrDrive(CarInput in, float speed, float dt);
  bool isLost(const RoutePath& path, Vector3 pos) const;
  float trafficLimit(Vector3 pos, float& sideways);
  bool straightAhead(const RoutePath& path) const;
  /// The car is on a stretch of a loop (a route point at either end leans over).
  bool onLoop(const RoutePath& path) const;
  /// Where across the road the hazards ahead want the car, and how fast it may go for them.
  HazardCall lookOutForHazards(const RoutePath& path, CarRoute& r, Vector3 pos, float speed,
                               float ahead);
  RouteSpot spot_;
  HazardLookout hazards_;
  float course_ = 0;
  FallCounter falls_;
  bool waitingToSkip_ = false;
  // Each other car's place in scene order, found the first time the driver sees it, which
  // decides which car ahead the driver passes; the weak reference tells a car from a later
  // one made where a destroyed one was.
  struct TrafficPlace {
    std::vector<size_t> place;
    std::weak_ptr<Component> car;
  };
  std::unordered_map<const CarController*, TrafficPlace> trafficPlace_;
  // Kept between steps so a look at the traffic allocates nothing.
  struct NearCar {
    const std::vector<size_t>* place;
    CarController* car;
    Vector3 rel;
  };
  std::vector<NearCar> nearScratch_;
  // Squared speed (m/s) each waypoint allows, worked out once per route and grip.
  std::vector<float> cornerSq_;
  // Waypoints on a slope or where the road's pitch changes: crests, dips, kickers, lips.
  std::vector<bool> rough_;
  const CarRoute* plannedFor_ = nullptr;
  unsigned plannedRevision_ = 0;
  float plannedGrip_ = 0;
  bool located_ = false;
  float lastAlong_ = 0, bestProgress_ = 0;
  float stuckTimer_ = 0, recoverTimer_ = 0, offTimer_ = 0, sinceBest_ = 0;
};

}  // namespace engine::vehicles
