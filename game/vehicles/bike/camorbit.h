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

  // Scene fields: each one's doc, unit included, is its string in the table in camorbit.cpp.
  engine::Ref<engine::GameObject> target;
  float speedMod = 0.9f;

  void start() override;
  void update() override;

 private:
  engine::Vector3 point;
};
