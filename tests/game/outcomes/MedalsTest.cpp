/*
 * Checks how a finish time earns a medal, how a medal becomes a name and a colour, and how the
 * best medal of a mode and level is kept in the store. The first tests pass their limits in
 * directly and need no set-up. The store tests share process-wide state, which their fixture
 * resets before and after each one, and the steps inside such a test build on the values left by
 * earlier steps.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/services/Store.h"
#include "game/outcomes/Medals.h"
#include "support/ProcessState.h"

using namespace medals;

// 69.04 counts as 69.0 and keeps silver; 69.06 counts as 69.1 and falls to bronze.
TEST(MedalFromTime, EachMedalUpToItsTimeInTheTenthsShown) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float seconds;
    Medal medal;
  } cases[] = {
      {50, kGold},        {60, kGold},       {60.04f, kGold},  // reads 1:00.0, as the gold time
      {60.051f, kSilver}, {60.06f, kSilver}, {69, kSilver},   {69.04f, kSilver},
      {69.06f, kBronze},  {81, kBronze},     {81.1f, kNone},  {500, kNone},
      {0, kNone},         {-3, kNone},       {nan, kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(medalFor(c.seconds, 60, 69, 81), c.medal) << c.seconds;
}

TEST(MedalFromTime, ALevelWithoutSomeTimesGivesOnlyTheMedalsItHas) {
  EXPECT_EQ(medalFor(10, 0, 0, 0), kNone);
  EXPECT_EQ(medalFor(10, 0, 0, 20), kBronze);
  EXPECT_EQ(medalFor(10, 0, 12, 20), kSilver);
  // A NaN limit is passed over like a 0, so 10 is held against 12 next and earns silver.
  EXPECT_EQ(medalFor(10, std::numeric_limits<float>::quiet_NaN(), 12, 20), kSilver);
}

TEST(MedalNames, NameAndColourOfEach) {
  EXPECT_STREQ(name(kGold), "GOLD");
  EXPECT_STREQ(name(kSilver), "SILVER");
  EXPECT_STREQ(name(kBronze), "BRONZE");
  EXPECT_STREQ(name(kNone), "");
  EXPECT_STREQ(name(7), "");
  EXPECT_EQ(colour(kNone)[0], 1);
  // A colour out of range takes the nearest medal's, unlike a name, which is empty for 7.
  EXPECT_EQ(colour(-4), colour(kNone));
  EXPECT_EQ(colour(9), colour(kGold));
}

class MedalStore : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  void TearDown() override { test::resetProcessState(); }
};

TEST_F(MedalStore, AMedalIsOnlyEverRaised) {
  struct Step {
    int won;
    int kept;
  } steps[] = {{kNone, 0},   {kBronze, 1}, {kNone, 1}, {kGold, 3},
               {kSilver, 3}, {kBronze, 3}, {kGold, 3}, {9, 3}};
  for (const Step& s : steps) {
    EXPECT_EQ(raise(1, 4, s.won), s.kept) << s.won;
    // Reading by the literal key pins its form, mode before level, on which medals already saved
    // depend.
    EXPECT_EQ(engine::Store::getInt("medal_1_4"), s.kept) << s.won;
  }
  // Another level of the same mode, and the same level of another mode, keep their own.
  EXPECT_EQ(kept(1, 5), 0);
  EXPECT_EQ(kept(2, 4), 0);
  EXPECT_EQ(raise(2, 4, kSilver), 2);
  EXPECT_EQ(kept(1, 4), 3);
}

TEST_F(MedalStore, AValueTheStoreShouldNotHoldReadsWithinTheMedals) {
  engine::Store::setInt(storeKey(0, 0), 12);
  EXPECT_EQ(kept(0, 0), 3);
  engine::Store::setInt(storeKey(0, 1), -5);
  EXPECT_EQ(kept(0, 1), 0);
  EXPECT_EQ(raise(0, 1, kBronze), 1);
}
