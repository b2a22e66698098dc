// `replay`: records a level's autopilot drive as a replay, and re-runs a replay headless to
// prove that it ends as recorded.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberParser.h"
#include "engine/services/Application.h"
#include "game/GameRegistration.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayRun.h"
#include "tools/levels/LevelTool.h"
#include "tools/levels/ProveRunner.h"
#include "tools/levels/model/LevelSetup.h"

namespace levels {

namespace {

// Turns the words after the command into either a recording or a check of one file, and answers
// through the exit code. runReplay takes its options out of the words, insists on one file and
// exactly one mode, then reads the scene facts and sets up the game modules and paths that both
// modes need. Recording continues in record(), which drives the level and writes the encoded
// drive. Checking decodes the file and compares it with the present data before it re-runs
// anything. Either way the DriveFolder is made before the runner that uses it, so it is removed
// only after the runner is gone.
constexpr const char* kReplayUsage =
    "usage: skyway-levels replay FILE --verify\n"
    "       skyway-levels replay FILE --record LEVEL [--model N]\n"
    "  --verify   re-run the replay headless; exit 0 when the drive ends at the recorded\n"
    "             step with the recorded time and place, 1 when it does not (saying at which\n"
    "             step it first differs), 3 when the level's data, the car model or the game's\n"
    "             version is not the one recorded, 2 for a file that is not a replay\n"
    "  --record   drive LEVEL with the autopilot and write the drive as a replay\n";

// Hands back 2 so that a caller can end with `return usage(...)`; a null problem prints the usage
// text alone.
int usage(const char* problem) {
  if (problem) std::fprintf(stderr, "skyway-levels: %s\n", problem);
  std::fputs(kReplayUsage, stderr);
  return 2;
}

int record(ProveSettings settings, const LevelId& level, const std::filesystem::path& file) {
  DriveFolder folder;
  if (folder.path().empty()) {
    std::fprintf(stderr, "skyway-levels: cannot make a data folder for the drive\n");
    return 1;
  }
  ProveRunner runner(settings, folder.path());
  replay::Replay recorded;
  ProveResult r = runner.drive(level, &recorded);
  // Success is judged by the recorded inputs, not by r.finished: a drive that ended in a fail is
  // still written, with its ending printed below, and still exits 0. Without inputs no file is
  // opened, so an existing one keeps its contents.
  if (recorded.inputs.empty()) {
    std::fprintf(stderr, "skyway-levels: %s: nothing was recorded (%s)\n", level.name().c_str(),
                 r.failure.c_str());
    return 1;
  }
  std::string bytes = replay::encode(recorded);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // The stream buffers, so a full disk may only show when the bytes are pushed out; the flush is
  // tested too, before success is reported.
  if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
    std::fprintf(stderr, "skyway-levels: cannot write %s\n", file.string().c_str());
    return 1;
  }
  std::printf("%s: %s at step %lld in %.2f s, place %d; %zu bytes\n", level.name().c_str(),
              replay::endingName(recorded.ending), recorded.endStep, recorded.seconds,
              recorded.place, bytes.size());
  return 0;
}

}  // namespace

int runReplay(Args args) {
  std::string root = takeOption(args, "root", defaultRoot());
  bool verify = takeFlag(args, "verify");
  std::string levelWord = takeOption(args, "record", "");
  std::string modelWord = takeOption(args, "model", "0");
  // The options are gone from the words by now, so a misspelt one is still here and breaks the
  // count. The second test catches both modes at once (true == true) and neither (false == false).
  if (args.size() != 1 || verify == !levelWord.empty())
    return usage(args.empty() ? "name one replay file" : nullptr);
  const std::filesystem::path file = args[0];
  ProveSettings settings;
  settings.packagedDir = std::filesystem::path(root) / "assets";
  std::string why;
  SceneFacts scene;
  if (!readSceneFacts(settings.packagedDir / "scenes" / "Stunt_GamePlay.json", scene, &why)) {
    std::fprintf(stderr, "skyway-levels: %s\n", why.c_str());
    return 2;
  }
  game::registerEveryModule();
  engine::Log::setEchoToStandardError(false);
  engine::Application::setPaths(settings.packagedDir, {});

  if (!levelWord.empty()) {
    std::vector<LevelId> chosen;
    // A mode name such as "Ramps" is a valid word for selectLevels but may give several levels,
    // hence the count. That case leaves no reason from selectLevels, so the message is supplied
    // here.
    if (!selectLevels({levelWord}, chosen, &why) || chosen.size() != 1)
      return usage(why.empty() ? "--record takes one level" : why.c_str());
    // Models count from 0, so with scene.models at 5 the numbers 0 to 4 pass and 5 is refused.
    std::optional<int> model = engine::NumberParser::int32(modelWord, &why);
    if (!model || *model < 0 || *model >= scene.models)
      return usage("--model takes a model number");
    settings.model = *model;
    return record(settings, chosen[0], file);
  }

  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "skyway-levels: cannot read %s\n", file.string().c_str());
    return 2;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  replay::Replay recorded;
  if (!replay::decode(bytes, recorded, &why)) {
    std::fprintf(stderr, "skyway-levels: %s: %s\n", file.string().c_str(), why.c_str());
    return 2;
  }
  // Compared before any drive: a recording made with other data would differ for reasons that say
  // nothing about the re-run. An empty string means that everything matches.
  if (std::string wrong = replay::mismatch(recorded, scene.models); !wrong.empty()) {
    std::fprintf(stderr, "skyway-levels: %s: %s; it cannot be re-run as it was driven\n",
                 file.string().c_str(), wrong.c_str());
    return 3;
  }
  settings.model = recorded.loadModel;  // the showroom as the load found it
  // The world's seed must be the recorded one, or the level's random choices could part from the
  // recording. Any --model word plays no part here.
  settings.seed = recorded.seed;
  DriveFolder folder;
  if (folder.path().empty()) {
    std::fprintf(stderr, "skyway-levels: cannot make a data folder for the drive\n");
    return 1;
  }
  ProveRunner runner(settings, folder.path());
  RerunResult r = runner.rerun(recorded);
  // A re-run that could not start shares exit code 1 with one that ended differently; the message
  // on stderr, instead of a verdict on stdout, tells them apart.
  if (!r.failure.empty()) {
    std::fprintf(stderr, "skyway-levels: %s: %s\n", file.string().c_str(), r.failure.c_str());
    return 1;
  }
  std::printf("%s: %s\n", file.string().c_str(), r.verdict.c_str());
  return r.same ? 0 : 1;
}

}  // namespace levels
