/*
 * Turns a list of waypoints into a line measured in metres, and answers where a distance or a
 * world position falls on it. The constructor fills one table entry per segment for directions and
 * bounds plus running distances, and the queries read these without changing them. Distances are
 * folded by wrap, then located by segmentAt; positions go through onSegment to project, over the
 * whole route or a window of it.
 */
#include "packages/vehicles/RoutePath.h"

#include <algorithm>
#include <cmath>

namespace engine::vehicles {

RoutePath::RoutePath(std::vector<Vector3> points, bool closed, std::vector<Vector3> normals)
    : points_(std::move(points)), closed_(closed) {
  // A list of normals whose count differs from the points is dropped whole, and the route then
  // answers as one without normals.
  if (normals.size() == points_.size()) {
    for (Vector3& n : normals) {
      n = n.normalized();
      if (n.sqrMagnitude() < 0.5f) n = Vector3::up();
    }
    normals_ = std::move(normals);
  }
  int n = segmentCount();
  // One entry more than there are segments: gaps of 3 m and 4 m give 0, 3, 7. The last entry is
  // the length, and with no segments the single 0 remains.
  starts_.assign(static_cast<size_t>(n) + 1, 0);
  for (int s = 0; s < n; ++s) {
    starts_[static_cast<size_t>(s) + 1] =
        starts_[static_cast<size_t>(s)] + Vector3::distance(point(s), point(s + 1));
    directions_.push_back((point(s + 1) - point(s)).normalized());
    Vector3 a = point(s), b = point(s + 1);
    bounds_.push_back({{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
                       {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}});
  }
}

int RoutePath::segmentCount() const {
  int n = pointCount();
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

Vector3 RoutePath::point(int i) const {
  int n = pointCount();
  if (n == 0) return {};
  // The remainder of a negative number is negative in C++, hence the added n: i = -1 with 5 points
  // gives -1, then 4, the last point.
  i = closed_ ? ((i % n) + n) % n : std::clamp(i, 0, n - 1);
  return points_[static_cast<size_t>(i)];
}

float RoutePath::startOf(int segment) const {
  if (starts_.empty()) return 0;
  // Clamped even on a closed route, unlike point: the end of the last segment must read as the
  // full length, not as 0.
  return starts_[static_cast<size_t>(std::clamp(segment, 0, segmentCount()))];
}

Vector3 RoutePath::direction(int segment) const {
  int n = segmentCount();
  if (n == 0) return {};
  segment = closed_ ? ((segment % n) + n) % n : std::clamp(segment, 0, n - 1);
  return directions_[static_cast<size_t>(segment)];
}

float RoutePath::turnAt(int i) const {
  if (!closed_ && (i <= 0 || i >= pointCount() - 1)) return 0;
  Vector3 in = direction(i - 1), out = direction(i);
  // Rounding can carry the dot product of two unit vectors just past 1, where acos gives NaN.
  float c = std::clamp(Vector3::dot(in, out), -1.0f, 1.0f);
  return std::acos(c);
}

Vector3 RoutePath::normal(int i) const {
  int n = pointCount();
  if (normals_.empty() || n == 0) return Vector3::up();
  i = closed_ ? ((i % n) + n) % n : std::clamp(i, 0, n - 1);
  return normals_[static_cast<size_t>(i)];
}

float RoutePath::cornerTurnAt(int i) const {
  if (normals_.empty()) return turnAt(i);
  if (!closed_ && (i <= 0 || i >= pointCount() - 1)) return 0;
  Vector3 n = normal(i);
  Vector3 in = direction(i - 1), out = direction(i);
  in = in - n * Vector3::dot(in, n);
  // With both directions flattened onto the road, a climb from (0, 0, 1) to (0, 0.6, 0.8) under an
  // upright normal turns by 0, where turnAt gives about 0.64.
  out = out - n * Vector3::dot(out, n);
  if (in.sqrMagnitude() < 1e-6f || out.sqrMagnitude() < 1e-6f) return 0;
  float c = std::clamp(Vector3::dot(in.normalized(), out.normalized()), -1.0f, 1.0f);
  return std::acos(c);
}

float RoutePath::wrap(float along) const {
  float len = length();
  if (!(len > 0) || !std::isfinite(along)) return 0;
  if (!closed_) return std::clamp(along, 0.0f, len);
  // On a 100 m lap, 250 becomes 50, and -30 stays -30 until the next line makes it 70.
  float w = std::fmod(along, len);
  return w < 0 ? w + len : w;
}

int RoutePath::segmentAt(float along) const {
  int n = segmentCount();
  if (n == 0) return 0;
  along = wrap(along);
  // Finds the first start beyond the distance and steps back one. With starts 0, 3, 7, a distance
  // of 3 gives segment 1; 7, the end of an open route, gives 2 and is clamped to 1.
  auto it = std::upper_bound(starts_.begin(), starts_.end(), along);
  int s = static_cast<int>(it - starts_.begin()) - 1;
  return std::clamp(s, 0, n - 1);
}

Vector3 RoutePath::pointAt(float along) const {
  if (empty()) return point(0);
  along = wrap(along);
  int s = segmentAt(along);
  float len = startOf(s + 1) - startOf(s);
  float t = len > 0 ? (along - startOf(s)) / len : 0;
  Vector3 a = point(s), b = point(s + 1);
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

RouteSpot RoutePath::onSegment(Vector3 p, int segment) const {
  // Tracking asks for segments in range several times a step: those are read directly,
  // without the wrapping and clamping of point and startOf.
  int n = segmentCount();
  if (segment < 0 || segment >= n)
    return project(p, segment, point(segment), point(segment + 1), startOf(segment),
                   startOf(segment + 1));
  auto at = static_cast<size_t>(segment);
  // Only the closing segment of a closed route runs back to point 0.
  size_t next = at + 1 == points_.size() ? 0 : at + 1;
  return project(p, segment, points_[at], points_[next], starts_[at], starts_[at + 1]);
}

RouteSpot RoutePath::project(Vector3 p, int segment, Vector3 a, Vector3 b, float startA,
                             float startB) {
  Vector3 ab = b - a;
  float lenSq = ab.sqrMagnitude();
  // A segment with almost no length counts as its first point, which avoids dividing by zero.
  float t = lenSq > 1e-9f ? std::clamp(Vector3::dot(p - a, ab) / lenSq, 0.0f, 1.0f) : 0;
  RouteSpot spot;
  spot.segment = segment;
  spot.t = t;
  spot.point = a + ab * t;
  spot.along = startA + (startB - startA) * t;
  spot.distance = Vector3::distance(p, spot.point);
  return spot;
}

RouteSpot RoutePath::nearest(Vector3 p) const {
  RouteSpot best;
  best.distance = INFINITY;
  float bestSq = INFINITY;
  for (int s = 0; s < segmentCount(); ++s) {
    // A segment whose bounds are clearly farther than the best so far cannot be nearer; the
    // slack keeps rounding from passing over one that would tie or win.
    const Bounds& box = bounds_[static_cast<size_t>(s)];
    // The gap to the box on each axis, 0 within its range: for x from 2 to 5, a point at 9 is 4
    // away.
    float dx = std::max({box.min.x - p.x, 0.0f, p.x - box.max.x});
    float dy = std::max({box.min.y - p.y, 0.0f, p.y - box.max.y});
    float dz = std::max({box.min.z - p.z, 0.0f, p.z - box.max.z});
    if (dx * dx + dy * dy + dz * dz > bestSq * 1.001f + 1e-3f) continue;
    RouteSpot spot = onSegment(p, s);
    // On an exact tie the earlier segment stays.
    if (spot.distance < best.distance) {
      best = spot;
      bestSq = best.distance * best.distance;
    }
  }
  // Reached with no segments or a position that is not a number; the distance of 0 is then not a
  // measured one.
  if (!std::isfinite(best.distance)) best = RouteSpot{0, 0, 0, point(0), 0};
  return best;
}

RouteSpot RoutePath::nearestAround(Vector3 p, int hint, int window) const {
  int n = segmentCount();
  if (n == 0) return RouteSpot{0, 0, 0, point(0), 0};
  // A window of 3 spans 7 segments; on a closed route of 7 or fewer it would cover everything,
  // some of it twice.
  if (2 * window + 1 >= n) return nearest(p);
  RouteSpot best;
  best.distance = INFINITY;
  for (int k = -window; k <= window; ++k) {
    int s = hint + k;
    if (closed_)
      s = ((s % n) + n) % n;
    else if (s < 0 || s >= n)
      continue;
    RouteSpot spot = onSegment(p, s);
    if (spot.distance < best.distance) best = spot;
  }
  // On an open route a hint far past either end leaves no segment in the window, so the whole
  // route is searched.
  return std::isfinite(best.distance) ? best : nearest(p);
}

}  // namespace engine::vehicles
