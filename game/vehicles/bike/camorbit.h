#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

/// Slowly circles the camera it sits on around a fixed point: the target's position when it
/// starts.
class camorbit : public engine::Component {
  SKYWAY_COMPONENT_DECL(camorbit)

 public:
  /// Degrees per second of the turn for each unit of `speedMod`.
  static constexpr float kDegreesPerSecond = 20;

  /// The object circled.
  engine::Ref<engine::GameObject> target;
  /// Turn rate factor (0.9: 18 degrees per second).
  float speedMod = 0.9f;

  void start() override;
  void update() override;

 private:
  /// Centre of the circle, world position taken at start.
  engine::Vector3 point;
};
