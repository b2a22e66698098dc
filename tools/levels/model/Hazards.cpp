#include "tools/levels/model/Hazards.h"

#include <algorithm>
#include <cmath>

#include "tools/levels/model/TrackLayout.h"

namespace levels {

bool isHazard(const std::string& what) {
  return what == "enemy" || what == "spikes" || what == "obstacle";
}

HazardReach hazardReach(const std::string& what, double side, double width, bool swing) {
  HazardReach r;
  r.centre = side;
  if (what == "enemy") {
    r.halfWidth = kEnemyHalfWidth;
    double outer = enemyOuterReach(width);
    // From covering the line out to its outer reach; placed anywhere else it only twitches
    // where it stands, to read as alive.
    r.sweep = std::fabs(std::fabs(side) - outer / 2) < 1e-6 ? outer / 2 : 0.3;
  } else if (what == "spikes") {
    r.halfWidth = width / 4;
  } else if (what == "obstacle") {
    r.halfWidth = swing ? kArmHalfLength : kBarrelHalfWidth;
  }
  return r;
}

HazardReach hazardReach(const PlacedItem& item) {
  return hazardReach(item.placement.what, item.side, item.width, item.placement.swing);
}

double enemyOuterReach(double width) {
  // A road wide enough keeps a lane clear beside the block at its innermost; on a narrower
  // one the block goes right off the road, and a car passes while it is out there.
  bool laneBeside = width / 2 - kEnemyHalfWidth - kCarRoom >= kCarLane;
  return laneBeside ? width / 2 - kEnemyHalfWidth : width / 2 + kEnemyHalfWidth + 0.5;
}

bool onLine(const HazardReach& reach) {
  return reach.lo() <= kOnLineReach && reach.hi() >= -kOnLineReach;
}

int hazardsOnLine(const TrackLayout& track) {
  return static_cast<int>(
      std::count_if(track.items.begin(), track.items.end(), [](const PlacedItem& it) {
        return isHazard(it.placement.what) && !it.pastEnd && onLine(hazardReach(it));
      }));
}

double defaultHazardSide(const std::string& what, double width, int piece) {
  double sign = piece % 2 ? -1 : 1;
  if (what == "spikes") return sign * width / 4;
  if (what == "obstacle") return sign * kObstacleLaneSide;
  if (what == "enemy") return sign * enemyOuterReach(width) / 2;
  return 0;
}

}  // namespace levels
