#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/ui/Button.h"

namespace engine::ads {

/// Where a watched rewarded video pays: the scene binds the operations to call (the
/// gameplay controller's coin reward) as it binds a button's.
class AdReward : public Component {
  SKYWAY_COMPONENT_DECL(AdReward)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in AdReward.cpp.
  std::vector<ButtonCall> onReward;

  /// Runs the bound operations.
  void pay();
};

/// Sits on the house ads' root object and moves a playing rewarded video on in real time,
/// so a paused game (time scale 0) does not freeze the countdown.
class HouseAdClock : public Component {
  SKYWAY_COMPONENT_DECL(HouseAdClock)

 public:
  void update() override;
};

}  // namespace engine::ads
