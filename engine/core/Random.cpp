/*
 * Draws uniform numbers from the current world's generator; an empty range returns its minimum
 * without drawing.
 */
#include "engine/core/Random.h"

#include <random>

#include "engine/core/World.h"

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // This distribution includes both bounds, hence the minus one: range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(World::current().random());
}

float Random::range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(World::current().random());
}

float Random::value() {
  return range(0.0f, 1.0f);
}

}  // namespace engine
