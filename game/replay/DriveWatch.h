#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/replay/Replay.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::vehicles {
class CarAIDriver;
}

class DestinationPoint;
class FinishClock;

namespace replay {

/// Watches a drive of the gameplay scene for its end, frame by frame: the finish camera
/// coming on is the finish, the fail text or fail panel showing is a fail. It also counts
/// the rivals that reach the finish first, for the player's place in a race. The scene's
/// objects are looked up once, when the watch is pointed at a world.
class DriveWatch {
 public:
  /// Looks up the finish, the fail screens and the rivals of the world's scene.
  void attach(engine::World& world);
  /// How the drive stands after the frame just run.
  Ending check();
  /// 1 + the rivals that reached the finish first.
  int place() const { return 1 + rivalsAhead_; }
  /// The drive's clock as the player sees it (the finish's clock), s; `fallback` in a scene
  /// without one.
  double clock(double fallback) const;

 private:
  engine::Ref<DestinationPoint> finish_;
  engine::Ref<FinishClock> clock_;
  engine::Ref<engine::GameObject> failText_;
  engine::Ref<engine::GameObject> failPanel_;
  std::vector<engine::Ref<engine::vehicles::CarAIDriver>> rivals_;
  std::vector<bool> arrived_;
  int rivalsAhead_ = 0;
};

}  // namespace replay
