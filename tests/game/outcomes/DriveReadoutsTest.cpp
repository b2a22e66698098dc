/*
 * Feeds tables of plain numbers to the functions that turn race values into text, colours, places
 * and stored strings, so no scene or fixture is needed. The split tests tie sign, text and colour
 * to one rounding, the place tests cover both a race under way and its result, and the last test
 * checks that stored times survive being written and read. Odd input such as NaN, negative speeds
 * or broken text has a fixed answer in each group.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/outcomes/DriveReadouts.h"

using namespace drive_readouts;

namespace {

// Compared for exact equality, so these have to be the very float values that splitColour returns,
// not just close ones.
const std::vector<float> kGreen{0.35f, 1, 0.45f, 1};
const std::vector<float> kRed{1, 0.3f, 0.25f, 1};
const std::vector<float> kWhite{1, 1, 1, 1};

}  // namespace

TEST(DriveSplit, SignTextAndColourAgreeInTheHundredthsShown) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float delta;
    const char* text;
    Split split;
    // Refers to the constants above, which outlive the table.
    const std::vector<float>& colour;
  } cases[] = {
      {-1.234f, "-1.23", Split::kAhead, kGreen},
      {2.5f, "+2.50", Split::kBehind, kRed},
      {0, "+0.00", Split::kLevel, kWhite},
      // Less than half a hundredth either way reads level, in text and colour alike.
      {0.004f, "+0.00", Split::kLevel, kWhite},
      {-0.004f, "+0.00", Split::kLevel, kWhite},
      {0.006f, "+0.01", Split::kBehind, kRed},
      {-0.006f, "-0.01", Split::kAhead, kGreen},
      {-0.999f, "-1.00", Split::kAhead, kGreen},
      {65.432f, "+65.43", Split::kBehind, kRed},
      {-125.5f, "-125.50", Split::kAhead, kGreen},
      {nan, "+-.--", Split::kLevel, kWhite},
      {std::numeric_limits<float>::infinity(), "+-.--", Split::kLevel, kWhite},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatSplit(c.delta), c.text) << c.delta;
    EXPECT_EQ(compare(c.delta), c.split) << c.delta;
    EXPECT_EQ(splitColour(c.delta), c.colour) << c.delta;
  }
}

TEST(DriveSpeed, WholeKilometresPerHourNeverBelowZero) {
  // Rounds to the nearest whole number, so 99.4 gives 99 and 99.5 gives 100. Negative speeds and
  // NaN both read as 0.
  struct Case {
    float kmh;
    const char* text;
  } cases[] = {{0, "0 km/h"},
               {99.4f, "99 km/h"},
               {99.5f, "100 km/h"},
               {-3, "0 km/h"},
               {std::numeric_limits<float>::quiet_NaN(), "0 km/h"},
               {312.2f, "312 km/h"}};
  for (const Case& c : cases) EXPECT_EQ(formatSpeed(c.kmh), c.text) << c.kmh;
}

TEST(DrivePlace, FinishedCarsLeadThenTheFurthestAlongAndTiesFavourThePlayer) {
  using Cars = std::vector<RaceCar>;
  // The place is one more than the number of cars strictly ahead. At 150, the cars at 151 and 900
  // are ahead, which makes third. Between finished cars the third value decides and the lower one
  // leads: 90 against 80 is second, and the unfinished car at 2100 doesn't count.
  struct Case {
    const char* what;
    RaceCar player;
    Cars others;
    int place;
  } cases[] = {
      {"alone", {100, false, 0}, {}, 1},
      {"ahead of everyone", {300, false, 0}, {{100, false, 0}, {299, false, 0}}, 1},
      {"behind two of three",
       {150, false, 0},
       {{100, false, 0}, {151, false, 0}, {900, false, 0}},
       3},
      {"level with the leader", {200, false, 0}, {{200, false, 0}, {50, false, 0}}, 1},
      {"all level at the start", {0, false, 0}, {{0, false, 0}, {0, false, 0}}, 1},
      // A car at the finish leads however far the player has come.
      {"behind a finished car", {2000, false, 0}, {{1500, true, 80}, {1900, false, 0}}, 2},
      {"finished first", {2000, true, 70}, {{2000, true, 80}, {1900, false, 0}}, 1},
      {"finished after one", {2000, true, 90}, {{2000, true, 80}, {2100, false, 0}}, 2},
      {"finished level with one", {2000, true, 80}, {{2000, true, 80}}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(placeOf(c.player, c.others), c.place) << c.what;
  EXPECT_EQ(formatPlace(3, 12), "3/12");
}

TEST(FinishPlace, CountsTheRivalsFinishedBeforeThePlayerAmongThoseFinished) {
  // The rivals listed are the finished ones, so the number of cars is their count plus the player.
  // Against 95, 60, 81 and 70, a time of 80 is beaten by 60 and 70, giving place 3 of 5.
  struct Case {
    const char* what;
    float player;
    std::vector<float> rivals;
    int place, cars;
  };
  const Case cases[] = {
      {"alone", 80, {}, 1, 1},
      {"first of all", 80, {81, 95, 120}, 1, 4},
      {"last of all", 80, {60, 79.9f, 70}, 4, 4},
      {"between, in any order", 80, {95, 60, 81, 70}, 3, 5},
      {"a rival level with the player is not ahead", 80, {80, 80, 79}, 2, 4},
      {"rivals still driving are no finishers", 80, {70}, 2, 2},
  };
  for (const Case& c : cases) {
    FinishOrder order = finishOrder(c.player, c.rivals);
    EXPECT_EQ(order.place, c.place) << c.what;
    EXPECT_EQ(order.cars, c.cars) << c.what;
    EXPECT_LE(order.place, order.cars) << c.what;
  }
}

TEST(FinishPlace, RivalTimesQuickestFirstUpToTheRoomThereIs) {
  // Given unsorted on purpose. 59.96 rounds up to a full minute and must carry into 1:00.0 instead
  // of reading 0:60.0.
  const std::vector<float> times{125.2f, 61.04f, 90, 59.96f};
  EXPECT_EQ(formatRivalTimes(times, 3), "1:00.0  1:01.0  1:30.0");
  // More room than times simply lists all four.
  EXPECT_EQ(formatRivalTimes(times, 9), "1:00.0  1:01.0  1:30.0  2:05.2");
  EXPECT_EQ(formatRivalTimes(times, 0), "");
  EXPECT_EQ(formatRivalTimes({}, 3), "");
}

TEST(DriveSplit, MarksSpreadEvenlyInsideTheRoute) {
  // Three marks cut the route into four equal parts, 400 / 4 = 100 apart, with none at the start
  // or the end.
  EXPECT_EQ(markDistances(400, 3), (std::vector<float>{100, 200, 300}));
  EXPECT_EQ(markDistances(90, 2), (std::vector<float>{30, 60}));
  EXPECT_TRUE(markDistances(0, 3).empty());
  EXPECT_TRUE(markDistances(std::nanf(""), 3).empty());
  EXPECT_TRUE(markDistances(400, 0).empty());
}

TEST(DriveSplit, KeptTimesReadBackExactlyAndAnythingElseIsAFirstDrive) {
  // These need many digits or have no exact binary form, so a text with too few digits would read
  // back as a different float.
  std::vector<float> times{24.749794f, 48.016106f, 0.1f};
  EXPECT_EQ(splitTimes(joinTimes(times)), times);
  EXPECT_EQ(joinTimes(times), "24.749794,48.016106,0.1");
  // One bad entry discards the whole list: "1,,2" doesn't yield 1 and 2, because times matched to
  // the wrong marks would give false splits.
  for (const char* bad : {"", "abc", "1,,2", "1;2", "1,-2", "nan,1", "1,2x", "inf"})
    EXPECT_TRUE(splitTimes(bad).empty()) << bad;
  EXPECT_EQ(splitKey(4, 2), "best_splits_4_2");
}
