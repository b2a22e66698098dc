#include "tools/levels/model/LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/math/Mathf.h"
#include "tools/levels/model/Hazards.h"
#include "tools/levels/model/LevelDocument.h"
#include "tools/levels/model/LevelNames.h"
#include "tools/levels/model/RoadMeasures.h"
#include "tools/levels/model/RouteSpeeds.h"

namespace levels {

namespace {

constexpr double kFloorClearance = 10;  // least height of any road over a fail volume, m
constexpr double kMaxSlope = 0.4;       // steepest road the cars climb, rise per metre
// The lip speed a gap may ask, km/h: the free car leaves a kicker at about 160 after a
// straight run up, and the room below that is for a run up cut short by a bend. A long gap
// is fair when it lands low enough or its kicker throws the car high enough.
constexpr double kFastestLip = 145;
// Past this a jump is a fall, however low it lands: the cars come down too steeply to hold
// the road, m.
constexpr double kLongestGap = 45;
constexpr double kDeepestCatch = 30;     // a gap's fail volume must catch a car this soon, m
constexpr double kJoinTolerance = 0.05;  // slabs that should meet, m
// A loop's radius, m: tighter presses the cars too hard, wider needs more speed than they
// reach.
constexpr double kLoopRadiusMin = 9, kLoopRadiusMax = 16;
// Level straight road right before a loop, m: the run-up on which the slowest car gathers
// the speed to stay on the road over the top.
constexpr double kLoopRunUp = 80;
// Level straight road right after a loop, m: the cars come out of it flat out and may not
// brake on it, so a bend needs room after it.
constexpr double kLoopRunOut = 100;

/// Level straight road next to piece i, before it (step -1) or after it (step 1), m.
double straightBeside(const LevelDescription& level, int i, int step) {
  double length = 0;
  for (int k = i + step; k >= 0 && k < static_cast<int>(level.pieces.size()); k += step) {
    const PieceSpec& q = level.pieces[static_cast<std::size_t>(k)];
    if (q.kind == "width") continue;
    if (q.kind != "straight" || q.number("rise", 0) != 0) break;
    length += q.value;
  }
  return length;
}

std::string format(const char* pattern, double a = 0, double b = 0, double c = 0) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

constexpr double kCrossingClearance = 8;  // height between crossing roads, m

/// Whether two slabs' road areas overlap in plan (their centre lines, widened by half their
/// widths), and how far apart in height they are there.
bool crossingHeight(const Slab& a, const Slab& b, double* apart) {
  // Sample both centre lines; slabs are at most a few tens of metres long.
  bool found = false;
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i <= 8; ++i) {
    Vec3 p = a.a + (a.b - a.a) * (i / 8.0);
    for (int j = 0; j <= 8; ++j) {
      Vec3 q = b.a + (b.b - b.a) * (j / 8.0);
      double reach = (a.width + b.width) / 2 + 2.0;
      if (std::hypot(p.x - q.x, p.z - q.z) < reach * 0.5 + 3) {
        found = true;
        best = std::min(best, std::fabs(p.y - q.y));
      }
    }
  }
  if (found) *apart = best;
  return found;
}

/// The road sample nearest to a point in plan, with its plan distance.
const Sample* nearestRoad(const TrackLayout& track, Vec3 p, double* distance) {
  const Sample* best = nullptr;
  double bestD = std::numeric_limits<double>::infinity();
  for (const Sample& s : track.samples) {
    double d = std::hypot(s.p.x - p.x, s.p.z - p.z) + 0.2 * std::fabs(s.p.y - p.y);
    if (d < bestD) {
      bestD = d;
      best = &s;
    }
  }
  if (distance && best) *distance = std::hypot(best->p.x - p.x, best->p.z - p.z);
  return best;
}

/// Loops: a radius the cars hold, a level straight run-up, nothing placed round them.
void checkLoops(const LevelDescription& level, std::vector<Problem>& out) {
  for (int i = 0; i < static_cast<int>(level.pieces.size()); ++i) {
    const PieceSpec& p = level.pieces[static_cast<std::size_t>(i)];
    if (p.kind != "loop") continue;
    if (p.value < kLoopRadiusMin || p.value > kLoopRadiusMax)
      out.push_back({p.line, format("a loop's radius must be %.0f to %.0f m, not %.1f",
                                    kLoopRadiusMin, kLoopRadiusMax, p.value)});
    double runUp = straightBeside(level, i, -1), runOut = straightBeside(level, i, 1);
    if (runUp < kLoopRunUp)
      out.push_back({p.line, format("a loop needs %.0f m of level straight road before it, not "
                                    "%.0f m, to be taken fast enough",
                                    kLoopRunUp, runUp)});
    if (runOut < kLoopRunOut)
      out.push_back({p.line, format("a loop needs %.0f m of level straight road after it, not "
                                    "%.0f m: the cars leave it flat out",
                                    kLoopRunOut, runOut)});
    if (!p.placements.empty())
      out.push_back({p.placements.front().line, "nothing can be placed on a loop"});
  }
}

}  // namespace

std::vector<Problem> checkTrack(const LevelTarget& target, const LevelDescription& level,
                                const TrackLayout& track) {
  std::vector<Problem> out;
  for (const LayoutProblem& p : track.problems) out.push_back({p.line, p.message});
  if (track.slabs.empty()) {
    out.push_back({0, "the level has no road"});
    return out;
  }
  // The road leaves the common start area.
  if ((track.slabs.front().a - kStart).length() > kJoinTolerance)
    out.push_back({lineOf(level, track.slabs.front().piece),
                   "the road does not start at the showroom platform's edge"});
  // Slabs meet end to end, except across a gap or a lift.
  for (std::size_t k = 1; k < track.slabs.size(); ++k) {
    const Slab& a = track.slabs[k - 1];
    const Slab& b = track.slabs[k];
    double miss = (b.a - a.b).length();
    if (miss <= kJoinTolerance) continue;
    bool bridged = false;
    for (const Gap& g : track.gaps)
      bridged |= (g.from - a.b).length() < kJoinTolerance && (g.to - b.a).length() < kJoinTolerance;
    for (const Lift& l : track.lifts) bridged |= l.piece == b.piece;
    if (!bridged)
      out.push_back(
          {lineOf(level, b.piece), format("the road breaks off here (%.1f m apart)", miss)});
  }
  // Every row's finish lies on the road, met along its own heading.
  for (const RowUse& row : target.rows) {
    double d = 0;
    const Sample* s = nearestRoad(track, row.finish, &d);
    bool onRoad = s && d < 1.0 && std::fabs(s->p.y - row.finish.y) < 1.0;
    if (!onRoad) {
      out.push_back({0, format("the road misses the finish of level %.0f by %.1f m", row.row + 1,
                               s ? (s->p - row.finish).length() : 0)});
    } else if (std::fabs(wrapDegrees(s->yaw - row.finishYaw)) > 2) {
      out.push_back(
          {0, format("the road meets the finish of level %.0f at %.0f degrees off its yaw",
                     row.row + 1, std::fabs(wrapDegrees(s->yaw - row.finishYaw)))});
    } else if (track.length() - s->s < kRunOut * 0.5) {
      out.push_back({0, format("the road ends %.0f m past the finish of level %.0f; it needs room "
                               "to stop",
                               track.length() - s->s, row.row + 1)});
    }
  }
  // Clear of the fail volume, not too steep.
  for (const Slab& s : track.slabs) {
    double low = std::min(s.a.y, s.b.y) - kThickness;
    if (low < target.floor + kFloorClearance)
      out.push_back({lineOf(level, s.piece),
                     format("the road at y %.1f is within %.0f m of the fail volume's top at %.1f",
                            low, kFloorClearance, target.floor)});
    Vec3 d = s.b - s.a;
    if (!s.up && d.planLength() > 0.5 && std::fabs(d.y) / d.planLength() > kMaxSlope)
      out.push_back(
          {lineOf(level, s.piece), format("the road is too steep (slope %.2f, at most %.2f)",
                                          std::fabs(d.y) / d.planLength(), kMaxSlope)});
  }
  // The road never runs through itself: where two slabs cross in plan, one passes well
  // above the other.
  std::vector<double> along(track.slabs.size() + 1, 0);
  for (std::size_t i = 0; i < track.slabs.size(); ++i)
    along[i + 1] = along[i] + (track.slabs[i].b - track.slabs[i].a).length();
  std::vector<bool> reported(level.pieces.size() + 1, false);
  for (std::size_t i = 0; i < track.slabs.size(); ++i) {
    for (std::size_t j = i + 1; j < track.slabs.size(); ++j) {
      if (along[j] - along[i + 1] < 40) continue;  // neighbours along the road
      std::size_t piece = static_cast<std::size_t>(std::max(track.slabs[j].piece, 0));
      if (piece < reported.size() && reported[piece]) continue;
      double hit = 0;
      if (!crossingHeight(track.slabs[i], track.slabs[j], &hit)) continue;
      if (hit < kCrossingClearance) {
        out.push_back({lineOf(level, track.slabs[j].piece),
                       format("the road runs into its own earlier stretch (%.1f m apart in "
                              "height)",
                              hit)});
        if (piece < reported.size()) reported[piece] = true;
      }
    }
  }
  checkLoops(level, out);
  // Gaps: jumpable, and a fail volume under each.
  for (const Gap& g : track.gaps) {
    int line = lineOf(level, g.piece);
    double length = (g.to - g.from).planLength();
    double lip = gapSpeed(track, g) * engine::mathf::kKmhPerMsDouble;
    if (lip > kFastestLip)
      out.push_back({line, format("the gap of %.0f m is wider than the free car jumps: it asks "
                                  "%.0f km/h at the lip, more than %.0f",
                                  length, lip, kFastestLip)});
    else if (length > kLongestGap + 0.5)
      out.push_back({line, format("the gap of %.0f m is wider than the free car jumps and lands "
                                  "(%.0f m at most)",
                                  length, kLongestGap)});
    const PieceSpec* before = g.piece > 0 ? &level.pieces[g.piece - 1] : nullptr;
    bool launched = before && (before->kind == "kicker" ||
                               (before->kind == "ramp" && before->number("rise", 0) > 0));
    if (!launched) out.push_back({line, "a gap needs a kicker or a rising ramp before it"});
    double drop = g.catchDepth > 0 ? g.catchDepth : std::min(g.from.y, g.to.y) - target.floor;
    if (drop > kDeepestCatch)
      out.push_back(
          {line, format("no fail volume under the gap: a car that falls short drops %.0f m "
                        "before it fails",
                        drop)});
  }
  // Everything placed stands on the road.
  for (const PlacedItem& it : track.items) {
    int line = it.placement.line;
    if (it.pastEnd) {
      out.push_back({line, it.placement.what + " lies past the end of its piece"});
      continue;
    }
    double d = 0;
    bool pillar = it.placement.what == "pillar";
    Vec3 top = it.position + Vec3{0, pillar ? kThickness + kPillarHeight / 2 : 0, 0};
    const Sample* s = nearestRoad(track, top, &d);
    if (!s) continue;
    double reach = s->width / 2 + 1.5;
    double above = pillar ? 0 : it.position.y - s->p.y;
    if (d > reach || std::fabs(above) > 3.5)
      out.push_back({line, it.placement.what + format(" stands %.1f m off the road", d)});
    else if (!s->road)
      out.push_back({line, it.placement.what + " sits over a gap"});
  }
  return out;
}

std::vector<Problem> checkPlainRoad(const LevelDescription& level, const TrackLayout& track) {
  std::vector<Problem> out;
  PlainRoad plain = measurePlainRoad(level, track);
  PlainStretch longest = plain.longest();
  auto where = [](const PlainStretch& p) {
    char text[160];
    std::snprintf(text, sizeof text, "from %.0f m to %.0f m along the road (lines %d to %d)",
                  p.from, p.to, p.firstLine, p.lastLine);
    return std::string(text);
  };
  if (plain.share() > kMostPlainShare)
    out.push_back({0, format("%.1f %% of the %.0f m up to the finish is plain road, more than "
                             "%.0f %%",
                             plain.share() * 100, plain.toFinish, kMostPlainShare * 100) +
                          "; the longest stretch runs " + where(longest)});
  for (const PlainStretch& p : plain.stretches)
    if (p.length() > kLongestPlainStretch)
      out.push_back({p.firstLine, format("%.0f m of plain road at a stretch, more than %.0f m: ",
                                         p.length(), kLongestPlainStretch) +
                                      where(p)});
  return out;
}

std::vector<Problem> checkHazardsOnLine(const LevelTarget& target, const TrackLayout& track) {
  std::vector<Problem> out;
  // These modes ask the driver to pick a lane or a moment somewhere in every level.
  std::string mode = kModeNames.at(static_cast<std::size_t>(target.mode));
  bool asks = std::find(std::begin(kModesWithHazardsOnLine), std::end(kModesWithHazardsOnLine),
                        mode) != std::end(kModesWithHazardsOnLine);
  if (asks && hazardsOnLine(track) == 0)
    out.push_back({0, "no hazard on the racing line (" + mode + " levels need one)"});
  return out;
}

std::vector<std::string> checkLists(const SceneFacts& scene) {
  std::vector<std::string> out;
  for (int mode = 0; mode < 5; ++mode) {
    std::vector<int> entries = tableEntries(mode);
    // The scene lists a level for each description file; the table needs a row for each.
    const std::size_t listed = scene.lists.at(static_cast<std::size_t>(mode)).size();
    if (entries.size() != listed)
      out.push_back(std::string(kModeNames[mode]) + ": the table has " +
                    std::to_string(entries.size()) + " rows, the scene lists " +
                    std::to_string(listed) + " levels");
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
      // Two rows replay level 5's object; every other row plays its own.
      bool replay = (mode == 0 && row == 20) || (mode == 1 && row == 15);
      int expected = replay ? 5 : row;
      std::string name = levelName(mode, row);
      if (entries[row] != expected)
        out.push_back(name + ": the table plays list entry " + std::to_string(entries[row]) +
                      ", expected " + std::to_string(expected));
      const std::vector<std::string>& list = scene.lists.at(static_cast<std::size_t>(mode));
      int entry = entries[row];
      std::string want = levelPath(mode, levelName(mode, entry));
      if (entry < 0 || entry >= static_cast<int>(list.size()))
        out.push_back(name + ": the scene's level list has no entry " + std::to_string(entry));
      else if (list[entry] != want)
        out.push_back(name + ": the scene's list entry " + std::to_string(entry) + " is " +
                      list[entry] + ", expected " + want);
    }
  }
  return out;
}

}  // namespace levels
