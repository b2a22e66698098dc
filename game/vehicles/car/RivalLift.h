#pragma once

#include "engine/core/Component.h"

/// Sits on a computer-driven rival and carries it through the lift markers on its route as
/// the player's car is carried: the route runs through the marker and on from the upper road,
/// so a rival left below would only fall off the lower road's end and be put back.
class RivalLift : public engine::Component {
  SKYWAY_COMPONENT_DECL(RivalLift)

 public:
  /// Times the car was carried up.
  int lifts() const { return lifts_; }

  void onTriggerEnter(engine::Collider& other) override;

 private:
  int lifts_ = 0;
};
