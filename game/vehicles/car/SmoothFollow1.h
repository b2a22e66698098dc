#pragma once

#include "engine/core/Component.h"

/// Sits on the car camera beside the chase camera and is switched on during stunt
/// sections. It only picks up the player's car as its target; the stunt camera of
/// `player_Car` does the moving, so the camera is never pushed by two components at once.
class SmoothFollow1 : public engine::Component {
  SKYWAY_COMPONENT_DECL(SmoothFollow1)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in SmoothFollow1.cpp.
  float distance = 10;
  float height = 5;

  /// The followed object, or none before one tagged "Player" was found.
  engine::GameObject* target() const { return target_.get(); }

  void lateUpdate() override;

 private:
  engine::Ref<engine::GameObject> target_;
};
