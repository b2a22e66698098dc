/*
 * Runs the finish clock inside the clock.json scene and reads the outcome from the component's
 * fields, the text labels and the Store. A drive goes in a fixed order: load the scene, raise the
 * driving controls, let simulated seconds pass, then put a body in the finish. Mode and level
 * number in the Store pick the level and form part of the record and medal keys. The Store
 * outlives a scene load, so a later drive in the same test meets what an earlier one kept.
 */
#include <cmath>
#include <limits>
#include <string>

#include "OutcomeFixture.h"
#include "engine/scene/ui/Text.h"
#include "game/outcomes/FinishClock.h"

using namespace engine;
using outcome_tests::kInsideFinish;
using outcome_tests::OutcomeFixture;

class Clock : public OutcomeFixture {
 protected:
  // clock is fetched again after each load because it belongs to the scene just loaded. The
  // helpers below need a scene, so this comes first in a test.
  void loadClock(const std::function<void(nlohmann::json&)>& edit = nullptr) {
    load("clock.json", edit);
    clock = at("Endpoint").getComponent<FinishClock>();
  }
  void enter(const std::string& body = "Car") {
    place(body, kInsideFinish);
    frame();
    frame();
  }
  /// Shows the driving controls, drives for `seconds` and enters the finish.
  void driveAndFinish(double seconds) {
    // The controls go up before the seconds run, since time spent without them does not count.
    at("RcPanel").setActive(true);
    runSeconds(seconds);
    enter();
  }
  std::string label(const std::string& name) { return at(name).getComponent<Text>()->text; }

  FinishClock* clock = nullptr;
};

// Rounding has to happen before the split into minutes and seconds, so that a carry reaches the
// minutes: 59.96 at one decimal is 60.0 and must read 1:00.0, not 0:60.0. Minutes do not roll over
// into hours, and negative or NaN times give dashes in the same shape.
TEST(ClockText, MinutesSecondsAndTenthsRoundOnce) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float seconds;
    int decimals;
    const char* text;
  } cases[] = {
      {0, 1, "0:00.0"},     {9.04f, 1, "0:09.0"}, {59.96f, 1, "1:00.0"}, {95.44f, 0, "1:35"},
      {95.5f, 0, "1:36"},   {599.9f, 0, "10:00"}, {3600, 1, "60:00.0"},  {-1, 0, "-:--"},
      {-0.5f, 1, "-:--.-"}, {nan, 0, "-:--"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FinishClock::formatTime(c.seconds, c.decimals), c.text) << c.seconds;
}

TEST_F(Clock, RunsOnlyWhileTheDrivingControlsAreUpAndStopsAtTheFinish) {
  loadClock();
  Store::setInt("mode", 1);
  Store::setInt("level_number", 3);
  runSeconds(1);  // still in the showroom
  EXPECT_EQ(clock->elapsed, 0);
  driveAndFinish(2);
  EXPECT_TRUE(clock->stopped);
  float time = clock->elapsed;
  // The tolerance leaves room for the frames that enter runs after the two seconds.
  EXPECT_NEAR(time, 2.0, 0.1);
  runSeconds(3);
  EXPECT_EQ(clock->elapsed, time);
  EXPECT_EQ(label("TimeText"), "Time " + FinishClock::formatTime(time, 1));
  // The par of the level switched on, not of the one left off.
  EXPECT_EQ(label("ParText"), "Par 1:35");
  EXPECT_EQ(label("BestText"), "Best " + FinishClock::formatTime(time, 1));
  EXPECT_TRUE(shown("NewBest"));
  EXPECT_EQ(Store::getFloat("best_time_1_3"), time);
  EXPECT_EQ(Store::getFloat("best_time_1_4"), 0);  // progress moves on later, not the key
}

TEST_F(Clock, BestTimeIsReplacedOnlyByAFasterDrive) {
  struct Case {
    float stored;
    // A stored 0 counts as no record yet, so the first finish sets one. About 2 s beats 100 but
    // not 1.
    bool record;
  } cases[] = {{0, true}, {100, true}, {1.0f, false}};
  for (const Case& c : cases) {
    // Wipes the best time left by the previous case, which would otherwise decide this one.
    Store::resetMemory();
    Store::setInt("mode", 0);
    Store::setInt("level_number", 7);
    // Written through bestTimeKey but read back by its literal name, which pins the key's format.
    Store::setFloat(FinishClock::bestTimeKey(0, 7), c.stored);
    loadClock();
    driveAndFinish(2);
    float expected = c.record ? clock->elapsed : c.stored;
    EXPECT_EQ(Store::getFloat("best_time_0_7"), expected) << c.stored;
    EXPECT_EQ(label("BestText"), "Best " + FinishClock::formatTime(expected, 1)) << c.stored;
    EXPECT_EQ(shown("NewBest"), c.record) << c.stored;
  }
}

TEST_F(Clock, OnlyThePlayersCarStopsItAndOnlyItsFirstEntryCounts) {
  loadClock();
  at("RcPanel").setActive(true);
  runSeconds(1);
  enter("Crate");
  EXPECT_FALSE(clock->stopped);
  enter();
  float time = clock->elapsed;
  // The car has to leave the finish, or the next enter would not be a second entry. The controls
  // stay up meanwhile, so a clock that restarted would show it.
  place("Car", {-30, 0.5f, 0});
  runSeconds(1);
  enter();
  EXPECT_EQ(clock->elapsed, time);
  EXPECT_EQ(label("TimeText"), "Time " + FinishClock::formatTime(time, 1));
}

TEST_F(Clock, ALevelWithoutParShowsNoneAndAnUntimedArrivalSetsNoRecord) {
  loadClock([](nlohmann::json& d) {
    // A par of 0 seconds means the level has none, and the label shows dashes.
    for (auto& o : d["objects"])
      if (o["name"] == "Level") o["components"][0]["seconds"] = 0;
  });
  enter();  // the driving controls never came up: no time on the clock
  EXPECT_EQ(label("ParText"), "Par -:--");
  EXPECT_EQ(label("BestText"), "Best -:--.-");
  EXPECT_FALSE(shown("NewBest"));
  EXPECT_EQ(Store::getFloat("best_time_0_0"), 0);
}

TEST_F(Clock, TheMedalWonAndTheNextOneUpShowAndOnlyABetterMedalIsKept) {
  // The level's times are gold 1.5 s, silver 2.5 s, bronze 3.5 s; the drives come one after
  // another on the same level, so the kept medal is what the earlier ones left.
  struct Case {
    double drive;
    int medal;
    const char* medalText;
    const char* nextText;
    // The best medal so far, not this drive's: 3.0 s earns and keeps 1, 5.0 s earns 0 but 1 stays,
    // 1.0 s raises it to 3, and 2.0 s earns 2 while 3 stays.
    int kept;
  } cases[] = {
      {3.0, 1, "BRONZE MEDAL", "SILVER 0:02.5", 1},
      {5.0, 0, "NO MEDAL", "BRONZE 0:03.5", 1},
      {1.0, 3, "GOLD MEDAL", "", 3},
      {2.0, 2, "SILVER MEDAL", "GOLD 0:01.5", 3},
  };
  Store::setInt("mode", 2);
  Store::setInt("level_number", 5);
  for (const Case& c : cases) {
    // A fresh scene for each drive without resetting the Store, so the kept medal carries over.
    loadClock();
    driveAndFinish(c.drive);
    EXPECT_EQ(clock->medal, c.medal) << c.drive;
    EXPECT_EQ(label("MedalText"), c.medalText) << c.drive;
    EXPECT_EQ(label("NextMedalText"), c.nextText) << c.drive;
    EXPECT_EQ(Store::getInt("medal_2_5"), c.kept) << c.drive;
  }
}

TEST_F(Clock, ALevelWithoutMedalTimesGivesNoMedalAndNamesNoNextOne) {
  loadClock([](nlohmann::json& d) {
    for (auto& o : d["objects"])
      if (o["name"] == "Level") o["components"][0] = {{"type", "ParTime"}, {"seconds", 95.4}};
  });
  driveAndFinish(1);
  EXPECT_EQ(clock->medal, 0);
  EXPECT_EQ(label("MedalText"), "NO MEDAL");
  EXPECT_EQ(label("NextMedalText"), "");
  EXPECT_EQ(Store::getInt("medal_0_0"), 0);
}
