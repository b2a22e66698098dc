#pragma once

#include "engine/core/Component.h"

/// A needle object that shows any speed within a range. Every instance shares the statics;
/// the one that started last is the needle `Showspeedo` turns.
class Speedometer : public engine::Component {
  SKYWAY_COMPONENT_DECL(Speedometer)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in Speedometer.cpp.
  static float minangle;
  static float maxangle;
  static engine::Ref<Speedometer> thisspeedo;

  /// Turns the latest needle to show `speed` within [min, max] (clamped; the bottom of the
  /// range when min = max). Does nothing before any needle has started.
  static void Showspeedo(float speed, float min, float max);

  void start() override;
};
