#pragma once

#include <string>
#include <vector>

#include "tools/levels/ProveRunner.h"

namespace levels {

/// How one model's drives compare with the free car's over the same levels.
struct ModelComparison {
  int model = 0;
  int drives = 0;
  int finished = 0;
  /// Levels both this model and the free car finished, and their total times there, s.
  int compared = 0;
  double seconds = 0;
  double freeSeconds = 0;
  /// The share of the free car's time this model saves (0.1: 10 % faster; below 0 slower).
  double saving() const { return freeSeconds > 0 ? 1 - seconds / freeSeconds : 0; }
};

/// One entry per model driven, in model order, the free car's own among them. A level only
/// one of the two finished is left out of the times: a fail says nothing about pace.
std::vector<ModelComparison> compareWithFreeCar(const std::vector<ProveResult>& results);

/// "model 26: 67/67 finished, 6189.3 s against 6894.5 s of the free car on 67 levels, 10.2 %
/// faster".
std::string comparisonLine(const ModelComparison& c);

}  // namespace levels
