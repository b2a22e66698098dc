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
#include "tools/levels/model/LevelSet.h"
#include "tools/levels/model/RoadMeasures.h"

namespace levels {

namespace {

/// The placements counted as hazards: the ones that fail a level or wear the bar.
bool isHazard(const std::string& what) {
  return what == "enemy" || what == "spikes" || what == "obstacle";
}

struct ReportRow {
  std::string name;
  double length = 0, low = 0, high = 0;
  int gaps = 0, lifts = 0;
  std::map<std::string, int> counts;  // placements by kind
  PlainRoad plain;
  std::vector<SetPiece> setPieces;
  std::optional<double> par;      // the time kept in the description
  std::optional<double> seconds;  // the autopilot's time
  bool measured = false;          // seconds come from a drive now, not the par
  std::string failure;            // the drive did not finish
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
  for (const PlacedItem& item : track.items) ++row.counts[item.placement.what];
  row.plain = measurePlainRoad(level.description, track);
  row.setPieces = findSetPieces(level.description, track);
  row.par = level.description.par;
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
  nlohmann::json j = {{"level", row.name},       {"length_m", row.length},  {"lowest_m", row.low},
                      {"highest_m", row.high},   {"gaps", row.gaps},        {"lifts", row.lifts},
                      {"hazards", hazards(row)}, {"placements", row.counts}};
  j["plain_share"] = row.plain.share();
  j["longest_plain_m"] = row.plain.longest().length();
  nlohmann::json pieces = nlohmann::json::array();
  for (const SetPiece& p : row.setPieces) {
    nlohmann::json one = {{"kind", p.kind}, {"at_m", p.at}, {"line", p.line}};
    if (p.kind == "jump" || p.kind == "drop") one["length_m"] = p.length;
    if (p.kind == "drop") one["fall_m"] = p.fall;
    if (p.kind == "bank") one["tilt_degrees"] = p.tilt;
    pieces.push_back(one);
  }
  j["set_pieces"] = pieces;
  j["par_seconds"] = row.par ? nlohmann::json(*row.par) : nlohmann::json();
  j["autopilot_seconds"] = row.seconds ? nlohmann::json(*row.seconds) : nlohmann::json();
  j["measured"] = row.measured;
  if (!row.failure.empty()) j["failure"] = row.failure;
  return j;
}

std::string setPieceList(const ReportRow& row) {
  std::string out;
  for (const SetPiece& p : row.setPieces) out += (out.empty() ? "" : ", ") + p.label();
  return out.empty() ? "-" : out;
}

void printTable(const std::vector<ReportRow>& rows) {
  std::printf("%-13s %8s %8s %8s %4s %5s %7s %5s %5s %5s %9s %6s %8s  %s\n", "level", "length",
              "lowest", "highest", "gaps", "lifts", "hazards", "nitro", "flags", "boxes",
              "autopilot", "plain", "longest", "set pieces");
  for (const ReportRow& r : rows) {
    std::string time =
        r.failure.empty() ? (r.seconds ? formatSeconds(*r.seconds) : std::string("-")) : "FAIL";
    std::printf("%-13s %7.0fm %7.1fm %7.1fm %4d %5d %7d %5d %5d %5d %9s %5.0f%% %7.0fm  %s\n",
                r.name.c_str(), r.length, r.low, r.high, r.gaps, r.lifts, hazards(r),
                count(r, "nitro"), count(r, "flag"), count(r, "box"), time.c_str(),
                r.plain.share() * 100, r.plain.longest().length(), setPieceList(r).c_str());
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
