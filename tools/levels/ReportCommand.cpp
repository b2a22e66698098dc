// `report`: a table of the levels: length, height range, what is on the road, how much of
// it is plain, its set pieces, and the autopilot's time with the free car (the par kept in
// the description, or measured afresh with --drive, which also drives the human-like driver).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberParser.h"
#include "game/GameRegistration.h"
#include "tools/levels/LevelTool.h"
#include "tools/levels/ProveRunner.h"
#include "tools/levels/model/Hazards.h"
#include "tools/levels/model/LevelSet.h"
#include "tools/levels/model/RoadMeasures.h"

namespace levels {

namespace {

// Gathers one row of facts per level and prints the rows as a table or as JSON. describe() fills a
// row from the loaded track and description alone, with the kept par standing in as the
// autopilot's time. With --drive, runReport then overwrites that time and adds both drivers'
// results, matching rows to levels by index. The printing functions only read the rows, so
// loading, describing and driving must all come first.
struct ReportRow {
  std::string name;
  double length = 0, low = 0, high = 0;
  int gaps = 0, lifts = 0;
  int onLine = 0;                     // hazards reaching the racing line
  std::map<std::string, int> counts;  // placements by kind
  PlainRoad plain;
  std::vector<SetPiece> setPieces;
  std::optional<double> par;                    // the time kept in the description
  std::optional<double> seconds;                // the autopilot's time
  bool measured = false;                        // seconds come from a drive now, not the par
  std::string failure;                          // the drive did not finish
  std::optional<ProveResult> autopilot, human;  // the two drivers' drives, with --drive
};

ReportRow describe(const LoadedLevel& level) {
  ReportRow row;
  row.name = level.target.name;
  const TrackLayout& track = level.track;
  row.length = track.length();
  // minmax_element gives end iterators for an empty range, which must not be dereferenced; a track
  // without samples keeps both heights at 0.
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
  // A kind seen for the first time starts at 0 in the map, so only kinds that occur on the track
  // get an entry.
  for (const PlacedItem& item : track.items) ++row.counts[item.placement.what];
  row.plain = measurePlainRoad(level.description, track);
  row.setPieces = findSetPieces(level.description, track);
  row.par = level.description.par;
  // Starts as the par and stays so unless a drive replaces it; row.par keeps the description's
  // figure, so the JSON can show both side by side.
  row.seconds = level.description.par;
  return row;
}

int hazards(const ReportRow& row) {
  int n = 0;
  for (const auto& [what, count] : row.counts)
    if (isHazard(what)) n += count;
  return n;
}

// Looks the kind up with find because the row is const and operator[] would insert; a kind that
// the track lacks counts as 0.
int count(const ReportRow& row, const char* what) {
  auto it = row.counts.find(what);
  return it == row.counts.end() ? 0 : it->second;
}

// Times that are not known are written as null rather than left out, so their keys exist in every
// row. The top-level "failure" key is the exception: it appears only when the autopilot's drive
// failed. humanSettings is needed just for the seed noted beside the human-like drive.
nlohmann::json toJson(const ReportRow& row, const ProveSettings& humanSettings) {
  nlohmann::json j = {{"level", row.name},       {"length_m", row.length},
                      {"lowest_m", row.low},     {"highest_m", row.high},
                      {"gaps", row.gaps},        {"lifts", row.lifts},
                      {"hazards", hazards(row)}, {"hazards_on_line", row.onLine},
                      {"placements", row.counts}};
  j["plain_share"] = row.plain.share();
  j["longest_plain_m"] = row.plain.longest().length();
  nlohmann::json pieces = nlohmann::json::array();
  for (const SetPiece& p : row.setPieces) {
    nlohmann::json one = {{"kind", p.kind}, {"at_m", p.at}, {"line", p.line}};
    // Measures are added only for the kinds they belong to: a drop gets both length and fall, a
    // jump its length, a bank its tilt, and other kinds just the three common keys.
    if (p.kind == "jump" || p.kind == "drop") one["length_m"] = p.length;
    if (p.kind == "drop") one["fall_m"] = p.fall;
    if (p.kind == "bank") one["tilt_degrees"] = p.tilt;
    pieces.push_back(one);
  }
  j["set_pieces"] = pieces;
  j["par_seconds"] = row.par ? nlohmann::json(*row.par) : nlohmann::json();
  j["autopilot_seconds"] = row.seconds ? nlohmann::json(*row.seconds) : nlohmann::json();
  j["measured"] = row.measured;
  // Gives null when there was no drive. The seconds of an unfinished drive run to its end, not to
  // the finish, so they must be read together with "finished".
  auto drive = [](const std::optional<ProveResult>& r, const ProveSettings* human) {
    if (!r) return nlohmann::json();
    nlohmann::json d = {{"finished", r->finished}, {"seconds", r->seconds}};
    if (human) d["seed"] = human->driverSeed;
    if (!r->finished) d["failure"] = r->failure;
    return d;
  };
  j["autopilot"] = drive(row.autopilot, nullptr);
  j["human"] = drive(row.human, &humanSettings);
  if (!row.failure.empty()) j["failure"] = row.failure;
  return j;
}

std::string setPieceList(const ReportRow& row) {
  std::string out;
  for (const SetPiece& p : row.setPieces) out += (out.empty() ? "" : ", ") + p.label();
  return out.empty() ? "-" : out;
}

// Tells three cases apart: "-" for no drive, a time for a finish, and "FAIL" for a drive that
// ended otherwise, whose time would mislead in a column of finish times.
std::string driveCell(const std::optional<ProveResult>& r) {
  if (!r) return "-";
  return r->finished ? formatSeconds(r->seconds) : "FAIL";
}

// The header and the rows are each printed in parts so that the human column can slip in before
// the plain share. Widths must agree between the two: "%7.0fm" fills the 8 characters of "%8s",
// and "%5.0f%%" the 6 of "%6s". A change to one format needs the same change in the other.
void printTable(const std::vector<ReportRow>& rows, bool drove) {
  std::printf("%-13s %8s %8s %8s %4s %5s %7s %7s %5s %5s %5s %9s", "level", "length", "lowest",
              "highest", "gaps", "lifts", "hazards", "on line", "nitro", "flags", "boxes",
              "autopilot");
  if (drove) std::printf(" %7s", "human");
  std::printf(" %6s %8s  %s\n", "plain", "longest", "set pieces");
  for (const ReportRow& r : rows) {
    // The failure is tested first because a failed drive also leaves its seconds in the row;
    // without that order they would pass for a finish time.
    std::string time =
        r.failure.empty() ? (r.seconds ? formatSeconds(*r.seconds) : std::string("-")) : "FAIL";
    std::printf("%-13s %7.0fm %7.1fm %7.1fm %4d %5d %7d %7d %5d %5d %5d %9s", r.name.c_str(),
                r.length, r.low, r.high, r.gaps, r.lifts, hazards(r), r.onLine, count(r, "nitro"),
                count(r, "flag"), count(r, "box"), time.c_str());
    if (drove) std::printf(" %7s", driveCell(r.human).c_str());
    std::printf(" %5.0f%% %7.0fm  %s\n", r.plain.share() * 100, r.plain.longest().length(),
                setPieceList(r).c_str());
  }
}

}  // namespace

int runReport(Args args) {
  std::string root = takeOption(args, "root", defaultRoot());
  bool json = takeFlag(args, "json");
  bool drive = takeFlag(args, "drive");
  // The human-like driver's seed, for --drive.
  ProveSettings human;
  human.driver = ProveDriver::Human;
  std::string seed = takeOption(args, "seed", "1");
  std::optional<std::uint64_t> driverSeed = engine::NumberParser::unsignedInteger(seed, nullptr);
  // Checked even without --drive, so a bad seed ends the command before any level is loaded.
  if (!driverSeed) {
    std::fprintf(stderr, "skyway-levels: --seed takes a whole number, not '%s'\n", seed.c_str());
    return 2;
  }
  human.driverSeed = *driverSeed;
  LevelSet set;
  std::string why;
  // Runs after every option has been taken out, since whatever is left in args is read as level
  // names.
  if (!loadLevels(root, args, set, &why)) {
    std::fprintf(stderr, "skyway-levels: %s\n", why.c_str());
    return 2;
  }
  std::vector<ReportRow> rows;
  // One row per level in the set's order; the drive loop relies on rows[i] and set.levels[i] being
  // the same level.
  for (const LoadedLevel& level : set.levels) rows.push_back(describe(level));

  if (drive) {
    game::registerEveryModule();
    engine::Log::setEchoToStandardError(false);
    DriveFolder folder;
    ProveSettings settings;
    settings.packagedDir = assetsFolder(root);
    human.packagedDir = settings.packagedDir;
    // Both runners live outside the loop because each parses the gameplay scene once and keeps it
    // for all its drives. They differ only in the driver; the world's seed is the same default in
    // both.
    ProveRunner runner(settings, folder.path());
    ProveRunner person(human, folder.path());
    for (size_t i = 0; i < rows.size(); ++i) {
      const LevelTarget& target = set.levels[i].target;
      if (target.rows.empty()) continue;  // no row plays it: nothing to drive
      // A level that several rows play is driven once, as the first of them.
      const LevelId level{target.mode, target.rows.front().row};
      ProveResult r = runner.drive(level);
      rows[i].measured = true;
      rows[i].seconds = r.seconds;
      // A failed drive is reported in its row and the loop goes on, so one bad level does not hide
      // the others; the exit code stays 0.
      if (!r.finished) rows[i].failure = r.failure;
      rows[i].autopilot = r;
      rows[i].human = person.drive(level);
    }
  }

  if (json) {
    nlohmann::json out = nlohmann::json::array();
    for (const ReportRow& r : rows) out.push_back(toJson(r, human));
    std::printf("%s\n", out.dump(2).c_str());
  } else {
    printTable(rows, drive);
  }
  return 0;
}

}  // namespace levels
