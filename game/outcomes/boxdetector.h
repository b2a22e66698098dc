#pragma once

#include <vector>

#include "engine/core/Component.h"

/// A breakable box: a "Player" collider entering breaks it (pieces hidden, breaking effect
/// on) and slows the game to 0.4 for 0.4 seconds of real time; then the time scale is back
/// where the box found it (unless something else has set it since) and the box is gone. It
/// never fails the level.
class boxdetector : public engine::Component {
  SKYWAY_COMPONENT_DECL(boxdetector)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in boxdetector.cpp.
  std::vector<engine::Ref<engine::GameObject>> boxpieces;
  engine::Ref<engine::GameObject> particles;

  void onTriggerEnter(engine::Collider& other) override;

  /// Ends the slow motion after 0.4 seconds of real time and hides the box.
  engine::Routine close();

 private:
  /// The box's slow motion is on and not yet undone.
  bool slowing_ = false;
  /// The time scale when the box was hit, given back when its moment ends.
  float timeScaleBefore_ = 1;
};
