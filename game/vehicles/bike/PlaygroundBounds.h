#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class BikeController;
class controlHub;

/// Keeps the motorbike on its riding area: when the bike leaves the ground's box sideways or
/// falls below its top, it asks the input hub for the same restart as right Shift + R, which
/// puts the bike back at the start, upright and standing.
class PlaygroundBounds : public engine::Component {
  SKYWAY_COMPONENT_DECL(PlaygroundBounds)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in
  // PlaygroundBounds.cpp.
  engine::Ref<engine::GameObject> ground;
  engine::Ref<BikeController> bike;
  float fallDepth = 2;
  int resets = 0;

  /// Whether a point is over the ground's box and no further than `fallDepth` below its top.
  bool contains(engine::Vector3 point) const;

  void start() override;
  void fixedUpdate() override;

 private:
  /// The ground box's lower and upper corners in the world, found at start (the ground
  /// never moves).
  engine::Vector3 low_, high_;
  bool haveGround_ = false;
  engine::Ref<engine::GameObject> ctrlHub_;
  engine::Ref<controlHub> hub_;
};
