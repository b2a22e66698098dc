// `prove`: drives levels headless with the autopilot and says which finish, in what time.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberParser.h"
#include "game/GameRegistration.h"
#include "tools/levels/LevelTool.h"
#include "tools/levels/ProveCompare.h"
#include "tools/levels/ProvePar.h"
#include "tools/levels/ProveRunner.h"
#include "tools/levels/model/LevelSet.h"
#include "tools/levels/model/LevelSetup.h"

namespace levels {

namespace {

/// The models to drive: --model N (repeatable) or all of the scene's `modelCount`.
bool parseModels(Args& args, int modelCount, std::set<int>& models, std::string* why) {
  // The set keeps the models in ascending order without repeats: `--model 3 --model 1 --model 3`
  // ends as 0, 1, 3. runProve relies on 0 coming first.
  models.insert(0);  // the free car always drives
  // Each takeOption call removes one `--model` and its value from args, so the loop ends once the
  // empty fallback comes back. An empty value given on the command line ends it as well.
  for (std::string word = takeOption(args, "model", ""); !word.empty();
       word = takeOption(args, "model", "")) {
    if (word == "all") {
      for (int k = 0; k < modelCount; ++k) models.insert(k);
      continue;
    }
    // A word that is no number and a number out of range are refused alike; the reason written
    // here replaces the parser's own. With modelCount 5 the numbers 0 to 4 pass.
    std::optional<int> k = engine::NumberParser::int32(word, why);
    if (!k || *k < 0 || *k >= modelCount) {
      *why = "--model takes 0 to " + std::to_string(modelCount - 1) + " or all, not '" + word + "'";
      return false;
    }
    models.insert(*k);
  }
  return true;
}

/// "player" for the player's car, "rival1", "rival2"... for the rivals in the scene's order.
nlohmann::json placeNames(const ProveResult& r) {
  // DriveWatch::ended fills places in order of arrival, with 0 for the player's car and i + 1 for
  // the rival at index i. Cars that had not arrived when the drive ended are missing from the
  // list.
  nlohmann::json out = nlohmann::json::array();
  for (int car : r.places) out.push_back(car == 0 ? "player" : "rival" + std::to_string(car));
  return out;
}

// A freeSeconds of 0 means there is no free car's time to compare with, and free_car_share is then
// left out. Otherwise 90 s against the free car's 100 s gives 0.9, so below 1 is faster.
nlohmann::json toJson(const ProveResult& r, const ProveSettings& settings, double freeSeconds) {
  nlohmann::json j = {{"level", r.level.name()},
                      {"model", r.model},
                      {"driver", driverName(settings.driver)},
                      {"seed", settings.driverSeed},
                      {"finished", r.finished},
                      {"seconds", r.seconds},
                      {"steps", r.steps},
                      {"resets", r.resets},
                      {"rivals_ahead", r.rivalsAhead},
                      {"rival_resets", r.rivalResets},
                      {"rival_resets_each", r.rivalResetsEach},
                      {"rival_places", placeNames(r)},
                      {"wall_seconds", r.wallSeconds}};
  if (!r.finished) j["failure"] = r.failure;
  if (r.finished && freeSeconds > 0) j["free_car_share"] = r.seconds / freeSeconds;
  return j;
}

}  // namespace

// Options are taken out of args first, so that only level and mode names are left for
// selectLevels. Returns 2 when an option, the scene or a level name is refused, 1 when the drive
// folder cannot be made, a drive fails or the par times cannot be written, and 0 otherwise.
int runProve(Args args) {
  std::string root = takeOption(args, "root", defaultRoot());
  bool json = takeFlag(args, "json");
  bool writePar = takeFlag(args, "write-par");
  std::string why;
  std::set<int> models;
  ProveSettings settings;
  settings.packagedDir = assetsFolder(root);
  std::string limit = takeOption(args, "limit", "600");
  std::optional<float> limitSeconds = engine::NumberParser::float32(limit, &why);
  // The negated comparison also refuses a NaN, for which `<= 0` would be false. The pace check
  // below is written the same way for the same reason.
  if (!limitSeconds || !(*limitSeconds > 0)) {
    std::fprintf(stderr, "skyway-levels: --limit takes seconds of game time, not '%s'\n",
                 limit.c_str());
    return 2;
  }
  settings.limitSeconds = *limitSeconds;
  std::string pace = takeOption(args, "pace", "1");
  std::optional<float> paceShare = engine::NumberParser::float32(pace, &why);
  if (!paceShare || !(*paceShare >= 0.3f && *paceShare <= 1.5f)) {
    std::fprintf(stderr, "skyway-levels: --pace takes a share from 0.3 to 1.5, not '%s'\n",
                 pace.c_str());
    return 2;
  }
  settings.pace = *paceShare;
  std::string driver = takeOption(args, "driver", "autopilot");
  if (driver != "autopilot" && driver != "human") {
    std::fprintf(stderr, "skyway-levels: --driver takes autopilot or human, not '%s'\n",
                 driver.c_str());
    return 2;
  }
  settings.driver = driver == "human" ? ProveDriver::Human : ProveDriver::Autopilot;
  std::string seed = takeOption(args, "seed", "1");
  std::optional<std::uint64_t> driverSeed = engine::NumberParser::unsignedInteger(seed, &why);
  if (!driverSeed) {
    std::fprintf(stderr, "skyway-levels: --seed takes a whole number, not '%s'\n", seed.c_str());
    return 2;
  }
  settings.driverSeed = *driverSeed;
  // Decided before any drive runs, so a combination that cannot give par times costs no driving.
  // The default pace "1" compares equal to 1 exactly.
  if (writePar && (settings.pace != 1 || settings.driver != ProveDriver::Autopilot)) {
    std::fprintf(
        stderr,
        "skyway-levels: par times come from the autopilot's drives at the full pace only\n");
    return 2;
  }
  // The car models are the showroom's, as the gameplay scene lists them.
  SceneFacts scene;
  if (!readSceneFacts(settings.packagedDir / "scenes" / "Stunt_GamePlay.json", scene, &why)) {
    std::fprintf(stderr, "skyway-levels: %s\n", why.c_str());
    return 2;
  }
  if (!parseModels(args, scene.models, models, &why)) {
    std::fprintf(stderr, "skyway-levels: %s\n", why.c_str());
    return 2;
  }
  std::vector<LevelId> chosen;
  // Whatever is still in args counts as a level or mode name, so an option not taken above ends
  // here as an unknown name. With nothing left, every level is chosen.
  if (!selectLevels(args, chosen, &why)) {
    std::fprintf(stderr, "skyway-levels: %s\n", why.c_str());
    return 2;
  }
  // Lives until runProve returns, and its destructor removes the folder on each way out. All the
  // runners below share its path as their data folder.
  DriveFolder folder;
  if (folder.path().empty()) {
    std::fprintf(stderr, "skyway-levels: cannot make a data folder for the drives\n");
    return 1;
  }

  game::registerEveryModule();
  // Keeps the engine's log lines off standard error, where this command prints its own messages
  // and, with --json, the comparison lines.
  engine::Log::setEchoToStandardError(false);
  auto wallStart = std::chrono::steady_clock::now();
  std::vector<ProveResult> results;
  int failures = 0;
  nlohmann::json out = nlohmann::json::array();
  std::map<std::string, double> freeTimes;
  for (int model : models) {
    settings.model = model;
    // One runner serves all the levels of a model: it parses the gameplay scene for the first and
    // uses that again for the others.
    ProveRunner runner(settings, folder.path());
    for (const LevelId& level : chosen) {
      ProveResult r = runner.drive(level);
      // A failed drive does not stop the run; it only turns the exit status into 1 at the end.
      if (!r.finished) ++failures;
      // The free car drives first (model 0 leads the set): its times are there for the rest.
      if (model == 0 && r.finished) freeTimes[level.name()] = r.seconds;
      if (json) {
        // The lookup finds nothing when the free car failed this level, and 0 is passed on then,
        // as it is for the free car's own drives.
        auto free = freeTimes.find(level.name());
        out.push_back(
            toJson(r, settings, model != 0 && free != freeTimes.end() ? free->second : 0));
      } else {
        std::printf("%-13s model %2d  %-6s %8.1f s  resets %2d  rivals ahead %2d, reset %2d%s%s\n",
                    level.name().c_str(), model, r.finished ? "finish" : "FAIL", r.seconds,
                    r.resets, r.rivalsAhead, r.rivalResets, r.finished ? "" : "  ",
                    r.failure.c_str());
        // Shows each drive as soon as it ends, even when the output goes to a pipe or a file.
        std::fflush(stdout);
      }
      // Moves r away, so this has to stay after the last use of it above.
      results.push_back(std::move(r));
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (json) {
    std::printf("%s\n", out.dump(2).c_str());
  } else {
    std::printf("%zu drives, %zu finished, %d failed; %.1f s of wall time\n", results.size(),
                results.size() - static_cast<size_t>(failures), failures, wall);
  }
  // Model 0 is always in the set, so more than one entry means that there is another model to set
  // against it.
  if (models.size() > 1) {
    // What a dearer car buys: its time against the free car's over the same levels. Beside
    // the JSON on standard error, so the drives' list stays one document.
    std::fflush(stdout);  // after the list, even where both streams go to one file
    for (const ModelComparison& c : compareWithFreeCar(results))
      if (c.model != 0) std::fprintf(json ? stderr : stdout, "%s\n", comparisonLine(c).c_str());
  }
  // Runs after failed drives too: writeParTimes takes only the finished drives of model 0 and
  // leaves the other levels as they are.
  if (writePar) {
    std::string problem;
    if (!writeParTimes(std::filesystem::path(root), results, &problem)) {
      std::fprintf(stderr, "skyway-levels: %s\n", problem.c_str());
      return 1;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace levels
