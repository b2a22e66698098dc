/*
 * Sums up each model's drives and sets its total time against model 0's, over the levels both
 * finished, then words the result as a line of text.
 */
#include "tools/levels/ProveCompare.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace levels {

std::vector<ModelComparison> compareWithFreeCar(const std::vector<ProveResult>& results) {
  std::map<std::pair<int, int>, double> freeTimes;  // (mode, index) -> the free car's time
  // A pass of its own, so the comparison does not depend on model 0 standing first in the results.
  for (const ProveResult& r : results)
    if (r.model == 0 && r.finished) freeTimes[{r.level.mode, r.level.index}] = r.seconds;
  std::map<int, ModelComparison> byModel;
  for (const ProveResult& r : results) {
    ModelComparison& c = byModel[r.model];
    c.model = r.model;
    ++c.drives;
    if (!r.finished) continue;
    ++c.finished;
    auto free = freeTimes.find({r.level.mode, r.level.index});
    // Such a drive counts as finished but not as compared, so both totals cover the same levels.
    if (free == freeTimes.end()) continue;
    ++c.compared;
    c.seconds += r.seconds;
    c.freeSeconds += free->second;
  }
  std::vector<ModelComparison> out;
  for (auto& [model, c] : byModel) out.push_back(c);
  return out;
}

std::string comparisonLine(const ModelComparison& c) {
  char line[200];
  // 90 s against 100 s gives 10, printed as "10.0 % faster"; 110 s gives -10, printed as "10.0 %
  // slower".
  double saving = c.saving() * 100;
  std::snprintf(line, sizeof line,
                "model %d: %d/%d finished, %.1f s against %.1f s of the free car on %d levels, "
                "%.1f %% %s",
                c.model, c.finished, c.drives, c.seconds, c.freeSeconds, c.compared,
                std::fabs(saving), saving >= 0 ? "faster" : "slower");
  return line;
}

}  // namespace levels
