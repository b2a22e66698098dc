// `report`: a table of the levels: length, height range, what is on the road, and the
// autopilot's time with the free car (the par kept in the description, or measured afresh
// with --drive).

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/GameRegistration.h"
#include "tools/levels/LevelTool.h"
#include "tools/levels/ProveRunner.h"
#include "tools/levels/model/Hazards.h"
#include "tools/levels/model/LevelSet.h"

namespace levels {

namespace {

struct ReportRow {
  std::string name;
  double length = 0, low = 0, high = 0;
  int gaps = 0, lifts = 0;
  int onLine = 0;                     // hazards reaching the racing line
  std::map<std::string, int> counts;  // placements by kind
  std::optional<double> seconds;      // the autopilot's time
  bool measured = false;              // seconds come from a drive now, not the par
  std::string failure;                // the drive did not finish
};

ReportRow describe(const LoadedLevel& level) {
  ReportRow row;
  row.name = level.target.name;
  const TrackLayout& track = level.track;
  row.length = track.length();
  if (!track.samples.empty()) {
    auto [lo, hi] =
        std::minmax_element(track.samples.begin(), track.samples.end(),
                            [](const Sample& a, const Sample& b) { return a.p.y < b.p.y; });
    row.low = lo->p.y;
    row.high = hi->p.y;
  }
  row.gaps = static_cast<int>(track.gaps.size());
  row.lifts = static_cast<int>(track.lifts.size());
  row.onLine = hazardsOnLine(track);
  for (const PlacedItem& item : track.items) ++row.counts[item.placement.what];
  row.seconds = level.description.par;
  return row;
}

int hazards(const ReportRow& row) {
  int n = 0;
  for (const auto& [what, count] : row.counts)
    if (isHazard(what)) n += count;
  return n;
}

int count(const ReportRow& row, const char* what) {
  auto it = row.counts.find(what);
  return it == row.counts.end() ? 0 : it->second;
}

nlohmann::json toJson(const ReportRow& row) {
  nlohmann::json j = {{"level", row.name},       {"length_m", row.length},
                      {"lowest_m", row.low},     {"highest_m", row.high},
                      {"gaps", row.gaps},        {"lifts", row.lifts},
                      {"hazards", hazards(row)}, {"hazards_on_line", row.onLine},
                      {"placements", row.counts}};
  j["autopilot_seconds"] = row.seconds ? nlohmann::json(*row.seconds) : nlohmann::json();
  j["measured"] = row.measured;
  if (!row.failure.empty()) j["failure"] = row.failure;
  return j;
}

void printTable(const std::vector<ReportRow>& rows) {
  std::printf("%-13s %8s %8s %8s %4s %5s %7s %7s %5s %5s %5s %9s\n", "level", "length", "lowest",
              "highest", "gaps", "lifts", "hazards", "on line", "nitro", "flags", "boxes",
              "autopilot");
  for (const ReportRow& r : rows) {
    std::string time =
        r.failure.empty() ? (r.seconds ? formatSeconds(*r.seconds) : std::string("-")) : "FAIL";
    std::printf("%-13s %7.0fm %7.1fm %7.1fm %4d %5d %7d %7d %5d %5d %5d %9s\n", r.name.c_str(),
                r.length, r.low, r.high, r.gaps, r.lifts, hazards(r), r.onLine, count(r, "nitro"),
                count(r, "flag"), count(r, "box"), time.c_str());
  }
}

}  // namespace

int runReport(Args args) {
  std::string root = takeOption(args, "root", defaultRoot());
  bool json = takeFlag(args, "json");
  bool drive = takeFlag(args, "drive");
  LevelSet set;
  std::string why;
  if (!loadLevels(root, args, set, &why)) {
    std::fprintf(stderr, "skyway-levels: %s\n", why.c_str());
    return 2;
  }
  std::vector<ReportRow> rows;
  for (const LoadedLevel& level : set.levels) rows.push_back(describe(level));

  if (drive) {
    game::registerEveryModule();
    engine::Log::setEchoToStandardError(false);
    DriveFolder folder;
    ProveSettings settings;
    settings.packagedDir = assetsFolder(root);
    ProveRunner runner(settings, folder.path());
    for (size_t i = 0; i < rows.size(); ++i) {
      const LevelTarget& target = set.levels[i].target;
      if (target.rows.empty()) continue;  // no row plays it: nothing to drive
      ProveResult r = runner.drive({target.mode, target.rows.front().row});
      rows[i].measured = true;
      rows[i].seconds = r.seconds;
      if (!r.finished) rows[i].failure = r.failure;
    }
  }

  if (json) {
    nlohmann::json out = nlohmann::json::array();
    for (const ReportRow& r : rows) out.push_back(toJson(r));
    std::printf("%s\n", out.dump(2).c_str());
  } else {
    printTable(rows);
  }
  return 0;
}

}  // namespace levels
