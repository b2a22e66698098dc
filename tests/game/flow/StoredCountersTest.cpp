/*
 * Checks integer addition that stops at the limits of int, and the stored counter that reads a
 * key, adds to it and returns what it wrote back.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/services/Store.h"
#include "game/flow/StoredCounters.h"

namespace {
constexpr int kTop = std::numeric_limits<int>::max();
constexpr int kBottom = std::numeric_limits<int>::min();
}  // namespace

TEST(StoredCounters, SumsStopAtTheEndsOfTheRangeInsteadOfWrapping) {
  struct Case {
    int value;
    int amount;
    // The expected result: the limit itself when the true sum lies beyond it. Opposite limits add
    // up to -1, because int reaches one further below zero than above.
    int sum;
  } cases[] = {
      {500, 2000, 2500},           {2147483000, 2000, kTop}, {kTop, 1, kTop},
      {kTop, kTop, kTop},          {kTop - 1, 1, kTop},      {kBottom, -1, kBottom},
      {kBottom + 5, -10, kBottom}, {kBottom, kTop, -1},      {0, -1, -1},
      {kTop, kBottom, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " + " << c.amount);
    EXPECT_EQ(stored_counters::addSaturated(c.value, c.amount), c.sum);
  }
}

TEST(StoredCounters, AKeyIsReadRaisedAndWrittenBack) {
  engine::Store::resetMemory();
  EXPECT_EQ(stored_counters::addToKey("cashin", 300), 300) << "a key never written reads 0";
  EXPECT_EQ(stored_counters::addToKey("cashin", kTop), kTop);
  EXPECT_EQ(engine::Store::getInt("cashin"), kTop);
  // Taking the maximum away again gives exactly 0, which shows that the stored value was the limit
  // and had not wrapped.
  EXPECT_EQ(stored_counters::addToKey("cashin", -kTop), 0);
  EXPECT_EQ(engine::Store::getInt("cashin"), 0);
}
