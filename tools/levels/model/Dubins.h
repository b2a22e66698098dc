#pragma once

#include <vector>

#include "tools/levels/model/Geometry.h"

namespace levels {

/// One leg of a plan path: an arc (turnRate degrees per metre, + right) or a line (0).
struct DubinsLeg {
  double length = 0;
  double turnRate = 0;
};

/// The shortest plan path from one pose to another made of a bend, a straight and a bend
/// of one radius.
struct DubinsPath {
  bool valid = false;
  std::vector<DubinsLeg> legs;
  double length() const {
    double l = 0;
    for (const DubinsLeg& leg : legs) l += leg.length;
    return l;
  }
};

/// Headings are yaws in degrees (0 along +Z, 90 along +X); heights are ignored.
DubinsPath shortestDubins(Vec3 from, double fromYaw, Vec3 to, double toYaw, double radius);

/// Where a plan path from a pose ends, and its heading there (for checking a path).
Vec3 endOf(const DubinsPath& path, Vec3 from, double fromYaw, double* endYaw);

}  // namespace levels
