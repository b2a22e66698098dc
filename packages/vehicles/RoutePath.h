#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine::vehicles {

/// A place on a route: the segment (from point i to i + 1), how far along it (0..1), the
/// distance from the route's start, the point itself and how far it lies from the asked point.
struct RouteSpot {
  int segment = 0;
  float t = 0;
  /// m from the start of the route.
  float along = 0;
  Vector3 point;
  /// m from the asked point.
  float distance = 0;
};

/// A polyline through waypoints, open or closed, measured in metres along its length.
class RoutePath {
 public:
  RoutePath() = default;
  /// `normals`, one a point or none, are the road's up at each point (a loop's road turns
  /// over); without them the road is taken as level across.
  RoutePath(std::vector<Vector3> points, bool closed, std::vector<Vector3> normals = {});

  bool closed() const { return closed_; }
  bool empty() const { return segmentCount() == 0; }
  int pointCount() const { return static_cast<int>(points_.size()); }
  /// Segments: n - 1 for an open route of n points, n for a closed one.
  int segmentCount() const;
  /// m.
  float length() const { return starts_.empty() ? 0 : starts_.back(); }
  /// Waypoint i, wrapping round a closed route and clamped on an open one.
  Vector3 point(int i) const;
  /// Distance from the start to the beginning of the segment, m.
  float startOf(int segment) const;
  /// Unit direction of the segment.
  Vector3 direction(int segment) const;
  /// Turn at waypoint i between the segment arriving and the one leaving, radians (0 at
  /// the ends of an open route).
  float turnAt(int i) const;
  /// The turn at waypoint i a driver steers through, radians: about the road's normal where
  /// the route has normals (climbing round a loop is no corner), else the whole turn.
  float cornerTurnAt(int i) const;
  bool hasNormals() const { return !normals_.empty(); }
  /// The road's up at waypoint i (world up on a route without normals).
  Vector3 normal(int i) const;
  /// The segment that holds this distance along the route.
  int segmentAt(float along) const;

  /// Nearest place on the whole route.
  RouteSpot nearest(Vector3 p) const;
  /// Nearest place among `window` segments either side of `hint` (cheap tracking).
  RouteSpot nearestAround(Vector3 p, int hint, int window) const;
  /// The point this far along the route: wraps round a closed route, clamped on an open one.
  Vector3 pointAt(float along) const;
  /// The same distance folded into 0..length (closed) or clamped (open).
  float wrap(float along) const;

 private:
  RouteSpot onSegment(Vector3 p, int segment) const;
  /// The nearest place to p on the segment from a to b, which start this far along.
  static RouteSpot project(Vector3 p, int segment, Vector3 a, Vector3 b, float startA,
                           float startB);
  std::vector<Vector3> points_;
  std::vector<float> starts_;  // distance to each segment's start, then the total length
  std::vector<Vector3> directions_;
  std::vector<Vector3> normals_;
  // Each segment's bounds, so a search of the whole route passes over the far ones.
  struct Bounds {
    Vector3 min, max;
  };
  std::vector<Bounds> bounds_;
  bool closed_ = true;
};

}  // namespace engine::vehicles
