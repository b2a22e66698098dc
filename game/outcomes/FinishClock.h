#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Collider;
class Text;
}  // namespace engine

class DriveHud;
class ParTime;

/// The drive's clock, on the finish object beside its finish component. It runs on game
/// time while the driving controls are up, stops when the player's car enters the finish,
/// writes the time, the level's par and the best time onto the complete panel, and keeps
/// the best time of the level in the store ("best_time_<mode>_<level>", seconds). It also
/// gives the medal the time earns against the level's medal times (kept only upwards),
/// shows it with the next medal's time, and has the HUD keep the splits of a new best run.
class FinishClock : public engine::Component {
  SKYWAY_COMPONENT_DECL(FinishClock)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in FinishClock.cpp.
  engine::Ref<engine::GameObject> drivingControls;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> parText;
  engine::Ref<engine::Text> bestText;
  engine::Ref<engine::GameObject> newBest;
  engine::Ref<engine::Text> medalText;
  engine::Ref<engine::Text> nextMedalText;
  engine::Ref<DriveHud> hud;

  float elapsed = 0;
  bool stopped = false;
  int medal = 0;

  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

  /// The store key of a level's best time.
  static std::string bestTimeKey(int mode, int level);
  /// "m:ss" with `decimals` digits after the seconds (0 or 1); negative or not a number
  /// reads "-:--".
  static std::string formatTime(float seconds, int decimals);

 private:
  void showTimes();
  void showMedal(int mode, int level, const ParTime* par);
};
