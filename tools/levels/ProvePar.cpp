#include "tools/levels/ProvePar.h"

#include <fstream>
#include <sstream>

#include "tools/levels/model/LevelSet.h"

namespace levels {

bool writeParTimes(const std::filesystem::path& root, const std::vector<ProveResult>& results,
                   std::string* why) {
  LevelSet set;
  if (!loadLevels(root, {}, set, why)) return false;
  for (const LoadedLevel& level : set.levels) {
    // A level object's par is the time of the first row that plays it; an object no row
    // plays has none.
    if (level.target.rows.empty()) continue;
    int row = level.target.rows.front().row;
    const ProveResult* drive = nullptr;
    for (const ProveResult& r : results)
      if (r.model == 0 && r.finished && r.level.mode == level.target.mode && r.level.index == row)
        drive = &r;
    if (!drive) continue;
    std::string text, cannot;
    if (!readDescriptionFile(level.source, text, &cannot)) {
      *why = "cannot read " + level.source.string() + ": " + cannot;
      return false;
    }
    std::string updated = withPar(text, drive->seconds);
    if (updated == text) continue;
    std::ofstream out(level.source, std::ios::trunc);
    out << updated;
    if (!out) {
      *why = "cannot write " + level.source.string();
      return false;
    }
  }
  return true;
}

}  // namespace levels
