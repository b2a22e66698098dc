#pragma once

#include <string>

namespace levels {

struct PlacedItem;
struct TrackLayout;

/// What a hazard covers across the road, m from the centre line (+ right): the span its body
/// sweeps or covers over a whole period, and the parts the drivers see of it.
struct HazardReach {
  double centre = 0;     // where it stands (a mover: the middle of its sweep)
  double halfWidth = 0;  // half its width across the road, anything swinging on it included
  double sweep = 0;      // how far a mover travels either way of its centre
  double lo() const { return centre - sweep - halfWidth; }
  double hi() const { return centre + sweep + halfWidth; }
};

/// Whether the kind is a hazard the drivers must keep clear of (enemy, spikes, obstacle).
bool isHazard(const std::string& what);

/// The reach of a hazard of that kind standing `side` from the centre of a road `width` wide.
/// An enemy at its default place sweeps from covering the line out to enemyOuterReach() (at
/// any other place it only twitches there); spikes cover a lane, half the road; an obstacle
/// is a 2 m barrel whose arm, with `swing`, reaches 2.2 m round it.
HazardReach hazardReach(const std::string& what, double side, double width, bool swing);
HazardReach hazardReach(const PlacedItem& item);

/// A hazard is on the line when what it covers comes within a metre of the centre line.
inline constexpr double kOnLineReach = 1.0;
bool onLine(const HazardReach& reach);

/// The hazards of a layout whose reach is on the line.
int hazardsOnLine(const TrackLayout& track);

/// How far from the line an enemy's sweep reaches, m: to a metre inside the edge where that
/// leaves a car's lane clear beside it, otherwise right off the road.
double enemyOuterReach(double width);

/// Where a hazard stands when its placement gives no side: on the line, in the right half on
/// even pieces and the left half on odd ones, so a piece's hazards leave one lane free and
/// the free lane changes between pieces.
double defaultHazardSide(const std::string& what, double width, int piece);

/// Sizes the objects are built with, m.
inline constexpr double kEnemyHalfWidth = 1.0;    // the block, across the road
inline constexpr double kBarrelHalfWidth = 1.0;   // the death-mode obstacle
inline constexpr double kArmHalfLength = 2.2;     // its swinging arm, from the pivot
inline constexpr double kObstacleLaneSide = 0.8;  // the barrel's centre from the line
inline constexpr double kCarLane = 2.6;           // a car's width with a little room
inline constexpr double kCarRoom = 0.8;           // kept to a hazard and to the edge

}  // namespace levels
