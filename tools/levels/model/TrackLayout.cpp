#include "tools/levels/model/TrackLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/math/Quaternion.h"
#include "game/vehicles/car/LiftMarkers.h"
#include "tools/levels/model/Dubins.h"
#include "tools/levels/model/Hazards.h"

namespace levels {

namespace {

// Samples along a piece: the description's ranges keep this small, and a count past them
// is held rather than cast past the int range.
constexpr double kMostSamples = 1e6;
int sampleCount(double wanted, int least) {
  if (!(wanted > least)) return least;
  return static_cast<int>(std::ceil(std::min(wanted, kMostSamples)));
}

constexpr double kStep = 1.0;             // sample spacing, m
constexpr double kChordTolerance = 0.15;  // how far the line may leave a slab, m
constexpr double kMaxSlab = 40.0;         // longest slab, m
constexpr double kRollTolerance = 1.0;    // bank change within one slab, degrees

double smooth(double u) {
  u = std::clamp(u, 0.0, 1.0);
  return u * u * (3 - 2 * u);
}

/// Bank in and out over the first and last fifth of a banked piece.
double bankShare(double u) {
  if (u < 0.2) return smooth(u / 0.2);
  if (u > 0.8) return smooth((1 - u) / 0.2);
  return 1;
}

class Builder {
 public:
  Builder(TrackLayout& out, double width) : out_(out), width_(width) {
    Sample start;
    start.p = kStart;
    start.width = width;
    out_.samples.push_back(start);
  }

  const Sample& last() const { return out_.samples.back(); }
  double width() const { return width_; }
  void setWidth(double w) { width_ = w; }

  /// Road (or a gap) along an arc or line: turnRate in degrees per metre (+ right),
  /// rise(u) the height gained at share u, roll(u) the bank.
  void run(int piece, double length, double turnRate, const std::function<double(double)>& rise,
           const std::function<double(double)>& roll, bool road, double width) {
    int n = sampleCount(length / kStep, 1);
    double ds = length / n;
    Sample base = last();
    Vec3 p = base.p;
    double yaw = base.yaw;
    for (int k = 1; k <= n; ++k) {
      double turn = turnRate * ds;
      double chord = std::fabs(turn) < 1e-9 ? ds
                                            : 2 * (ds / radians(std::fabs(turn))) *
                                                  std::sin(radians(std::fabs(turn)) / 2);
      Vec3 f = forwardOf(yaw + turn / 2);
      p = p + f * chord;
      yaw += turn;
      double u = static_cast<double>(k) / n;
      Sample s;
      s.p = {p.x, base.p.y + rise(u), p.z};
      s.yaw = wrapDegrees(yaw);
      s.roll = roll(u);
      s.width = width;
      s.s = last().s + (s.p - last().p).length();
      s.piece = piece;
      s.road = road;
      out_.samples.push_back(s);
    }
  }

  void straight(int piece, double length, double rise, double width) {
    run(
        piece, length, 0, [rise](double u) { return rise * smooth(u); }, [](double) { return 0.0; },
        true, width);
  }

  /// A vertical loop of the given radius from level road. Seen along its axis the line
  /// eases from straight into the circle and out of it again, so the cars take up the turn
  /// over a few metres instead of at once. The road winds once round that shape with its
  /// axis level and a little askew to the way in: the road out comes down `shift` to the
  /// right of the road in and runs on beside it along the same heading. The line keeps one
  /// angle to the axis all the way, the straight way round such a shape: a car holding its
  /// wheel straight follows it. The road's normal points into the loop.
  void loop(int piece, double radius, double shift, double width) {
    // The way in is taken at the loop's own speed: faster would press the cars harder than
    // their springs and stops carry.
    for (auto it = out_.samples.rbegin(); it != out_.samples.rend(); ++it) {
      if (last().s - it->s > kLoopApproach || !it->road) break;
      it->limit = loopEntrySpeed(radius);
    }
    Sample base = last();
    Vec3 f = forwardOf(base.yaw), r = rightOf(base.yaw), up{0, 1, 0};
    double ease = radius;                    // length of each easing, m
    double round = 2 * kPi * radius - ease;  // length at full curvature, m
    double around = round + 2 * ease;        // the whole way round, seen along the axis
    auto curvature = [&](double d) {
      double k = 1 / radius;
      if (d < ease) return k * d / ease;
      if (d > ease + round) return k * (around - d) / ease;
      return k;
    };
    // The shape seen along the axis: how far on and up each sample lies, and its turn.
    struct Point {
      double on, rise, turn, d;
    };
    std::vector<Point> shape;
    int n = sampleCount(around / kStep, 16);
    constexpr int kSub = 20;  // integration steps per sample
    double h = around / (n * kSub);
    Point at{0, 0, 0, 0};
    for (int k = 1; k <= n; ++k) {
      for (int m = 0; m < kSub; ++m) {
        double c = curvature(at.d + h / 2);
        at.on += std::cos(at.turn + c * h / 2) * h;
        at.rise += std::sin(at.turn + c * h / 2) * h;
        at.turn += c * h;
        at.d += h;
      }
      shape.push_back(at);
    }
    // The lean that puts the way out `shift` to the right of the way in.
    double lean = std::asin(std::clamp(shift / (around - at.on), 0.0, 0.5));
    Vec3 axis = r * std::cos(lean) + f * std::sin(lean);
    Vec3 ahead = f * std::cos(lean) - r * std::sin(lean);  // level, square to the axis
    for (int k = 1; k <= n; ++k) {
      const Point& q = shape[static_cast<std::size_t>(k - 1)];
      Sample s;
      s.p = base.p + ahead * q.on + up * q.rise + axis * (q.d * std::tan(lean));
      s.up = up * std::cos(q.turn) - ahead * std::sin(q.turn);
      s.yaw = base.yaw;
      s.width = width;
      s.s = last().s + (s.p - last().p).length();
      s.piece = piece;
      s.road = true;
      s.loop = k < n;  // the last sample is back on level road
      if (k == n) {
        s.p.y = base.p.y;  // back down exactly
        s.up = up;
      }
      out_.samples.push_back(s);
    }
  }

  /// Moves the line without road in between (a lift carries the car).
  void jumpTo(int piece, Vec3 p) {
    Sample s = last();
    s.s += (p - s.p).length();
    s.p = p;
    s.piece = piece;
    s.road = false;
    s.lifted = true;
    out_.samples.push_back(s);
  }

 private:
  TrackLayout& out_;
  double width_;
};

double bankSign() {
  // The roll that lowers the right edge: whichever sign takes +X below the horizon.
  engine::Vector3 r = engine::Quaternion::euler(0, 0, 10) * engine::Vector3{1, 0, 0};
  return r.y < 0 ? 1.0 : -1.0;
}

Vec3 unit(Vec3 v) {
  double l = v.length();
  return l > 0 ? v * (1 / l) : v;
}
double dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// One short slab per step round a loop, its top square to the normal between the two ends.
Slab loopSlab(const Sample& from, const Sample& to) {
  Slab slab;
  slab.a = from.p;
  slab.b = to.p;
  slab.width = to.width;
  slab.piece = to.piece;
  Vec3 along = unit(to.p - from.p);
  Vec3 up = from.up + to.up;
  slab.up = unit(up - along * dot(up, along));
  return slab;
}

void cutSlabs(TrackLayout& t) {
  const std::vector<Sample>& s = t.samples;
  std::size_t i = 0;
  while (i + 1 < s.size()) {
    if (!s[i + 1].road) {
      ++i;
      continue;
    }
    if (s[i + 1].loop || (s[i].loop && s[i + 1].piece == s[i].piece)) {
      t.slabs.push_back(loopSlab(s[i], s[i + 1]));
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    auto fits = [&](std::size_t end) {
      if (!s[end].road || s[end].piece != s[i + 1].piece || s[end].width != s[i + 1].width)
        return false;
      if (s[end].s - s[i].s > kMaxSlab) return false;
      Vec3 a = s[i].p, c = s[end].p - a;
      double cc = c.x * c.x + c.y * c.y + c.z * c.z;
      for (std::size_t k = i + 1; k < end; ++k) {
        if (std::fabs(s[k].roll - s[i + 1].roll) > kRollTolerance) return false;
        Vec3 d = s[k].p - a;
        double w = (d.x * c.x + d.y * c.y + d.z * c.z) / cc;
        Vec3 off = d - c * w;
        if (off.length() > kChordTolerance) return false;
      }
      return std::fabs(s[end].roll - s[i + 1].roll) <= kRollTolerance;
    };
    while (j + 1 < s.size() && fits(j + 1)) ++j;
    Slab slab;
    slab.a = s[i].p;
    slab.b = s[j].p;
    slab.width = s[j].width;
    slab.roll = (s[i + 1].roll + s[j].roll) / 2;
    slab.piece = s[j].piece;
    t.slabs.push_back(slab);
    i = j;
  }
  // In a bend neighbouring slabs meet at an angle: each reaches on by what the turn opens
  // at the road's edge, so the outer edge has no notch to drop into.
  auto heading = [](const Slab& sl) { return std::atan2(sl.b.x - sl.a.x, sl.b.z - sl.a.z); };
  // Round a loop they meet at an angle about the road's cross axis: the overlap closes the
  // wedge that opens underneath.
  auto pitchTurn = [](const Slab& x, const Slab& y) {
    return std::acos(std::clamp(dot(unit(x.b - x.a), unit(y.b - y.a)), -1.0, 1.0));
  };
  for (std::size_t k = 0; k < t.slabs.size(); ++k) {
    double turn = 0;
    for (std::size_t m : {k - 1, k + 1}) {
      if (m >= t.slabs.size()) continue;
      const Slab& o = t.slabs[m];
      bool touching = (o.b - t.slabs[k].a).length() < 0.01 || (o.a - t.slabs[k].b).length() < 0.01;
      if (!touching) continue;
      double d = t.slabs[k].up || o.up
                     ? 0
                     : std::fabs(std::remainder(heading(o) - heading(t.slabs[k]), 2 * kPi));
      if (t.slabs[k].up) d = pitchTurn(o, t.slabs[k]) * kThickness / t.slabs[k].width;
      turn = std::max(turn, d);
    }
    t.slabs[k].overlap = 0.25 + t.slabs[k].width * turn;
  }
}

/// The default sideways place of a kind on a road of the given width, m (+ right).
double defaultSide(const std::string& what, double width, int count, bool edge) {
  double sign = count % 2 ? -1 : 1;
  if (what == "flag") return sign * (width / 2 - 1);
  if (what == "box") return sign * std::min(3.0, width / 2 - 1.2);
  return edge ? sign * (width / 2 - 1) : 0;
}

double liftOf(const std::string& what) {
  if (what == "nitro") return 1.2;
  if (what == "flag") return 2.0;
  if (what == "box" || what == "obstacle") return 1.0;
  if (what == "spikes") return 0.0;
  if (what == "booster") return 0.5;
  if (what == "pillar") return -(kThickness + kPillarHeight / 2);
  return 1.5;  // enemy, stunt markers, caron
}

void placeItems(const LevelDescription& level, TrackLayout& t) {
  const std::vector<Sample>& s = t.samples;
  int count = 0;
  for (int pi = 0; pi < static_cast<int>(level.pieces.size()); ++pi) {
    auto first = std::find_if(s.begin(), s.end(), [pi](const Sample& x) { return x.piece == pi; });
    if (first == s.end()) continue;
    std::size_t begin = static_cast<std::size_t>(first - s.begin()) - 1;  // the piece's start
    std::size_t end = begin;
    while (end + 1 < s.size() && s[end + 1].piece == pi) ++end;
    for (const Placement& p : level.pieces[pi].placements) {
      // A stunt zone's end may lie on a later piece: the zone runs on along the road.
      std::vector<std::pair<double, std::size_t>> spots{{p.at, end}};
      if (p.what == "stunt") spots.push_back({p.at + p.length, s.size() - 1});
      for (auto [at, last] : spots) {
        double target = s[begin].s + at;
        std::size_t k = begin;
        while (k < last && s[k + 1].s < target) ++k;
        const Sample& a = s[k];
        const Sample& b = s[std::min(k + 1, last)];
        double u = b.s > a.s ? std::clamp((target - a.s) / (b.s - a.s), 0.0, 1.0) : 0;
        PlacedItem item;
        item.placement = p;
        item.pastEnd = target > s[last].s + 0.01;
        Vec3 road = a.p + (b.p - a.p) * u;
        if (item.pastEnd) road = s[last].p + forwardOf(s[last].yaw) * (target - s[last].s);
        item.roadPoint = road;
        item.yaw = b.yaw;
        item.width = b.width;
        bool edge = p.side && std::fabs(*p.side) > 1e8;
        double fallback = isHazard(p.what) ? defaultHazardSide(p.what, b.width, pi)
                                           : defaultSide(p.what, b.width, count, edge);
        item.side = p.side && !edge ? *p.side : fallback;
        if (edge) item.side = std::copysign(std::fabs(item.side), *p.side);
        item.position = road + rightOf(item.yaw) * item.side + Vec3{0, liftOf(p.what), 0};
        item.piece = pi;
        item.s = target;
        // How long the road has been this wide: a driver moving across for a hazard must
        // not start before, on a narrower road.
        std::size_t from = k;
        while (from > 0 && s[from].width >= item.width - 1e-6 && s[from].road) --from;
        item.runUp = std::max(0.0, target - s[from].s);
        t.items.push_back(item);
      }
      ++count;
    }
  }
}

}  // namespace

double modeWidth(int mode) {
  return mode == 1 ? 10.0 : 12.0;
}

TrackLayout layOut(const LevelDescription& level, Vec3 finish, double finishYaw,
                   double startWidth) {
  TrackLayout t;
  Builder b(t, startWidth);
  auto flat = [](double) { return 0.0; };
  double lastKickerRise = 0;
  static const double kBank = bankSign();
  for (int i = 0; i < static_cast<int>(level.pieces.size()); ++i) {
    const PieceSpec& p = level.pieces[i];
    double rise = p.number("rise", 0);
    if (p.kind == "width") {
      b.setWidth(p.value);
    } else if (p.kind == "straight" || p.kind == "ramp") {
      b.straight(i, p.value, rise, b.width());
    } else if (p.kind == "beam") {
      b.straight(i, p.value, rise, p.number("w", 3));
    } else if (p.kind == "kicker") {
      b.run(
          i, p.value, 0, [rise](double u) { return rise * u; }, flat, true, b.width());
    } else if (p.kind == "gap") {
      double drop = p.number("drop", lastKickerRise > 0 ? lastKickerRise : 0.5);
      Gap g;
      g.from = b.last().p;
      g.yaw = b.last().yaw;
      g.width = b.width();
      g.catchDepth = p.number("catch", 9);
      g.piece = i;
      b.run(
          i, p.value, 0, [drop](double u) { return -drop * u; }, flat, false, b.width());
      g.to = b.last().p;
      t.gaps.push_back(g);
    } else if (p.kind == "curve" || p.kind == "bank") {
      double r = p.number("r", 50);
      double length = radians(std::fabs(p.value)) * r;
      double rate = p.value / length;
      double tilt = p.number("tilt", 0) * (p.value > 0 ? 1 : -1) * kBank;
      b.run(
          i, length, rate, [rise](double u) { return rise * smooth(u); },
          [tilt](double u) { return tilt * bankShare(u); }, true, b.width());
    } else if (p.kind == "lift") {
      const ::LiftMarker* tag = findLiftTag(p.tag);
      Lift lift;
      lift.at = b.last().p;
      lift.yaw = b.last().yaw;
      lift.width = b.width();
      lift.tag = p.tag;
      lift.piece = i;
      t.lifts.push_back(lift);
      // The lower road runs on a little past the marker and the upper one starts well before
      // it, so the lifted car always comes down on a deck.
      b.straight(i, 2, 0, b.width());
      Vec3 upper = lift.at + Vec3{tag->shiftX, tag->rise, 0} - forwardOf(lift.yaw) * 8;
      b.jumpTo(i, upper);
      b.straight(i, 20, 0, b.width());
    } else if (p.kind == "loop") {
      b.loop(i, p.value, p.number("shift", loopShift(b.width())), b.width());
    } else if (p.kind == "finish") {
      double r = p.number("r", kJoinRadius);
      Vec3 approach = finish - forwardOf(finishYaw) * kApproach;
      const Sample from = b.last();
      DubinsPath path = shortestDubins(from.p, from.yaw, approach, finishYaw, r);
      if (!path.valid) {
        t.problems.push_back({p.line, "finish: no way found to the finish"});
        break;
      }
      double total = path.length();
      double climb = finish.y - from.p.y;
      double done = 0;
      for (const DubinsLeg& leg : path.legs) {
        if (leg.length < 1e-6) continue;
        double u0 = done / total, u1 = (done + leg.length) / total;
        double base = climb * smooth(u0);
        b.run(
            i, leg.length, leg.turnRate,
            [=](double u) { return climb * smooth(u0 + (u1 - u0) * u) - base; }, flat, true,
            b.width());
        done += leg.length;
      }
      // Put the line exactly on the approach: the join ends within centimetres of it.
      b.straight(i, kApproach, 0, b.width());
      t.finishAt = b.last().s;
      b.straight(i, kRunOut, 0, b.width());
      double slope = total > 0 ? std::fabs(climb) * 1.5 / total : 0;
      if (slope > 0.25) {
        char m[160];
        std::snprintf(m, sizeof m,
                      "finish: the join must climb %.0f m over %.0f m (slope %.2f); lay more road "
                      "before the finish",
                      climb, total, slope);
        t.problems.push_back({p.line, m});
      }
    }
    lastKickerRise = p.kind == "kicker" ? rise : 0;
  }
  cutSlabs(t);
  placeItems(level, t);
  return t;
}

bool hasLoop(const TrackLayout& t) {
  return std::any_of(t.samples.begin(), t.samples.end(), [](const Sample& s) { return s.loop; });
}

double loopEntrySpeed(double radius) {
  constexpr double kPress = 4.5;  // the bottom's pull, in weights
  return std::sqrt(kPress * 9.81 * radius) * 3.6;
}

std::vector<std::size_t> routeSamples(const TrackLayout& t) {
  constexpr std::size_t kLoopStride = 3;  // samples between route points round a loop
  std::vector<std::size_t> out;
  const std::vector<Sample>& s = t.samples;
  if (s.empty()) return out;
  out.push_back(0);
  std::size_t last = 0;
  for (std::size_t k = 1; k + 1 < s.size(); ++k) {
    if (s[k + 1].loop && !s[k].loop) {
      out.push_back(k);  // where the loop begins
      last = k;
      continue;
    }
    if (s[k].loop || s[k - 1].loop) {
      // Round a loop the line bends a few degrees a metre: points close enough to follow
      // it, and one where it lands back on level road.
      if (k - last >= kLoopStride || !s[k].loop) {
        out.push_back(k);
        last = k;
      }
      continue;
    }
    bool inJump = !s[k].road || (k + 1 < s.size() && !s[k + 1].road);
    if (inJump) {
      // Across a gap the route runs straight from before the lip to the landing; at a lift
      // it goes through the marker and on from the upper road.
      if (s[k + 1].lifted) {
        out.push_back(k);
        last = k;
      }
      continue;
    }
    double gap = s[k].s - s[last].s;
    double turn = std::fabs(wrapDegrees(s[k].yaw - s[last].yaw));
    if (gap >= 30 || (gap >= 10 && turn > 1) || !s[last].road) {
      if (!s[last].road && s[k].s - s[last].s < 3 && !s[last].lifted) continue;
      out.push_back(k);
      last = k;
    }
  }
  out.push_back(s.size() - 1);
  return out;
}

std::vector<Vec3> routePoints(const TrackLayout& t, std::vector<Vec3>* ups) {
  std::vector<Vec3> out;
  if (ups) ups->clear();
  for (std::size_t k : routeSamples(t)) {
    const Sample& x = t.samples[k];
    out.push_back(x.p + x.up * 0.5);
    if (ups) ups->push_back(x.up);
  }
  return out;
}

}  // namespace levels
