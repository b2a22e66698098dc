#include "tools/levels/model/RouteSpeeds.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace levels {

namespace {

constexpr double kGravity = 9.81;
// A car that has been in the air this long is pulled down at three times gravity (its grip
// helper adds twice its weight), s.
constexpr double kAirGrace = 0.3;
constexpr double kHeavyFall = 3;
// The car's own length, which has to clear the gap as well, m.
constexpr double kCarLength = 4.5;
// Room over the least speed that carries a car over, as a share of it.
constexpr double kSpeedRoom = 1.4;
// The limit holds from this far before the lip's piece to this far past the landing, m.
constexpr double kRunUp = 40, kLanding = 30;
constexpr double kKmhPerMs = engine::mathf::kKmhPerMsDouble;
// Roads this narrow or narrower get the careful jumps; on wider ones a long landing still
// leaves room to come back to the line.
constexpr double kNarrowRoad = 10.5;

// How far a car leaving at speed v along the slope flies before it is `drop` below the lip.
double flight(double v, double slope, double drop) {
  double angle = std::atan(slope);
  double vx = v * std::cos(angle), vy = v * std::sin(angle);
  double x = 0, y = 0, t = 0;
  constexpr double dt = 0.005;
  while (t < 20) {
    double g = kGravity * (t < kAirGrace ? 1 : kHeavyFall);
    vy -= g * dt;
    x += vx * dt;
    y += vy * dt;
    t += dt;
    if (vy < 0 && y <= -drop) break;
  }
  return x;
}

}  // namespace

double jumpSpeed(double slope, double length, double drop) {
  double lo = 0, hi = 200;
  for (int i = 0; i < 50; ++i) {
    double mid = 0.5 * (lo + hi);
    (flight(mid, slope, drop) < length + kCarLength ? lo : hi) = mid;
  }
  return hi;
}

double gapSpeed(const TrackLayout& t, const Gap& g) {
  const std::vector<Sample>& s = t.samples;
  auto first =
      std::find_if(s.begin(), s.end(), [&](const Sample& x) { return x.piece == g.piece; });
  double slope = 0;
  if (first != s.end() && first != s.begin()) {
    std::size_t lip = static_cast<std::size_t>(first - s.begin()) - 1;
    std::size_t back = lip >= 3 ? lip - 3 : 0;
    double run = s[lip].s - s[back].s;
    slope = run > 0 ? (s[lip].p.y - s[back].p.y) / run : 0;
  }
  double length = std::hypot(g.to.x - g.from.x, g.to.z - g.from.z);
  return jumpSpeed(slope, length, g.from.y - g.to.y);
}

std::vector<float> routeSpeedLimits(const TrackLayout& t) {
  std::vector<std::size_t> at = routeSamples(t);
  std::vector<float> limits(at.empty() ? 0 : at.size() - 1, 0.0f);
  const std::vector<Sample>& s = t.samples;
  auto cap = [](float& l, double limit) {
    l = l > 0 ? std::min(l, static_cast<float>(limit)) : static_cast<float>(limit);
  };
  for (std::size_t i = 0; i + 1 < at.size(); ++i)
    if (double own = s[at[i + 1]].limit; own > 0) cap(limits[i], own);
  for (const Gap& g : t.gaps) {
    if (g.width > kNarrowRoad) continue;
    auto first =
        std::find_if(s.begin(), s.end(), [&](const Sample& x) { return x.piece == g.piece; });
    if (first == s.end() || first == s.begin()) continue;
    std::size_t lip = static_cast<std::size_t>(first - s.begin()) - 1;
    std::size_t end = lip + 1;
    while (end + 1 < s.size() && s[end + 1].piece == g.piece) ++end;
    double need = gapSpeed(t, g) * kSpeedRoom * kKmhPerMs;
    double limit = std::max(kJumpSpeed, need);
    // Where the lip's own piece starts: the run up counts from there.
    std::size_t start = lip;
    while (start > 0 && s[start - 1].piece == s[lip].piece) --start;
    double from = s[start].s - kRunUp, to = s[end].s + kLanding;
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
      if (s[at[i + 1]].s < from || s[at[i]].s > to) continue;
      cap(limits[i], limit);
    }
  }
  return limits;
}

}  // namespace levels
