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
  // Scene fields: each one's doc, unit included, is its string in the table in FinishClock.cpp.
  engine::Ref<engine::GameObject> drivingControls;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> parText;
  engine::Ref<engine::Text> bestText;
  engine::Ref<engine::GameObject> newBest;

  float elapsed = 0;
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
