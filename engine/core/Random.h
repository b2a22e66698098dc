#pragma once

namespace engine {

/// The one seeded random source of the game (the current world's; World::seed sets it).
class Random {
 public:
  /// Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  /// Uniform float in [min, max].
  static float range(float min, float max);
  /// Uniform float in [0, 1].
  static float value();
};

}  // namespace engine
