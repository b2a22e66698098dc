#include "tools/levels/model/Dubins.h"

#include <cmath>
#include <limits>

namespace levels {

namespace {

double mod2pi(double a) {
  double r = std::fmod(a, 2 * kPi);
  return r < 0 ? r + 2 * kPi : r;
}

}  // namespace

Vec3 endOf(const DubinsPath& path, Vec3 from, double fromYaw, double* endYaw) {
  Vec3 p = from;
  double yaw = fromYaw;
  for (const DubinsLeg& leg : path.legs) {
    double turn = leg.turnRate * leg.length;
    if (std::fabs(turn) < 1e-9) {
      p = p + forwardOf(yaw) * leg.length;
    } else {
      double r = leg.length / radians(std::fabs(turn));
      double chord = 2 * r * std::sin(radians(std::fabs(turn)) / 2);
      p = p + forwardOf(yaw + turn / 2) * chord;
    }
    yaw += turn;
  }
  if (endYaw) *endYaw = wrapDegrees(yaw);
  return p;
}

DubinsPath shortestDubins(Vec3 from, double fromYaw, Vec3 to, double toYaw, double radius) {
  // In the plan's (x, z) frame with angles counter-clockwise from +X, a left turn raises the
  // angle; a game yaw is the angle 90 degrees less, measured the other way.
  double th0 = radians(90 - fromYaw), th1 = radians(90 - toYaw);
  double dx = to.x - from.x, dz = to.z - from.z;
  double d = std::hypot(dx, dz) / radius;
  double phi = std::atan2(dz, dx);
  double a = mod2pi(th0 - phi), b = mod2pi(th1 - phi);
  double sa = std::sin(a), sb = std::sin(b), ca = std::cos(a), cb = std::cos(b);
  double cab = std::cos(a - b);
  struct Word {
    double t, p, q;
    int first, last;  // +1 left, -1 right
    bool ok;
  };
  std::vector<Word> words;
  {  // LSL
    double p2 = 2 + d * d - 2 * cab + 2 * d * (sa - sb);
    if (p2 >= 0) {
      double tmp = std::atan2(cb - ca, d + sa - sb);
      words.push_back({mod2pi(-a + tmp), std::sqrt(p2), mod2pi(b - tmp), 1, 1, true});
    }
  }
  {  // RSR
    double p2 = 2 + d * d - 2 * cab + 2 * d * (sb - sa);
    if (p2 >= 0) {
      double tmp = std::atan2(ca - cb, d - sa + sb);
      words.push_back({mod2pi(a - tmp), std::sqrt(p2), mod2pi(-b + tmp), -1, -1, true});
    }
  }
  {  // LSR
    double p2 = -2 + d * d + 2 * cab + 2 * d * (sa + sb);
    if (p2 >= 0) {
      double p = std::sqrt(p2);
      double tmp = std::atan2(-ca - cb, d + sa + sb) - std::atan2(-2.0, p);
      words.push_back({mod2pi(-a + tmp), p, mod2pi(-mod2pi(b) + tmp), 1, -1, true});
    }
  }
  {  // RSL
    double p2 = -2 + d * d + 2 * cab - 2 * d * (sa + sb);
    if (p2 >= 0) {
      double p = std::sqrt(p2);
      double tmp = std::atan2(ca + cb, d - sa - sb) - std::atan2(2.0, p);
      words.push_back({mod2pi(a - tmp), p, mod2pi(b - tmp), -1, 1, true});
    }
  }
  DubinsPath best;
  double bestLength = std::numeric_limits<double>::infinity();
  double rate = degrees(1.0 / radius);  // degrees per metre on a bend
  for (const Word& w : words) {
    DubinsPath path;
    path.valid = true;
    // A left turn lowers the game yaw.
    path.legs = {
        {w.t * radius, -w.first * rate}, {w.p * radius, 0}, {w.q * radius, -w.last * rate}};
    double yaw = 0;
    Vec3 end = endOf(path, from, fromYaw, &yaw);
    // Only a word that really lands on the goal counts.
    if (std::hypot(end.x - to.x, end.z - to.z) > 0.05 || std::fabs(wrapDegrees(yaw - toYaw)) > 0.1)
      continue;
    if (path.length() < bestLength) {
      bestLength = path.length();
      best = path;
    }
  }
  return best;
}

}  // namespace levels
