#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/ui/Text.h"

namespace engine {
class Collider;
}
namespace engine::vehicles {
class CarAIDriver;
}

class FinishClock;

/// The drive's finishing order against the rivals, on the finish object beside its clock.
/// It notes the clock's time as each rival reaches the finish (the clock stops for the
/// player, so past that the time runs on from where it stopped), and from the player's own
/// finish on it writes the player's place among the cars that finished ("P/N") and the
/// quickest rivals' times onto the complete panel; rivals still finishing before the panel
/// freezes the game join the count behind the player.
class RaceResult : public engine::Component {
  SKYWAY_COMPONENT_DECL(RaceResult)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in RaceResult.cpp.
  engine::Ref<FinishClock> clock;
  engine::Ref<engine::Text> placeText;
  engine::Ref<engine::Text> rivalTimesText;
  float finishReach = 9;
  int timesShown = 3;

  std::vector<float> rivalTimes;
  float playerTime = -1;
  int place = 0;
  int cars = 0;

  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  float now() const;
  void show();

  std::vector<engine::Ref<engine::vehicles::CarAIDriver>> riders_;
  bool ridersFound_ = false;
  std::vector<const engine::vehicles::CarAIDriver*> arrived_;
  float afterStop_ = 0;
  size_t shownFor_ = static_cast<size_t>(-1);
};
