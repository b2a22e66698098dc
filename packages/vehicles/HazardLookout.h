#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace engine::vehicles {

class CarRoute;
class RoutePath;

/// What a driver does about the hazards ahead: where across the road to be as it passes the
/// next one (m from the route's line, + right) and how fast it may go now to get there in
/// time, or to wait for a moving one to clear a lane.
struct HazardCall {
  bool active = false;  // a hazard is near enough to steer for
  float side = 0;
  float speedCap = INFINITY;  // m/s
};

/// A driver's view of the hazards its route names: found on the route once per route
/// revision, then each step only the next few ahead are looked at (a moving one where its
/// clip puts it while the car goes by).
class HazardLookout {
 public:
  /// Half a car's width and a little room, and its half length, m.
  static constexpr float kCarHalfWidth = 1.3f, kCarHalfLength = 2.2f;
  /// How fast a car moves across the road for a hazard, m/s.
  static constexpr float kAcrossSpeed = 3.5f;

  /// Places the route's hazards along it; again whenever the route is rebuilt.
  void plan(const RoutePath& path, const CarRoute& route);
  bool plannedFor(const CarRoute& route, unsigned revision) const {
    return route_ == &route && revision_ == revision;
  }
  /// The call for a car `along` the route at `speed` (m/s), `lateral` from its line now,
  /// braking at `decel` (m/s squared).
  HazardCall look(float along, float speed, float lateral, float decel);
  /// Forgets the lane picked for the hazard ahead (after the car was put back on the route).
  void forget() { chosen_ = 0; }

 private:
  struct Spot {
    Ref<GameObject> object;
    float along = 0;
    Vector3 point, right;
    float half = 1, room = 6, depth = 2, runUp = 40;
  };
  /// Where across the road the hazard reaches between t0 and t1 seconds from now, and
  /// whether it moves across it.
  bool reach(const Spot& h, float t0, float t1, float& lo, float& hi, bool& moving) const;
  /// The free lanes either side of a hazard `dist` ahead as a car passes it.
  struct Lanes {
    bool seen = false, moving = false;
    bool leftFits = false, rightFits = false;
    float left = 0, right = 0;  // the middle of each one's free room, m
  };
  /// Timed for a car at `speed` that goes to `goal` (m/s), braking at `decel`.
  Lanes lanes(const Spot& h, float dist, float speed, float goal, float decel) const;
  /// A lane to pass a hazard in, for a car `lateral` from the line now that cannot start
  /// across before `clearFrom` metres on; `keep` (-1, +1) allows only that lane.
  struct Choice {
    bool seen = false, moving = false;
    int pick = 0;  // -1 the left lane, +1 the right one, 0 neither is clear
    float side = 0;
    float speed = INFINITY;  // the most it may go now, m/s
    float holdFor = 0;       // how far on the move across starts, m
  };
  Choice choose(const Spot& h, float dist, float speed, float lateral, float decel, float clearFrom,
                int keep) const;

  std::vector<Spot> spots_;  // in order along the route
  const CarRoute* route_ = nullptr;
  unsigned revision_ = 0;
  const Spot* chosenFor_ = nullptr;
  int chosen_ = 0;  // -1 the left lane, +1 the right one, 0 none yet
  float side_ = 0;  // where across the road the last call put the car
};

}  // namespace engine::vehicles
