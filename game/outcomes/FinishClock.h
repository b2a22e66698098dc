#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Collider;
class Text;
}  // namespace engine

/// The drive's clock, on the finish object beside its finish component. It runs on game
/// time while the driving controls are up, stops when the player's car enters the finish,
/// writes the time, the level's par and the best time onto the complete panel, and keeps
/// the best time of the level in the store ("best_time_<mode>_<level>", seconds).
class FinishClock : public engine::Component {
  SKYWAY_COMPONENT_DECL(FinishClock)

 public:
  /// The driving controls: the clock runs while they are shown.
  engine::Ref<engine::GameObject> drivingControls;
  /// The complete panel's labels: "Time 1:32.4", "Par 1:35", "Best 1:30.2".
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> parText;
  engine::Ref<engine::Text> bestText;
  /// Shown when this drive set a new best time.
  engine::Ref<engine::GameObject> newBest;

  /// Game time driven so far, s.
  float elapsed = 0;
  /// The finish has been reached; the clock no longer runs.
  bool stopped = false;

  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

  /// The store key of a level's best time.
  static std::string bestTimeKey(int mode, int level);
  /// "m:ss" with `decimals` digits after the seconds (0 or 1); negative or not a number
  /// reads "-:--".
  static std::string formatTime(float seconds, int decimals);

 private:
  void showTimes();
};
