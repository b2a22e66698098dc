#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "game/replay/DriveWatch.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayRecorder.h"

namespace engine {
class World;
}
namespace engine::vehicles {
class CarController;
}

namespace replay {

/// What a replay was recorded on that this game no longer has, in plain words ("the level's
/// data changed since it was recorded"); empty when the level's data, the model and the
/// version all match.
std::string mismatch(const Replay& replay, int modelCount);

/// Re-runs a replay in a world whose gameplay scene was just loaded for its level and model,
/// before its first frame: the recorded frames run at their recorded lengths, SELECT is
/// pressed where it was, the recorded inputs drive the player's car step by step, and each
/// recorded pose check is compared as the drive passes it.
class ReplayRun : public engine::WorldSystem {
 public:
  ReplayRun(engine::World& world, const Replay& replay);
  ~ReplayRun() override;
  ReplayRun(const ReplayRun&) = delete;
  ReplayRun& operator=(const ReplayRun&) = delete;

  /// False when the scene has no player's car to drive.
  bool ready() const;
  /// Frames run so far.
  std::size_t frame() const { return frame_; }
  /// The recorded length of the next frame, or a negative number when the recording is
  /// over or the drive has ended.
  double nextFrame() const;
  /// Takes the next recorded frame: presses SELECT first when the recording pressed it
  /// here, and gives the frame's length (negative when none is left) for the caller to run.
  double takeFrame();
  /// Runs the next recorded frame at its recorded length; false when there is none.
  bool runFrame();
  /// Runs every frame left; the drive's ending as the re-run saw it.
  Ending runToEnd();

  Ending ending() const { return ending_; }
  /// Fixed steps run since the start.
  long long steps() const { return steps_; }
  double seconds() const;
  int place() const { return place_; }
  /// The first step whose pose check failed, or -1 while all agree.
  long long firstDifference() const { return firstDifference_; }
  /// The re-run ended as recorded: at the same step, time and place.
  bool sameAsRecorded() const;
  /// One line: "same: finished at step N in m:ss.ss, place P" or where it first differs.
  std::string verdict() const;

  void fixedStep(float dt) override;
  void frameEnded() override;

 private:
  engine::World& world_;
  const Replay& replay_;
  void showModel();
  bool pressSelect();
  bool selectDone();
  std::vector<engine::Ref<engine::vehicles::CarController>> fed_;
  PlayerCar car_;
  bool selected_ = false;
  DriveWatch watch_;
  std::size_t frame_ = 0;
  std::size_t toggle_ = 0;
  bool held_ = false;
  long long steps_ = 0;
  long long firstDifference_ = -1;
  double startTime_ = 0;
  double endTime_ = -1;
  Ending ending_ = Ending::Running;
  int place_ = 0;
};

}  // namespace replay
