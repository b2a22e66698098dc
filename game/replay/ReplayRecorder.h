#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "game/replay/DriveWatch.h"
#include "game/replay/Replay.h"

class GamePlayHandler;

namespace engine {
class World;
}
namespace engine::vehicles {
class CarController;
}

namespace replay {

/// A hash of the car's pose and motion (position, rotation, velocities, bit for bit): two
/// drives that agree on it agree on the car to the last bit. No car hashes as a constant.
std::uint64_t poseCheck(const engine::vehicles::CarController* car);

/// The player's car of the world's scene: active, tagged "Player", with a controller.
engine::vehicles::CarController* findPlayerCar(engine::World& world);

/// Keeps the player's car at hand, looking it up again only once it is gone or off (the
/// showroom switches models).
class PlayerCar {
 public:
  engine::vehicles::CarController* get(engine::World& world);

 private:
  engine::Ref<engine::vehicles::CarController> car_;
};

/// Records every drive of the player in the world it is added to, from the gameplay scene's
/// first frame to the finish or the fail: the level, model and seed from the menu's stored
/// choices, each frame's length, the frame SELECT was pressed in, the car's input of every
/// fixed step and a pose check every second. Only what the car already computed is read,
/// so recording changes nothing in the drive. It keeps the drive under way and the last
/// one that ended; a new load of the scene (a restart) starts a new recording.
class ReplayRecorder : public engine::WorldSystem {
 public:
  explicit ReplayRecorder(engine::World& world);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  /// The world's seed, kept with the replay (the driving itself draws no random numbers).
  void setSeed(std::uint64_t seed) { seed_ = seed; }
  /// The drive so far, when one is under way (its ending "running").
  const Replay* current() const { return recording_ ? &current_ : nullptr; }
  /// The last drive that finished or failed (or was cut at the length limit).
  const Replay* last() const { return last_ ? &*last_ : nullptr; }
  /// What `replay save` writes: the drive so far, or else the last one that ended.
  const Replay* latest() const;
  /// Records nothing of the gameplay scene loaded now (a replay plays in it); the drive
  /// that ended last stays.
  void skipThisScene();
  /// The recorder in the world the game runs in, while there is one.
  static ReplayRecorder* global();

  void beginFrame(double realSeconds) override;
  void fixedStep(float dt) override;
  void frameEnded() override;

 private:
  void begin();
  void noticeSelect();
  void end(Ending ending);
  engine::World& world_;
  std::uint64_t seed_ = 1;
  bool recording_ = false;
  bool selected_ = false;
  Replay current_;
  std::optional<Replay> last_;
  // The gameplay controller of the scene recorded last: a new one is a new load.
  engine::Ref<GamePlayHandler> scene_;
  PlayerCar car_;
  DriveWatch watch_;
  double startTime_ = 0;
  // The clock's left-over step time as the last frame left it: a scene loaded between
  // frames starts from it.
  double carriedBudget_ = 0;
  float carriedScale_ = 1;
  // The model the showroom shows, as the last frame left it.
  int shown_ = -1;
  // Game time was held in the last frame recorded.
  bool held_ = false;
};

}  // namespace replay
