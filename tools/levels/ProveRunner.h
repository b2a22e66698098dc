#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneSource.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
namespace engine::vehicles {
class CarAIDriver;
}
class DestinationPoint;
namespace replay {
struct Replay;
}

namespace levels {

/// One level as the menu chooses it: a mode (0 Ramps to 4 Multi) and a zero-based index.
struct LevelId {
  int mode = 0;
  int index = 0;
  /// "Ramps01" to "Multi12": the mode's name and the level's number from 1.
  std::string name() const;
};

/// Every level of every mode, in menu order.
std::vector<LevelId> everyLevel();
/// The levels the words name: a level ("Impossible07") or a whole mode ("Death"); no
/// words mean every level. False with the unknown word in `why`.
bool selectLevels(const std::vector<std::string>& words, std::vector<LevelId>& out,
                  std::string* why);

/// Who drives the player's car: the clean autopilot, or a person as the human-like driver
/// plays one (HumanDriver).
enum class ProveDriver { Autopilot, Human };

/// "autopilot" or "human".
const char* driverName(ProveDriver driver);

struct ProveSettings {
  /// The packaged game data (settings, scenes, levels).
  std::filesystem::path packagedDir;
  /// The showroom model driven (0: the free car).
  int model = 0;
  /// The autopilot's share of its own pace (top speed, and grip trusted in turns through
  /// its square): below 1 it plays a slower player.
  float pace = 1;
  /// Game time allowed for a drive, s.
  double limitSeconds = 600;
  std::uint64_t seed = 1;
  ProveDriver driver = ProveDriver::Autopilot;
  /// The human-like driver's own seed (its reactions and the wander of its wheel); the
  /// world's seed above stays the same, so the level plays the same for every driver.
  std::uint64_t driverSeed = 1;
};

/// How one drive ended.
struct ProveResult {
  LevelId level;
  int model = 0;
  /// The finish was reached.
  bool finished = false;
  /// Why not, when not: "fail panel", "time limit", or a start-up problem.
  std::string failure;
  /// Game time from the car's selection to the finish (or to the end of the drive), s.
  double seconds = 0;
  /// Fixed steps over the same span: the drive's length exactly, where `seconds` rounds.
  long long steps = 0;
  /// Times the driver had to be put back on the route.
  int resets = 0;
  /// Rivals that reached the finish before the car.
  int rivalsAhead = 0;
  /// Times the rivals were put back on the route, all together (a fall, a stop).
  int rivalResets = 0;
  /// Each rival's share of `rivalResets`, in the scene's order (those that never drove too).
  std::vector<int> rivalResetsEach;
  /// The cars that reached the finish, first first: 0 the player's car, k the k-th rival in
  /// the scene's order. The drive ends at the player's finish, so rivals behind are not in it.
  std::vector<int> places;
  /// Wall time the drive took, s.
  double wallSeconds = 0;
};

/// Runs the game in this process, without a window and with fixed steps as fast as the
/// machine goes: stores the mode and level, loads the gameplay scene, selects the model in
/// the showroom, lets the autopilot drive, and stops at the finish, at a fail or at the
/// time limit. Each drive gets a fresh world and an in-memory store; `dataDir` is the
/// data folder the game may write into.
class ProveRunner;

/// "m:ss.s" for a time in seconds.
std::string formatSeconds(double seconds);

/// A data folder of the drives' own under the temporary folder, removed with the object;
/// its path is empty when none could be made.
class DriveFolder {
 public:
  DriveFolder();
  ~DriveFolder();
  DriveFolder(const DriveFolder&) = delete;
  DriveFolder& operator=(const DriveFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// Watches a started drive frame by frame for its end as `prove` judges it: the finish
/// camera on, a fail (a fall, the fail panel, a hazard), the time limit, or the game
/// stopped. Fills the result's times, resets and rivals ahead as it goes.
class DriveWatch {
 public:
  /// Finds the finish, the autopilot and the rivals in `world` (started by
  /// `ProveRunner::start`); false with the reason in `why`.
  bool begin(engine::World& world, double limitSeconds, std::string* why);
  /// Reads the frame just run; true when the drive has ended (then `result.finished` and
  /// `result.failure` say how).
  bool ended(engine::World& world, ProveResult& result);
  /// The autopilot, when the scene has one.
  engine::vehicles::CarAIDriver* pilot() const { return pilot_; }

 private:
  DestinationPoint* finish_ = nullptr;
  engine::vehicles::CarAIDriver* pilot_ = nullptr;
  std::vector<engine::vehicles::CarAIDriver*> rivals_;
  std::vector<bool> rivalArrived_;
  bool placed_ = false;  // the player's car is in the places
  engine::Vector3 finishAt_;
  engine::GameObject* failText_ = nullptr;
  engine::GameObject* failPanel_ = nullptr;
  double start_ = 0;
  long long startStep_ = 0;
  double limitSeconds_ = 0;

  /// The object of that name under the root "Canvas", else the first in the whole scene.
  static engine::GameObject* onCanvas(engine::World& world, const std::string& name);
};

/// How a re-run of a recorded drive came out.
struct RerunResult {
  /// The re-run could not start: why (an unknown level or model, a broken scene).
  std::string failure;
  /// It ended as recorded: at the same step, with the same time and place.
  bool same = false;
  /// The first step whose pose differed from the recording's, or -1.
  long long firstDifference = -1;
  /// Steps the re-run drove.
  long long steps = 0;
  /// One line saying so (ReplayRun::verdict()).
  std::string verdict;
};

class ProveRunner {
 public:
  ProveRunner(ProveSettings settings, std::filesystem::path dataDir);
  /// The game time of one frame of a drive: one fixed step, so every fixed-step rule and
  /// every frame rule runs in step, as a phone at 50 frames a second would run them.
  static double frameSeconds();
  /// Drives `level` to its end in a world of its own; with `recorded`, the drive is
  /// recorded into it as the game records a player's drive.
  ProveResult drive(const LevelId& level, replay::Replay* recorded = nullptr);
  /// Re-runs a recorded drive of this runner's model from the start `drive` starts from,
  /// its recorded inputs at the wheel, frame by recorded frame.
  RerunResult rerun(const replay::Replay& recorded);
  /// Brings `world` (its physics system already attached) to where a drive starts: the
  /// menu's choices stored, the game's settings read, the gameplay scene built, the model
  /// selected in the showroom and the autopilot at the wheel. Anything that wants a drive
  /// as `prove` drives it (a benchmark, a picture of the road) starts here. False with the
  /// reason in `why`.
  bool start(engine::World& world, const LevelId& level, std::string* why);
  /// The first half of start(): the menu's choices stored and the gameplay scene loaded,
  /// before its first frame.
  bool load(engine::World& world, const LevelId& level, std::string* why);

 private:
  /// The gameplay scene and its level files, parsed once and built afresh for every drive.
  bool readScene(std::string* why);
  engine::SceneSource scene_;
  bool sceneRead_ = false;
  ProveSettings settings_;
  std::filesystem::path dataDir_;
};

}  // namespace levels
