/*
 * Adds to stored integers, clamping sums to the int range.
 */
#include "game/flow/StoredCounters.h"

#include <cstdint>
#include <limits>

#include "engine/services/Store.h"

namespace stored_counters {

int addSaturated(int value, int amount) {
  // Widened before adding, because int overflow is undefined: 2147483647 + 1 becomes 2147483648
  // here and comes back as 2147483647.
  std::int64_t sum = static_cast<std::int64_t>(value) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

int addToKey(const char* key, int amount) {
  int sum = addSaturated(engine::Store::getInt(key), amount);
  engine::Store::setInt(key, sum);
  return sum;
}

}  // namespace stored_counters
