#include "packages/vehicles/CarAIDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/CarRoute.h"
#include "packages/vehicles/RouteReset.h"
#include "packages/vehicles/TrafficSnapshot.h"

namespace engine::vehicles {

namespace {
using mathf::kKmhPerMs;
// Segments searched either side of the last one while tracking the car.
constexpr int kTrackWindow = 3;
// Gas and brake per m/s of speed error.
constexpr float kGasGain = 0.4f, kBrakeGain = 0.25f;
// Going this much too fast before braking, m/s.
constexpr float kBrakeSlack = 1.5f;

// A car ahead counts as in the lane within this distance of the line straight ahead, m.
constexpr float kLaneHalfWidth = 2.2f;
// Cars beside within this distance are passed with the pass offset, m.
constexpr float kBesideHalfWidth = 5.0f;
// Half a car's width and a little room, m.
constexpr float kCarHalfWidth = 1.3f;
// Passing needs this much straight and level route ahead, m, its points this close to one
// line (cosine of the angle).
constexpr float kPassStretch = 60.0f, kPassStraightness = 0.9990f;
// Gap kept to the car ahead, m; within a metre or two of it the speed allowed fades out.
constexpr float kFollowGap = 7.0f, kCloseRate = 0.6f;

// Share of its planned braking the driver reckons on when timing a hazard: it brakes in
// proportion to the speed it is over, so it takes longer to shed speed than planned.
constexpr float kHazardBrakeShare = 1.5f;

// How far ahead the driver judges where it is heading across the road, s.
constexpr float kAcrossLead = 0.0f;
// Reach a step may add beyond the distance the car moved, m: tracking jitters that much.
constexpr float kReachSlack = 0.5f;
// A waypoint whose road climbs or falls more steeply than this, or changes its pitch by
// more than this, is rough road (sine of the slope, radians).
constexpr float kRoughSlope = 0.035f, kRoughKink = 0.0175f;

// Share of its steering the driver uses round a loop.
constexpr float kLoopSteer = 0.5f;

bool finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void CarAIDriver::onEnable() {
  located_ = false;
  trafficPlace_.clear();
  stuckTimer_ = recoverTimer_ = offTimer_ = sinceBest_ = 0;
}

void CarAIDriver::relocate() {
  located_ = false;
}

CarRoute* CarAIDriver::activeRoute() {
  if (CarRoute* r = route.get()) return r;
  auto* found = static_cast<CarRoute*>(
      gameObject().world().findComponent(CarRoute::staticType(), /*activeOnly=*/true));
  if (found) route = Ref<CarRoute>::fromRaw(found);
  return found;
}

void CarAIDriver::track(const RoutePath& path, Vector3 pos) {
  if (!located_) {
    spot_ = path.nearest(pos);
    lastAlong_ = spot_.along;
    bestProgress_ = progress;
    // Put here by hand (a start, a teleport): this is as far as the car has come.
    course_ = reached = spot_.along;
    falls_.clear();
    waitingToSkip_ = false;
    located_ = true;
  } else {
    spot_ = path.nearestAround(pos, spot_.segment, kTrackWindow);
    // Jumped far (a reset, a teleport, a shortcut through the air): look along the whole route.
    if (spot_.distance > offRouteDistance) {
      RouteSpot anywhere = path.nearest(pos);
      if (anywhere.distance < spot_.distance * 0.5f) spot_ = anywhere;
    }
  }
  float step = spot_.along - lastAlong_;
  float len = path.length();
  if (path.closed() && len > 0) {
    if (step > len * 0.5f) step -= len;
    if (step < -len * 0.5f) step += len;
  }
  lastAlong_ = spot_.along;
  if (std::isfinite(step)) {
    progress += step;
    course_ += step;
  }
  segment = spot_.segment;
  laps =
      path.closed() && len > 0 ? std::max(0, mathf::truncateToInt(std::floor(progress / len))) : 0;
}

void CarAIDriver::planCorners(const RoutePath& path, CarRoute& r) {
  int n = path.pointCount();
  int segments = path.segmentCount();
  cornerSq_.assign(static_cast<size_t>(n), INFINITY);
  rough_.assign(static_cast<size_t>(n), false);
  for (int i = 0; i < n; ++i) {
    if (path.closed() || (i > 0 && i < n - 1)) {
      float in = path.direction(i - 1).y, out = path.direction(i).y;
      rough_[static_cast<size_t>(i)] =
          std::fabs(out) > kRoughSlope ||
          std::fabs(std::asin(std::clamp(out, -1.0f, 1.0f)) -
                    std::asin(std::clamp(in, -1.0f, 1.0f))) > kRoughKink;
    }
    if (!path.closed() && i == n - 1) {
      cornerSq_[static_cast<size_t>(i)] = 0;  // the end of an open route: stop there
      continue;
    }
    if (!path.closed() && i == 0) continue;
    int in = (i - 1 + segments) % segments, out = i % segments;
    float lenIn = path.startOf(in + 1) - path.startOf(in);
    float lenOut = path.startOf(out + 1) - path.startOf(out);
    // A polyline turning by `turn` over about one segment follows a circle of this radius.
    float radius = 0.5f * (lenIn + lenOut) / std::max(path.cornerTurnAt(i), 1e-3f);
    float corner = std::max(cornerGrip, 0.1f) * radius;
    if (float limit = r.speedLimit(out); limit > 0)
      corner = std::min(corner, (limit / kKmhPerMs) * (limit / kKmhPerMs));
    cornerSq_[static_cast<size_t>(i)] = corner;
  }
  plannedFor_ = &r;
  plannedRevision_ = r.revision();
  plannedGrip_ = cornerGrip;
}

float CarAIDriver::targetSpeed(const RoutePath& path, CarRoute& r, float speed) {
  if (plannedFor_ != &r || plannedRevision_ != r.revision() || plannedGrip_ != cornerGrip ||
      cornerSq_.size() != static_cast<size_t>(path.pointCount()))
    planCorners(path, r);
  float target = maxSpeed / kKmhPerMs;
  if (float own = r.speedLimit(spot_.segment); own > 0) target = std::min(target, own / kKmhPerMs);
  float targetSq = target * target;
  float v = std::max(speed, 0.0f);
  float decel = std::max(brakeDecel, 0.1f);
  float horizon = v * v / (2 * decel) + lookAhead + 20;
  int n = path.segmentCount();
  int points = path.pointCount();
  float dist = path.startOf(spot_.segment + 1) - spot_.along;
  // Each waypoint ahead within braking reach caps the speed now: v^2 <= corner^2 + 2 a d.
  for (int k = 1; k <= n && dist <= horizon; ++k) {
    int i = spot_.segment + k;
    if (!path.closed() && i >= points) break;
    int waypoint = i % points;
    targetSq = std::min(
        targetSq, cornerSq_[static_cast<size_t>(waypoint)] + 2 * decel * std::max(dist, 0.0f));
    int next = waypoint % n;
    dist += path.startOf(next + 1) - path.startOf(next);
  }
  if (roughShare < 1) {
    // A car faster than the road was laid out for keeps its own speed for flat road: over
    // crests, dips and kickers ahead it comes down to the share of it the road allows.
    float rough = std::max(roughShare, 0.0f) * maxSpeed / kKmhPerMs;
    float roughSq = rough * rough;
    dist = path.startOf(spot_.segment + 1) - spot_.along;
    if (rough_[static_cast<size_t>(spot_.segment % points)]) targetSq = std::min(targetSq, roughSq);
    for (int k = 1; k <= n && dist <= horizon; ++k) {
      int i = spot_.segment + k;
      if (!path.closed() && i >= points) break;
      int waypoint = i % points;
      if (rough_[static_cast<size_t>(waypoint)])
        targetSq = std::min(targetSq, roughSq + 2 * decel * std::max(dist, 0.0f));
      int next = waypoint % n;
      dist += path.startOf(next + 1) - path.startOf(next);
    }
  }
  float out = std::sqrt(targetSq);
  return std::isfinite(out) ? out : 0;
}

bool CarAIDriver::isLost(const RoutePath& path, Vector3 pos) const {
  bool openRoute = !path.closed();
  // A car waiting behind the start of an open route (a starting grid) is on its way to it,
  // however far back it stands.
  bool beforeStart =
      openRoute && spot_.segment == 0 && spot_.t <= 0 && spot_.point.y - pos.y < fallDistance;
  bool off = !beforeStart && spot_.distance > offRouteDistance;
  bool fallen = pos.y < spot_.point.y - fallDistance;
  // Upside down with wheels on a loop's road is the way over its top, not a car on its roof.
  auto* car = getComponent<CarController>();
  bool grounded = car && (car->groundedFrontLeft || car->groundedFrontRight ||
                          car->groundedRearLeft || car->groundedRearRight);
  bool looping = grounded && onLoop(path);
  bool onRoof = transform().up().y < 0.3f && !looping;
  return off || fallen || onRoof;
}

bool CarAIDriver::onLoop(const RoutePath& path) const {
  return path.normal(spot_.segment).y < kLevelNormal ||
         path.normal(spot_.segment + 1).y < kLevelNormal;
}

bool CarAIDriver::straightAhead(const RoutePath& path) const {
  // Passing only where the route runs straight and level for a while: pulled out beside the
  // line in a turn, on a crest or over a jump a car leaves the road.
  Vector3 here = path.pointAt(spot_.along);
  Vector3 step = path.pointAt(spot_.along + kPassStretch / 4) - here;
  if (step.sqrMagnitude() < 1e-6f) return false;
  Vector3 heading = step.normalized();
  for (int i = 2; i <= 4; ++i) {
    Vector3 next = path.pointAt(spot_.along + kPassStretch * i / 4) - here;
    if (next.sqrMagnitude() < 1e-6f) return false;
    if (Vector3::dot(next.normalized(), heading) < kPassStraightness) return false;
  }
  return true;
}

float CarAIDriver::trafficLimit(Vector3 pos, float& sideways) {
  sideways = 0;
  if (followDistance <= 0) return INFINITY;
  float limit = INFINITY;
  auto* own = getComponent<CarController>();
  World& world = gameObject().world();
  // Measured in the plane, along and across the car's heading: a car pitching as it brakes
  // or climbs still sees the one ahead on the same road.
  Vector3 forward = transform().forward();
  forward.y = 0;
  if (forward.sqrMagnitude() < 1e-6f) return limit;
  forward = forward.normalized();
  Vector3 right = Vector3::cross(Vector3::up(), forward);
  // The cars around, from the step's snapshot of the running ones; those that count are
  // then taken in the scene's order, as a pass over every car would take them.
  std::vector<NearCar>& near = nearScratch_;
  near.clear();
  float reach =
      std::sqrt(std::max(followDistance, kFollowGap) * std::max(followDistance, kFollowGap) +
                kBesideHalfWidth * kBesideHalfWidth) +
      1;
  TrafficSnapshot::of(world).near(pos, reach, [&](const TrafficSnapshot::Car& seen) {
    if (seen.car == own) return;
    Vector3 d = seen.position - pos;
    Vector3 rel{Vector3::dot(d, right), d.y, Vector3::dot(d, forward)};
    if (rel.z > followDistance || rel.z < -kFollowGap || std::fabs(rel.y) > 4 ||
        std::fabs(rel.x) > kBesideHalfWidth)
      return;
    TrafficPlace& place = trafficPlace_[seen.car];
    if (place.car.expired())
      place = {world.placeInScene(seen.car->gameObject()), seen.car->weak_from_this()};
    if (place.place.empty()) return;
    near.push_back({&place.place, seen.car, rel});
  });
  std::sort(near.begin(), near.end(),
            [](const NearCar& a, const NearCar& b) { return *a.place < *b.place; });
  for (size_t i = 0; i < near.size(); ++i) {
    if (i > 0 && near[i].car == near[i - 1].car) continue;
    const Vector3& rel = near[i].rel;
    // Pull out to the other side of a car ahead or beside, to pass it.
    if (passOffset > 0) sideways = rel.x > 0 ? -passOffset : passOffset;
    if (rel.z <= 0 || std::fabs(rel.x) > kLaneHalfWidth) continue;
    float ahead = std::max(near[i].car->forwardSpeed(), 0.0f);
    // No faster than lets it brake down to the other car's speed before the gap closes, on
    // half the braking it plans corners with: running into a car costs more than a corner.
    float room = std::max(0.0f, rel.z - kFollowGap);
    float decel = std::max(brakeDecel, 0.1f) * 0.5f;
    limit = std::min(
        limit, std::sqrt(ahead * ahead + 2 * decel * room) * std::min(1.0f, room * kCloseRate));
  }
  return limit;
}

CarInput CarAIDriver::recoverOrDrive(CarInput in, float speed, float dt) {
  if (recoverTimer_ > 0) {
    // Back out with the wheels turned the other way, which swings the nose toward the route.
    recoverTimer_ -= dt;
    return {0, 1, -in.steer, 0};
  }
  if (in.throttle > 0.3f && std::fabs(speed) < 1.0f)
    stuckTimer_ += dt;
  else
    stuckTimer_ = 0;
  if (stuckTimer_ > stuckTime) {
    stuckTimer_ = 0;
    recoverTimer_ = reverseTime;
  }
  return in;
}

void CarAIDriver::fixedUpdate() {
  auto* car = getComponent<CarController>();
  auto* body = getComponent<Rigidbody>();
  CarRoute* r = activeRoute();
  if (!car || !body || !r) return;
  const RoutePath& path = r->path();
  if (path.empty()) return;
  float dt = Time::deltaTime();

  Vector3 pos = transform().position();
  if (!finite(pos) || !finite(body->velocity())) {
    resetToRoute();
    return;
  }
  track(path, pos);

  if (progress > bestProgress_ + 1) {
    bestProgress_ = progress;
    sinceBest_ = 0;
  } else {
    sinceBest_ += dt;
  }
  bool lost = isLost(path, pos);
  if (!lost) {
    // Only what the car drives counts as reached: a fall onto road far along the route (one
    // passing below) moves the tracking there in one step, not the reach.
    float driven = body->velocity().magnitude() * dt + kReachSlack;
    reached = std::max(reached, std::min(course_, reached + driven));
  }
  offTimer_ = lost ? offTimer_ + dt : 0;
  if (offTimer_ > resetTime || sinceBest_ > noProgressTime) {
    resetToRoute();
    return;
  }
  // A replay hands the car its recorded inputs step by step: of the driver only the putting
  // back on the route above counts, and the steering worked out below would be thrown away.
  if (car->stepFeed) return;

  float speed = car->forwardSpeed();
  float ahead = lookAhead + lookAheadTime * std::max(speed, 0.0f);
  float sideways = 0;
  float traffic = trafficLimit(pos, sideways);
  Vector3 aim = path.pointAt(spot_.along + ahead);
  HazardCall hazard = lookOutForHazards(path, *r, pos, speed, ahead);
  if (sideways != 0 && !straightAhead(path)) sideways = 0;
  if (hazard.active) {
    // The hazard's free lane comes first: its side of the road is known to be there.
    Vector3 along = path.pointAt(spot_.along + ahead + 1) - aim;
    Vector3 right = Vector3::cross(Vector3::up(), along);
    right.y = 0;
    if (right.sqrMagnitude() > 1e-6f) aim = aim + right.normalized() * hazard.side;
  } else if (sideways != 0) {
    Vector3 along = path.pointAt(spot_.along + ahead + 1) - aim;
    Vector3 right = Vector3::cross(Vector3::up(), along);
    right.y = 0;
    if (right.sqrMagnitude() > 1e-6f) {
      right = right.normalized();
      // Only where there is road beside the line, out to the far side of the car (a beam
      // or a gap has none). One probe without road settles it.
      bool roadBeside = true;
      for (float at : {0.0f, ahead * 0.5f, ahead}) {
        Vector3 probe = path.pointAt(spot_.along + at) +
                        right * (sideways + (sideways > 0 ? kCarHalfWidth : -kCarHalfWidth));
        if (!Physics::raycastMeetsAnything(probe + Vector3::up() * 2, Vector3::down(), 5)) {
          roadBeside = false;
          break;
        }
      }
      if (roadBeside) aim = aim + right * sideways;
    }
  }
  Vector3 local = transform().inverseTransformDirection(aim - pos);
  float angle = std::atan2(local.x, local.z) * mathf::kRadToDeg;
  float limit = std::max(car->steerLimit(), 1.0f);

  CarInput in;
  in.steer = angle / limit;
  float target = std::min({targetSpeed(path, *r, speed), traffic, hazard.speedCap});
  float error = target - speed;
  in.throttle = error * kGasGain;
  // Short of a stop (a car standing ahead, the route's end) even a slow roll is braked.
  bool stopping = target < 1.0f && error < -0.3f;
  in.brake = error < -kBrakeSlack || stopping ? std::max(-error * kBrakeGain, 0.3f) : 0;
  if (target < 0.5f && speed < 1.0f) {
    // The end of an open route: stand on the handbrake, not on the brake (that reverses).
    in = {0, 0, in.steer, 1};
  }
  if (onLoop(path)) {
    // Round a loop only speed holds the car on the road: full gas, whatever comes after.
    in.throttle = 1;
    in.brake = 0;
    // The road presses the tyres with several times the car's weight there, so the wheel
    // does that much more: a lighter hand keeps the car from weaving.
    in.steer *= kLoopSteer;
  }
  car->drive(recoverOrDrive(in.clamped(), speed, dt));
}

HazardCall CarAIDriver::lookOutForHazards(const RoutePath& path, CarRoute& r, Vector3 pos,
                                          float speed, float ahead) {
  if (!avoidHazards || r.hazards.empty()) return {};
  if (!hazards_.plannedFor(r, r.revision())) hazards_.plan(path, r);
  Vector3 here = path.pointAt(spot_.along);
  Vector3 right = Vector3::cross(Vector3::up(), path.pointAt(spot_.along + 1) - here);
  right.y = 0;
  if (right.sqrMagnitude() < 1e-8f) return {};
  right = right.normalized();
  float lateral = Vector3::dot(pos - here, right);
  HazardCall call = hazards_.look(spot_.along, speed, lateral, brakeDecel * kHazardBrakeShare);
  if (!call.active) return call;
  // Where to aim beside the line: toward the lane picked at no more than the speed across
  // the lookout allows for, and judged from where the car is heading, so it comes into the
  // lane without swinging past it.
  float across = 0;
  if (auto* body = getComponent<Rigidbody>()) across = Vector3::dot(body->velocity(), right);
  float most = HazardLookout::kAcrossSpeed * ahead / std::max(speed, 4.0f);
  float heading = lateral + across * kAcrossLead;
  call.side = lateral + std::clamp(call.side - heading, -most, most);
  return call;
}

void CarAIDriver::resetToRoute() {
  auto* body = getComponent<Rigidbody>();
  CarRoute* r = activeRoute();
  if (!body || !r || r->path().empty()) return;
  const RoutePath& path = r->path();
  bool lostTrack = !finite(transform().position());
  auto roadUnder = [&](int waypoint) {
    Vector3 at = path.point(waypoint);
    return Physics::raycastMeetsAnything(at + Vector3::up() * 2, Vector3::down(), 5);
  };
  int waypoint = waypointReached(path, reached);
  // Back off a gap's open air (the route runs on over it) to road that carries the car.
  for (int back = 0; back < path.pointCount() && waypoint > 0 && !roadUnder(waypoint); ++back)
    --waypoint;
  bool skip = false;
  if (!waitingToSkip_ && falls_.fellAt(reached) >= kFallsBeforeSkip) waitingToSkip_ = true;
  if (waitingToSkip_) {
    float leader = leaderAlong(gameObject().world(), getComponent<CarController>(), *r, reached);
    int past = waypointPast(path, falls_.spot(), leader,
                            [&](int w) { return !nearLoop(path, w) && roadUnder(w); });
    // Past the spot only behind the pack: until the leader is by, the car stays out of the
    // race where it fell (a car lost to the numbers comes back behind the spot regardless).
    if (past < 0 && !lostTrack) return;
    if (past >= 0) {
      waypoint = past;
      skip = true;
      falls_.clear();
      waitingToSkip_ = false;
    }
  }
  RoutePose pose = poseAt(path, waypoint, resetHeight);
  body->teleport(pose.position, pose.rotation, true);
  if (auto* car = getComponent<CarController>()) car->resetDrive();
  spot_ = path.nearestAround(pose.position, pose.waypoint, kTrackWindow);
  lastAlong_ = spot_.along;  // the jump back is not progress along the route
  float shift = spot_.along - path.wrap(reached);
  if (float len = path.length(); path.closed() && len > 0) {
    if (shift > len * 0.5f) shift -= len;
    if (shift < -len * 0.5f) shift += len;
  }
  course_ = reached + shift;
  if (skip) reached = course_;
  stuckTimer_ = recoverTimer_ = offTimer_ = sinceBest_ = 0;
  hazards_.forget();
  ++resets;
}

SKYWAY_COMPONENT(CarAIDriver, engine::Component) {
  t.field("route", &CarAIDriver::route,
          "the route to follow (none: the first active route of the scene)");
  t.field("lookAhead", &CarAIDriver::lookAhead, "least look-ahead distance for steering, m");
  t.field("lookAheadTime", &CarAIDriver::lookAheadTime, "extra look-ahead per m/s of speed, s");
  t.field("maxSpeed", &CarAIDriver::maxSpeed, "top speed this driver allows itself, km/h");
  t.field("cornerGrip", &CarAIDriver::cornerGrip, "sideways grip it trusts in a turn, m/s squared");
  t.field("roughShare", &CarAIDriver::roughShare,
          "share of its top speed it keeps over slopes, crests, dips and kickers, 0..1 (1: the "
          "top speed everywhere)");
  t.field("brakeDecel", &CarAIDriver::brakeDecel, "braking it plans with, m/s squared");
  t.field("stuckTime", &CarAIDriver::stuckTime,
          "seconds of pressing the gas without moving before backing out, s");
  t.field("reverseTime", &CarAIDriver::reverseTime, "how long it backs out, s");
  t.field("resetTime", &CarAIDriver::resetTime,
          "seconds off the route, fallen or upside down before being put back, s");
  t.field("noProgressTime", &CarAIDriver::noProgressTime,
          "seconds without progress along the route before being put back, s");
  t.field("offRouteDistance", &CarAIDriver::offRouteDistance,
          "farther than this from the route counts as off it, m");
  t.field("fallDistance", &CarAIDriver::fallDistance,
          "lower than this below the route counts as fallen, m");
  t.field("resetHeight", &CarAIDriver::resetHeight,
          "height above the waypoint a reset car is put at, m");
  t.field("followDistance", &CarAIDriver::followDistance,
          "keeps behind a car this close ahead in its lane instead of running into it, m (0: off)");
  t.field("passOffset", &CarAIDriver::passOffset,
          "how far it pulls out beside the line to pass a car it follows, m (0: never passes)");
  t.field("autopilot", &CarAIDriver::autopilot,
          "set by the console's autopilot on the player's car");
  t.field("avoidHazards", &CarAIDriver::avoidHazards,
          "keeps clear of the hazards its route names (off: drives the line through them)");
  t.field("laps", &CarAIDriver::laps, "full laps driven since the driver started (closed routes)");
  t.field("segment", &CarAIDriver::segment, "route segment the car is on");
  t.field("progress", &CarAIDriver::progress, "distance driven along the route since the start, m");
  t.field("resets", &CarAIDriver::resets, "times the car was put back on the route");
  t.field("reached", &CarAIDriver::reached,
          "furthest along the route the car has come on the road, m; it is put back behind it");
}

}  // namespace engine::vehicles
