#pragma once

#include <cmath>

namespace levels {

/// A level's medal times, s: the most a drive may take for each medal.
struct MedalTimes {
  double gold = 0;
  double silver = 0;
  double bronze = 0;
};

/// The medal times a level gets from its par (the free car's autopilot time), the one rule
/// for all levels until drives of the clean autopilot set them level by level: gold asks for
/// the par itself, silver for 15 % more, bronze for 35 % more, each in whole tenths of a
/// second as the panels show them.
inline MedalTimes medalTimesFromPar(double par) {
  auto tenths = [](double s) { return std::round(s * 10) / 10; };
  return {tenths(par), tenths(par * 1.15), tenths(par * 1.35)};
}

}  // namespace levels
