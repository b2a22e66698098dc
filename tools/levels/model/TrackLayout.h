#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/levels/model/Geometry.h"
#include "tools/levels/model/LevelDescription.h"

namespace levels {

/// The common start: where every road leaves the showroom platform, heading +Z.
inline constexpr Vec3 kStart{0, 0, 26};
/// Straight, flat road into the finish and past it, m.
inline constexpr double kApproach = 90;
inline constexpr double kRunOut = 160;
/// Tightest bend the finish's own join may use, m.
inline constexpr double kJoinRadius = 70;
/// Road slab thickness, m.
inline constexpr double kThickness = 1;
/// How far a support pillar reaches down from under the road, m.
inline constexpr double kPillarHeight = 40;

/// One point of the centre line (the road's top), about a metre after the one before.
struct Sample {
  Vec3 p;
  double yaw = 0;   // heading, degrees
  double roll = 0;  // bank, degrees; + lowers the right edge
  double width = 0;
  double s = 0;         // distance along the line from the start, m
  int piece = -1;       // the piece the step to this sample belongs to (-1: the start)
  bool road = false;    // the step to this sample is road (not a gap, not a lift's jump)
  bool lifted = false;  // a lift carried the line here from the sample before
  bool loop = false;    // on a loop, where the road turns over: `up` is its own
  Vec3 up{0, 1, 0};     // the road's normal here
  double limit = 0;     // the drivers' speed limit on the step to this sample, km/h (0: none)
};

/// A straight road slab whose top centre line runs from a to b.
struct Slab {
  Vec3 a, b;
  double width = 0;
  double roll = 0;
  double overlap = 0.25;  // extra length split over both ends, m
  int piece = -1;
  /// The top's normal where the road leaves the horizontal (a loop); none: level across,
  /// banked by `roll`, pitched from a to b.
  std::optional<Vec3> up;
};

/// A stretch with no road: the jump from a lip to its landing.
struct Gap {
  Vec3 from, to;
  double width = 0;
  double yaw = 0;
  double catchDepth = 9;  // how far below the lip its fail volume sits (0: none of its own)
  int piece = -1;
};

struct Lift {
  Vec3 at;  // the marker, on the lower road
  double yaw = 0;
  double width = 0;
  std::string tag;
  int piece = -1;
};

/// A placement resolved to the world: where it stands and the road point it belongs to.
struct PlacedItem {
  Placement placement;
  Vec3 position;
  Vec3 roadPoint;
  double yaw = 0;
  double width = 0;
  double side = 0;
  int piece = -1;
  double s = 0;          // its distance along the line from the start, m
  bool pastEnd = false;  // its distance lies beyond its piece
  double runUp = 0;      // road at least as wide as here just before it, m along the line
};

/// A fault found while laying out, tied to a piece's line.
struct LayoutProblem {
  int line = 0;
  std::string message;
};

/// A level's road laid out in the world.
struct TrackLayout {
  std::vector<Sample> samples;
  std::vector<Slab> slabs;
  std::vector<Gap> gaps;
  std::vector<Lift> lifts;
  std::vector<PlacedItem> items;
  std::vector<LayoutProblem> problems;
  /// Distance along the line to the finish, m (-1: no finish piece; the road's end counts).
  double finishAt = -1;
  double length() const { return samples.empty() ? 0 : samples.back().s; }
};

/// Lays the pieces out from the common start; the `finish` piece joins the road to the
/// finish (arriving along finishYaw) and runs on past it.
TrackLayout layOut(const LevelDescription& level, Vec3 finish, double finishYaw, double startWidth);

/// The drivers' route along a layout: points on the road (raised half a metre off it), closer
/// in bends and loops, straight across jumps, through each lift. With `ups`, also the road's
/// normal at each point. Their speed limits: routeSpeedLimits().
std::vector<Vec3> routePoints(const TrackLayout& track, std::vector<Vec3>* ups = nullptr);
/// The samples the route's points stand on, in order.
std::vector<std::size_t> routeSamples(const TrackLayout& track);

/// The speed the cars enter a loop of this radius at, km/h: round the bottom the road presses
/// them with several times their weight, over the top still with more than it.
double loopEntrySpeed(double radius);
/// How far before a loop the cars are held to its entry speed, m.
inline constexpr double kLoopApproach = 60;

/// Whether the layout has a loop (its route then carries the road's normals).
bool hasLoop(const TrackLayout& track);

/// How far a loop's way out lies beside its way in by default: a road's width and room
/// between the two, m.
inline double loopShift(double width) {
  return width + 4;
}

/// The road width a level starts with in its mode, m.
double modeWidth(int mode);

}  // namespace levels
