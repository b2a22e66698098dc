#include "packages/vehicles/HazardLookout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/scene/anim/Oscillator.h"
#include "packages/vehicles/CarRoute.h"
#include "packages/vehicles/RoutePath.h"

namespace engine::vehicles {

namespace {
// How far ahead a hazard is looked at: this far, or this many seconds at the car's speed.
constexpr float kLookDistance = 45.0f, kLookTime = 2.6f;
// Room kept to a hazard and to the road's edge, m.
constexpr float kHazardRoom = 0.5f, kEdgeRoom = 0.8f;
// Time either side of the predicted pass a moving hazard must stay clear, s: the pass is
// guessed from the speed now, which the driver still changes on the way.
constexpr float kTimingSlack = 0.1f, kSlackPerSecond = 0.12f;
// Where the wait for a moving hazard ends: this far before its near edge, m.
constexpr float kWaitGap = 6.0f;
constexpr int kReachSamples = 6;
// Within this distance (or time at its speed) of a hazard the lane picked is kept: past it
// there is no room left to move across, only the moment can change.
constexpr float kCommitDistance = 20.0f, kCommitTime = 1.2f;
// The speeds tried to time a moving hazard, as shares of the speed now, in the order tried.
constexpr float kShares[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f};
// Over the speed a pass is timed for, the driver still gives a little gas and so holds it
// rather than rolling slower, m/s.
constexpr float kHoldMargin = 0.5f;
// Two lanes this close in the speed they allow are as good as each other, m/s.
constexpr float kSpeedTie = 0.5f;
// The least speed the timing reckons with, m/s: a car held back picks up from there.
constexpr float kLeastTimingSpeed = 5.0f;
constexpr float kLeastShiftSpeed = 4.0f;  // m/s
// How fast the car moves across the road for a hazard, m/s.
constexpr float kAcrossSpeed = HazardLookout::kAcrossSpeed;
// Braking reckoned with to slow down for a move across still to come, m/s squared.
constexpr float kCapDecel = 5.0f;
// Hazards after the next one whose moves across hold the speed down.
constexpr int kLaterHazards = 2;
// The pick-up it reckons with when a pass is timed faster than it goes, m/s squared.
constexpr float kTimingAccel = 2.5f;
// Braking it plans a wait with, m/s squared.
constexpr float kWaitDecel = 4.0f;

Vector3 rightOf(const RoutePath& path, float along) {
  Vector3 d = path.pointAt(along + 1) - path.pointAt(along);
  Vector3 r = Vector3::cross(Vector3::up(), d);
  r.y = 0;
  return r.sqrMagnitude() > 1e-8f ? r.normalized() : Vector3::right();
}
}  // namespace

void HazardLookout::plan(const RoutePath& path, const CarRoute& route) {
  spots_.clear();
  chosenFor_ = nullptr;
  chosen_ = 0;
  route_ = &route;
  revision_ = route.revision();
  if (path.empty()) return;
  for (size_t i = 0; i < route.hazards.size(); ++i) {
    GameObject* o = route.hazards[i].get();
    if (!o) continue;
    Spot h;
    h.object = route.hazards[i];
    Vector3 at = o->transform().position();
    if (Oscillator* osc = o->getComponent<Oscillator>()) {
      // Placed by where it sweeps about, not by where its clip has it this step.
      Vector3 off = osc->offsetIn(0);
      if (Transform* parent = o->transform().parent()) off = parent->transformDirection(off);
      at = at - off;
    }
    RouteSpot s = path.nearest(at);
    h.along = s.along;
    h.point = s.point;
    h.right = rightOf(path, s.along);
    if (i < route.hazardSizes.size()) {
      Vector3 size = route.hazardSizes[i];
      h.half = std::max(size.x, 0.0f);
      h.room = std::max(size.y, 0.0f);
      h.depth = std::max(size.z, 0.0f);
    }
    if (i < route.hazardRunUps.size()) h.runUp = std::max(route.hazardRunUps[i], 0.0f);
    spots_.push_back(h);
  }
  std::stable_sort(spots_.begin(), spots_.end(),
                   [](const Spot& a, const Spot& b) { return a.along < b.along; });
}

bool HazardLookout::reach(const Spot& h, float t0, float t1, float& lo, float& hi,
                          bool& moving) const {
  GameObject* o = h.object.get();
  if (!o || !o->activeInHierarchy()) return false;
  Vector3 now = o->transform().position();
  float centre = Vector3::dot(now - h.point, h.right);
  lo = hi = centre;
  moving = false;
  Oscillator* osc = o->getComponent<Oscillator>();
  if (osc && osc->isActiveAndEnabled()) {
    Transform* parent = o->transform().parent();
    Vector3 base = osc->offsetIn(0);
    auto across = [&](float t) {
      Vector3 move = osc->offsetIn(t) - base;
      if (parent) move = parent->transformDirection(move);
      return centre + Vector3::dot(move, h.right);
    };
    // Spikes rise and sink where they stand; only a clip that carries it across is timed.
    moving = std::fabs(across(osc->period * 0.25f) - across(osc->period * 0.75f)) > 0.1f;
    if (moving) {
      lo = hi = across(t0);
      for (int k = 1; k <= kReachSamples; ++k) {
        float c = across(t0 + (t1 - t0) * static_cast<float>(k) / kReachSamples);
        lo = std::min(lo, c);
        hi = std::max(hi, c);
      }
    }
  }
  lo -= h.half;
  hi += h.half;
  return true;
}

HazardLookout::Lanes HazardLookout::lanes(const Spot& h, float dist, float speed, float goal,
                                          float decel) const {
  Lanes out;
  // When the car reaches a point x metres on, going from its speed now to `goal` at a steady
  // rate and holding it then.
  auto when = [&](float x) {
    x = std::max(x, 0.0f);
    if (std::fabs(goal - speed) < 1e-3f) return x / std::max(goal, 0.1f);
    float rate = goal < speed ? -std::max(decel, 0.1f) : kTimingAccel;
    float change = std::fabs(goal - speed) / std::fabs(rate);
    float changeDistance = (speed + goal) / 2 * change;
    if (x >= changeDistance) return change + (x - changeDistance) / std::max(goal, 0.1f);
    // Still changing speed there: x = v t + rate t^2 / 2.
    float d = speed * speed + 2 * rate * x;
    return (-speed + std::sqrt(std::max(d, 0.0f))) / rate;
  };
  float enter = when(dist - h.depth - kCarHalfLength);
  float leave = std::max(enter, when(dist + h.depth + kCarHalfLength));
  float lo = 0, hi = 0;
  // The further off the pass, the less sure its moment.
  float slack = kTimingSlack + kSlackPerSecond * enter;
  if (!reach(h, std::max(0.0f, enter - slack), leave + slack, lo, hi, out.moving)) return out;
  out.seen = true;
  // The lanes either side of what it covers, each as the middle of its free room.
  float leftFrom = -h.room + kEdgeRoom, leftTo = lo - kHazardRoom;
  float rightFrom = hi + kHazardRoom, rightTo = h.room - kEdgeRoom;
  out.left = (leftFrom + leftTo) / 2;
  out.right = (rightFrom + rightTo) / 2;
  out.leftFits = leftTo - leftFrom >= 2 * kCarHalfWidth;
  out.rightFits = rightTo - rightFrom >= 2 * kCarHalfWidth;
  return out;
}

HazardLookout::Choice HazardLookout::choose(const Spot& h, float dist, float speed, float lateral,
                                            float decel, float clearFrom, int keep) const {
  Choice c;
  float v = std::max(speed, kLeastTimingSpeed);
  float before = dist - h.depth - kCarHalfLength;
  // Each lane's pass: the fastest of the speeds tried at which it is clear (a still hazard
  // leaves a lane clear at every speed or at none; a moving one is timed), and no faster
  // than lets the car move across into it in the road left.
  struct Option {
    bool fits = false;
    float side = 0, speed = INFINITY;
  };
  Option option[2];  // the left lane, the right one
  for (float share : kShares) {
    float goal = std::max(v * share, kLeastTimingSpeed);
    Lanes at = lanes(h, dist, v, goal, decel);
    if (!at.seen) break;
    c.seen = true;
    c.moving = at.moving;
    bool fits[2] = {at.leftFits, at.rightFits};
    float side[2] = {at.left, at.right};
    for (int k = 0; k < 2; ++k)
      if (!option[k].fits && fits[k])
        option[k] = {true, side[k], c.moving ? goal + kHoldMargin : INFINITY};
    if (!c.moving || (option[0].fits && option[1].fits)) break;
  }
  if (!c.seen) return c;
  if (keep) option[keep < 0 ? 1 : 0].fits = false;
  // The move across happens on the road as wide as at the hazard (not on a narrower one
  // before it) and past whatever comes first: till then the car holds its line, slowing for
  // the move to come.
  c.holdFor = std::max({0.0f, dist - h.runUp, clearFrom});
  for (Option& o : option) {
    float shift = std::fabs(o.side - lateral);
    float room = before - c.holdFor;
    if (!o.fits || shift <= 0.5f || before <= 2) continue;
    // Short of room it still creeps across rather than stopping in front of the hazard.
    float across = std::max(kLeastShiftSpeed, kAcrossSpeed * std::max(room, 0.0f) / shift);
    o.speed = std::min(o.speed, std::sqrt(across * across + 2 * kCapDecel * c.holdFor));
  }
  if (option[0].fits && option[1].fits) {
    float gain = option[1].speed - option[0].speed;
    if (std::fabs(gain) > kSpeedTie && std::isfinite(gain))
      c.pick = gain > 0 ? 1 : -1;
    else
      c.pick = std::fabs(option[0].side - lateral) <= std::fabs(option[1].side - lateral) ? -1 : 1;
  } else {
    c.pick = option[0].fits ? -1 : (option[1].fits ? 1 : 0);
  }
  if (c.pick) {
    c.side = option[c.pick < 0 ? 0 : 1].side;
    c.speed = option[c.pick < 0 ? 0 : 1].speed;
  } else if (c.moving) {
    // No lane clear as the car would pass: it holds back for a moving one to clear. A still
    // one that fills the road leaves nothing to do but drive on.
    c.speed = std::sqrt(2 * kWaitDecel * std::max(0.0f, before - kWaitGap));
  }
  return c;
}

HazardCall HazardLookout::look(float along, float speed, float lateral, float decel) {
  HazardCall call;
  float v = std::max(speed, kLeastTimingSpeed);
  float range = std::max(kLookDistance, v * kLookTime);
  const Spot* first = nullptr;
  float clearFrom = 0, from = lateral;
  int later = 0;
  for (const Spot& h : spots_) {
    float dist = h.along - along;
    if (dist + h.depth + kCarHalfLength < 0) continue;  // passed
    if (dist - h.depth > range || later > kLaterHazards) break;
    if (first) {
      // The ones after it only hold the speed down, for the move across each asks for once
      // the car is past the one before.
      Choice c = choose(h, dist, speed, from, decel, clearFrom, 0);
      call.speedCap = std::min(call.speedCap, c.speed);
      if (c.pick) from = c.side;
      clearFrom = dist + h.depth + kCarHalfLength;
      ++later;
      continue;
    }
    if (chosenFor_ != &h) {
      chosenFor_ = &h;
      chosen_ = 0;
    }
    float before = dist - h.depth - kCarHalfLength;
    // Within reach of the hazard the lane picked stays: only the moment can change.
    bool committed = chosen_ != 0 && before < std::max(kCommitDistance, v * kCommitTime);
    Choice c = choose(h, dist, speed, lateral, decel, 0, committed ? chosen_ : 0);
    if (!c.seen) continue;
    if (c.pick && !committed && chosen_ && c.pick != chosen_) {
      // Both lanes about as good: keep the one already picked.
      Choice kept = choose(h, dist, speed, lateral, decel, 0, chosen_);
      if (kept.pick && kept.speed >= c.speed - kSpeedTie) c = kept;
    }
    first = &h;
    clearFrom = dist + h.depth + kCarHalfLength;
    call.speedCap = c.speed;
    if (!c.pick) {
      call.active = chosen_ != 0;
      call.side = side_;
      from = side_;
      continue;
    }
    chosen_ = c.pick;
    side_ = c.side;
    from = c.side;
    call.active = c.holdFor <= 0;
    call.side = c.side;
  }
  return call;
}

}  // namespace engine::vehicles
