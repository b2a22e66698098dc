/*
 * Drives a car into the finish and checks what follows: coins paid on entry, the switch away from
 * the driving view, the completion after seven seconds of game time, and a bonus count that runs
 * in real time over the stopped game. Coins and progress are read back from Store, while the time
 * scale, the volume, the steering lock and the fail marks are global state. Tests set the stored
 * values first, then call loadFinish, then adjust the loaded scene and move the car in.
 */
#include <array>
#include <string>

#include "OutcomeFixture.h"
#include "engine/scene/anim/Animator.h"
#include "engine/scene/ui/Slider.h"
#include "engine/scene/ui/Text.h"
#include "engine/services/ProgressKeys.h"
#include "game/outcomes/DestinationPoint.h"
#include "game/outcomes/LevelFailure.h"

using namespace engine;
using outcome_tests::kInsideFinish;
using outcome_tests::OutcomeFixture;

namespace {

// Indexed by the stored mode: mode 0 goes with compare, mode 1 with compare2, up to mode 4 with
// compare5. Other modes have no key.
const std::array<const char*, 5> kProgressKeys{"compare", "compare2", "compare3", "compare4",
                                               "compare5"};

// Outside the finish volume, so moving a body here from kInsideFinish counts as leaving.
const Vector3 kBeforeFinish{-30, 0.5f, 0};

}  // namespace

class Finish : public OutcomeFixture {
 protected:
  // Fetches point and anim again at each load, because they belong to the scene just loaded.
  // Pointers taken before a reload must not be used after it.
  void loadFinish(const std::function<void(nlohmann::json&)>& edit = nullptr) {
    load("finish.json", edit);
    point = at("Endpoint").getComponent<DestinationPoint>();
    anim = at("Endpoint").getComponent<Animator>();
  }

  /// Drives the car in and runs until the finish has noticed it (one physics step or two).
  void enter(const std::string& body = "Car") {
    place(body, kInsideFinish);
    frame();
    frame();
  }

  // Looked up afresh at each call, unlike point and anim, so it follows whichever scene is loaded.
  Text& label(const std::string& name) { return *at("" + name).getComponent<Text>(); }
  Slider& bar(const std::string& name) { return *at("" + name).getComponent<Slider>(); }

  DestinationPoint* point = nullptr;
  Animator* anim = nullptr;
};

TEST_F(Finish, AwardDependsOnTheLevelAsStoredWhenTheCarEnters) {
  // Levels up to 4 pay 300, 5 to 8 pay 500, and 9 and up pay 1000. The cases stand on both sides
  // of each step, and a negative level pays like a low one.
  struct Case {
    int level;
    int paid;
  } cases[] = {{-3, 300}, {0, 300},  {4, 300},   {5, 500},    {6, 500},
               {8, 500},  {9, 1000}, {20, 1000}, {1000, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Clears what the previous case stored, so each balance is 1000 plus a single award.
    Store::resetMemory();
    Store::setInt("cashin", 1000);
    Store::setInt("level_number", c.level);
    loadFinish();
    enter();
    EXPECT_EQ(Store::getInt("cashin"), 1000 + c.paid);
    // The level is raised by the completion, later.
    EXPECT_EQ(Store::getInt("level_number"), c.level);
  }
}

TEST_F(Finish, AwardNeverWrapsACoinBalanceAtTheTopOfTheRange) {
  // Level 9 pays 1000, which would make 2147484000, 353 above the largest int. The balance has to
  // stop at 2147483647 instead of turning negative.
  Store::setInt("cashin", 2147483000);
  Store::setInt("level_number", 9);
  loadFinish();
  enter();
  EXPECT_EQ(Store::getInt("cashin"), 2147483647);
}

TEST_F(Finish, TheCarLosesTheWheelTheViewChangesAndTheLevelCompletesSevenSecondsLater) {
  Store::setInt("mode", 1);
  Store::setInt("level_number", 3);
  Store::setInt("compare2", 2);
  loadFinish();
  // The flag and the panel below start in the opposite state to the one expected later, so the
  // checks prove that they were really switched off.
  anim->setBool("cal", true);
  at("PointsPanel").setActive(true);
  place("Car", kInsideFinish);
  double enteredAt = -1;
  // The steering lock is the sign that the finish has noticed the car. The time is taken in that
  // same frame, since the seven seconds are counted from it.
  while (enteredAt < 0 && world.scaledTime() < 2) {
    frame();
    if (vehicles::CarController::stopControl) enteredAt = world.scaledTime();
  }
  ASSERT_GE(enteredAt, 0) << "the finish never noticed the car";
  EXPECT_FALSE(anim->getBool("cal"));
  EXPECT_FALSE(shown("ChaseCamera"));
  EXPECT_FALSE(shown("RcPanel"));
  for (const char* on : {"FinalCamera", "shashka", "winsound", "Particlesnewwaly"})
    EXPECT_TRUE(shown(on)) << on;
  EXPECT_TRUE(shown("BikeCamera"));

  double completedAt = -1;
  // The checks run before each step, so they cover the frames up to the completion and show that
  // nothing is recorded, paused or muted early. The limit of 9 leaves room beyond the expected 7.
  while (completedAt < 0 && world.scaledTime() < enteredAt + 9) {
    EXPECT_EQ(Store::getInt("level_number"), 3);
    EXPECT_EQ(Store::getInt(engine::progress_keys::kFirstLevelFinished), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    frame();
    if (shown("CompletePanel")) completedAt = world.scaledTime();
  }
  EXPECT_NEAR(completedAt - enteredAt, 7, 1.5 * kFrame);
  EXPECT_FALSE(shown("PointsPanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_EQ(Store::getInt("level_number"), 4);
  EXPECT_EQ(Store::getInt("compare2"), 4);
  // The first completed level lets the full-screen ads in from now on.
  EXPECT_EQ(Store::getInt(engine::progress_keys::kFirstLevelFinished), 1);
  // Paused: nothing of the scene moves on.
  runSeconds(5);
  EXPECT_EQ(Store::getInt("level_number"), 4);
}

TEST_F(Finish, CompletionRaisesTheLevelAndOnlyTheModesKeyAndNeverLowersIt) {
  // The mode's key ends as the larger of its old value and the new level: with level 3 the new
  // level is 4, so a key of 2 becomes 4 and a key of 10 stays. At the largest int the level stays
  // where it is instead of wrapping.
  struct Case {
    const char* what;
    int mode, level, keyBefore;
    int levelAfter, keyAfter;
  } cases[] = {
      {"Impossible, behind", 1, 3, 2, 4, 4},
      {"Impossible, replaying an early level", 1, 3, 10, 4, 10},
      {"Impossible, key equal to the new level", 1, 3, 4, 4, 4},
      {"Ramps, last level", 0, 24, 24, 25, 25},
      {"Death", 2, 0, 0, 1, 1},
      {"Galaxy", 3, 2, -5, 3, 3},
      {"Multi", 4, 11, 11, 12, 12},
      {"mode without a key", 7, 3, 0, 4, 0},
      {"negative mode", -1, 3, 0, 4, 0},
      {"level at the top of the range", 0, 2147483647, 0, 2147483647, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store::resetMemory();
    Store::setInt("mode", c.mode);
    Store::setInt("level_number", c.level);
    // All five keys get the same start value, so a write to the wrong one shows up as a
    // difference.
    for (const char* key : kProgressKeys) Store::setInt(key, c.keyBefore);
    loadFinish();
    enter();
    runSeconds(7.2);
    ASSERT_TRUE(shown("CompletePanel"));
    EXPECT_EQ(Store::getInt("level_number"), c.levelAfter);
    // For modes 7 and -1 no index matches, so all five keys must keep their old value.
    for (int m = 0; m < 5; ++m)
      EXPECT_EQ(Store::getInt(kProgressKeys[m]), m == c.mode ? c.keyAfter : c.keyBefore)
          << kProgressKeys[m];
  }
}

TEST_F(Finish, EveryEntryPaysAgainButProgressIsRecordedOnce) {
  Store::setInt("mode", 0);
  Store::setInt("level_number", 5);
  loadFinish();
  enter();
  runSeconds(1);
  place("Car", kBeforeFinish);
  runSeconds(1);
  EXPECT_FALSE(shown("ParkingBar"));
  enter();
  // Two entries at level 5 pay 500 each.
  EXPECT_EQ(Store::getInt("cashin"), 1000);
  // Long enough for the first completion, which stops the game about two seconds before the second
  // one is due.
  runSeconds(8);
  EXPECT_TRUE(shown("CompletePanel"));
  // The second completion is still waiting (the game is paused); let it run out too.
  Time::setTimeScale(1);
  // Hidden so that seeing it again proves that the second completion ran. The three seconds below
  // cover what was left of its wait.
  at("CompletePanel").setActive(false);
  runSeconds(3);
  EXPECT_TRUE(shown("CompletePanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // One step up from 5 although the completion ran twice.
  EXPECT_EQ(Store::getInt("level_number"), 6);
  EXPECT_EQ(Store::getInt("compare"), 6);
  // Besides the two awards, only what the one bonus count has paid so far.
  EXPECT_EQ(Store::getInt("cashin"), 1000 + point->cashnmber - 300);
}

TEST_F(Finish, AfterAnEnemyFailTheCompletionComesInTheFrameOfTheEntry) {
  Store::setInt("level_number", 2);
  loadFinish();
  GCFailScript1::isfail = true;
  place("Car", kInsideFinish);
  // The panel and the steering lock are compared after every frame, so a completion even one frame
  // later than the entry would fail here.
  for (int i = 0; i < 10 && !vehicles::CarController::stopControl; ++i) {
    frame();
    EXPECT_EQ(shown("CompletePanel"), vehicles::CarController::stopControl);
  }
  ASSERT_TRUE(vehicles::CarController::stopControl);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(Store::getInt("level_number"), 3);
}

TEST_F(Finish, OnlyACollidersOwnPlayerTagCountsButAnyLeavingResetsTheParkingBar) {
  // Neither body may count as the player. In the second case the car keeps its tag, but the
  // collider that touches the finish belongs to a child without one.
  struct Case {
    const char* what;
    const char* body;
    std::function<void(nlohmann::json&)> edit;
  } cases[] = {
      {"an enemy crate", "Crate", nullptr},
      {"a Player car whose collider sits on an untagged child", "Car",
       [](nlohmann::json& doc) {
         for (auto& o : doc["objects"])
           if (o["name"] == "Car") {
             // Takes the collider off the car itself, so that the one on Shell is the only one
             // left to touch the finish.
             o["components"].erase(1);
             o["children"] = nlohmann::json::parse(
                 R"([{"name": "Shell", "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]}])");
           }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store::resetMemory();
    Store::setInt("cashin", 50);
    loadFinish(c.edit);
    anim->setBool("cal", true);
    enter(c.body);
    // Longer than the seven seconds of a completion, so one started by mistake would have shown by
    // now.
    runSeconds(8);
    EXPECT_EQ(Store::getInt("cashin"), 50);
    EXPECT_FALSE(vehicles::CarController::stopControl);
    EXPECT_TRUE(anim->getBool("cal"));
    EXPECT_TRUE(shown("RcPanel"));
    EXPECT_TRUE(shown("ChaseCamera"));
    EXPECT_FALSE(shown("CompletePanel"));
    EXPECT_TRUE(shown("ParkingBar"));
    EXPECT_FALSE(anim->getBool("Paint"));

    // Leaving is what sets Paint, empties the bar and hides it, even for a body that never counted
    // as the player.
    place(c.body, kBeforeFinish);
    frame();
    frame();
    EXPECT_TRUE(anim->getBool("Paint"));
    EXPECT_EQ(at("PBar").getComponent<Slider>()->value(), 0.0f);
    EXPECT_FALSE(shown("ParkingBar"));
  }
}

TEST_F(Finish, TheBonusCountComesOverTheCompletionAndPaysEachStageItsLastLabel) {
  Store::setInt("level_number", 1);
  loadFinish();
  // Set after loadFinish, because the start of the finish draws random targets that would replace
  // these. Fixed targets make the amounts and times below predictable.
  point->Timer = 20;
  point->stunter = 30;
  point->bonuser = 10;
  enter();
  double enteredAt = world.realTime();
  int paid = 300;  // the finish award
  ASSERT_EQ(Store::getInt("cashin"), paid);
  while (!shown("PointsPanel") && world.realTime() - enteredAt < 10) {
    double elapsed = world.realTime() - enteredAt;
    // The panel is due at 7 seconds, but its frame can fall just before or after, so the checks
    // skip a tenth of a second either side.
    if (elapsed < 6.9 || elapsed > 7.1) {
      EXPECT_EQ(shown("CompletePanel"), elapsed > 7) << elapsed;
    }
    frame();
  }
  ASSERT_TRUE(shown("PointsPanel"));
  EXPECT_NEAR(world.realTime() - enteredAt, 8, 2.5 * kFrame);
  EXPECT_TRUE(shown("CompletePanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f) << "the count runs with the game stopped";

  // Each stage pays the value its label showed last when the coins move; the next stage
  // fills from the following frame.
  struct Stage {
    const char* label;
    const char* bar;
    int target;
    const char* nextLabel;
  } stages[] = {{"TimeText", "TimeSlider", 20, "StuntsText"},
                {"StuntsText", "StuntsSlider", 30, "BonusText"}};
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.label);
    std::string last;
    double from = world.realTime();
    for (int i = 0; i < 600 && Store::getInt("cashin") == paid; ++i) {
      // Read before the step, so when the loop ends this is the text from just before the coins
      // moved.
      last = label(s.label).text;
      frame();
    }
    ASSERT_EQ(last.substr(0, 1), "+");
    // The bar grows by whole frames and may pass its target a little: for a target of 20, a label
    // of +20 or +21 is accepted, and the coins must match that label rather than the target.
    int shownValue = std::stoi(last.substr(1));
    EXPECT_GE(shownValue, s.target);
    EXPECT_LT(shownValue, s.target + 2);
    EXPECT_EQ(Store::getInt("cashin"), paid + shownValue);
    EXPECT_EQ(label(s.label).text, last);
    EXPECT_GE(bar(s.bar).value(), static_cast<float>(s.target));
    EXPECT_EQ(label(s.nextLabel).text, "");
    // At its fill rate in real seconds (40 or 50 bar units a second) from zero.
    EXPECT_LT(world.realTime() - from, s.target / 40.0 + 0.1);
    // Carries the balance forward, since the next stage's loop waits for the coins to differ from
    // it.
    paid += shownValue;
    frame();
    EXPECT_EQ(label(s.nextLabel).text.substr(0, 1), "+");
  }
  // The total appears with the last payment, so its text marks the end of the third stage.
  for (int i = 0; i < 600 && label("cashEarned").text.empty(); ++i) frame();
  int bonus = std::stoi(label("BonusText").text.substr(1));
  EXPECT_GE(bonus, 10);
  // The three counts without the finish award. If they pay exactly 20, 30 and 10, this is 350 -
  // 300 + 10 = 60 and the total reads 360.
  int stages3 = paid - 300 + bonus;
  EXPECT_EQ(Store::getInt("cashin"), paid + bonus);
  EXPECT_EQ(label("cashEarned").text, " " + std::to_string(300 + stages3));
  EXPECT_EQ(point->cashnmber, 300 + stages3);

  // The total stays in view for a moment of real time over the stopped game, then the
  // completion shows again, without recording it again.
  double totalAt = world.realTime();
  while (shown("PointsPanel") && world.realTime() - totalAt < 5) {
    EXPECT_EQ(label("cashEarned").text, " " + std::to_string(300 + stages3));
    frame();
  }
  EXPECT_NEAR(world.realTime() - totalAt, point->totalSeconds, 2.5 * kFrame);
  EXPECT_FALSE(shown("PointsPanel"));
  EXPECT_TRUE(shown("CompletePanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(Store::getInt("level_number"), 2);
  // Nothing pays twice: the count is over, and it is the only one.
  runSeconds(20);
  // Game time runs again as well, so a payment waiting on either clock would have its chance to
  // show.
  Time::setTimeScale(1);
  runSeconds(10);
  EXPECT_EQ(Store::getInt("cashin"), paid + bonus);
  EXPECT_FALSE(shown("PointsPanel"));
}

TEST_F(Finish, TheBonusCountIsHeardAtThePlayersVolumeOverTheMutedCompletion) {
  // 0.6 as the player set it, and off: the count is heard as loud as the drive was, and not
  // at all when the player turned the sound off.
  for (float volume : {0.6f, 0.0f}) {
    SCOPED_TRACE(volume);
    // Set before the drive begins, as this is the volume the count must bring back after the
    // completion has muted the game.
    AudioListener::setVolume(volume);
    loadFinish();
    point->Timer = 20;
    point->stunter = 30;
    point->bonuser = 10;
    enter();
    auto* source = at("CountSound").getComponent<AudioSource>();
    double enteredAt = world.realTime();
    while (!shown("PointsPanel") && world.realTime() - enteredAt < 20) frame();
    ASSERT_TRUE(shown("PointsPanel"));
    EXPECT_EQ(AudioListener::volume(), volume);
    std::vector<std::string> heard;
    while (shown("PointsPanel") && world.realTime() - enteredAt < 40) {
      // Clips are collected after each frame, which keeps ticks and coins in the order they were
      // played.
      frame();
      for (const auto& [clip, scale] : source->takeOneShots()) heard.push_back(clip);
    }
    // A coin at each of the three payments, each after the ticks of its bar (one every 5
    // units: 4, 6 and 2 of them).
    std::vector<std::string> expected;
    for (int ticks : {4, 6, 2}) {
      expected.insert(expected.end(), static_cast<size_t>(ticks), "ui_click");
      expected.push_back("coin");
    }
    EXPECT_EQ(heard, expected);
    // The completion that comes back mutes the game again.
    EXPECT_TRUE(shown("CompletePanel"));
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    AudioListener::setVolume(1);
  }
}

TEST_F(Finish, TheBonusCountNeverComesBeforeTheCompletionPanel) {
  loadFinish();
  // High enough that the bar is still filling when it is measured: it starts near 17.5 seconds, so
  // it is at about 20 after 18 seconds and about 60 a second later.
  point->Timer = 100;
  // The finish reached in a slow-motion moment: the completion's 7 seconds of game time
  // take 17.5 real seconds, the count's 8 real seconds are over long before.
  Time::setTimeScale(0.4f);
  enter();
  runSeconds(17);
  EXPECT_FALSE(shown("CompletePanel"));
  EXPECT_FALSE(shown("PointsPanel"));
  runSeconds(1);
  ASSERT_TRUE(shown("CompletePanel"));
  EXPECT_TRUE(shown("PointsPanel"));
  float filled = bar("TimeSlider").value();
  runSeconds(1);
  EXPECT_NEAR(bar("TimeSlider").value() - filled, 40, 1) << "40 units a real second";
  // Only the finish award so far, because the first stage pays when its bar is full.
  EXPECT_EQ(Store::getInt("cashin"), 300);
}

TEST_F(Finish, AfterAFailTheFinishNeitherPaysNorCompletes) {
  Store::setInt("cashin", 50);
  Store::setInt("level_number", 9);
  loadFinish();
  level_failure::mark();  // the wreck rolls on into the finish
  enter();
  // Beyond both the completion at 7 seconds and the count at 8, so neither can still be on its
  // way.
  runSeconds(10);
  EXPECT_EQ(Store::getInt("cashin"), 50);
  EXPECT_FALSE(vehicles::CarController::stopControl);
  EXPECT_TRUE(shown("ChaseCamera"));
  EXPECT_FALSE(shown("FinalCamera"));
  EXPECT_FALSE(shown("CompletePanel"));
  EXPECT_FALSE(shown("PointsPanel"));
  EXPECT_EQ(Store::getInt("level_number"), 9);
  EXPECT_EQ(Time::timeScale(), 1.0f);

  // The next drive of the level starts unfailed.
  loadFinish();
  EXPECT_FALSE(level_failure::marked());
  enter();
  // The level is still 9, so the award is 1000 on top of the 50 kept through the failed drive.
  EXPECT_EQ(Store::getInt("cashin"), 1050);
}

TEST_F(Finish, TargetsAreDrawnWithinTheirRangesWhenTheFinishStarts) {
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    // Seeded before the load, because the targets are drawn while the finish starts. Both ends of
    // each range are allowed values.
    world.seed(seed);
    loadFinish();
    EXPECT_GE(point->Timer, 20);
    EXPECT_LE(point->Timer, 100);
    EXPECT_GE(point->stunter, 30);
    EXPECT_LE(point->stunter, 149);
    EXPECT_GE(point->bonuser, 10);
    EXPECT_LE(point->bonuser, 49);
  }
}

TEST_F(Finish, LoadingVeilGoesFiveSecondsAfterItsRoutineStarts) {
  loadFinish();
  // Started by name, as nothing else in this test sets it off. The two waits look just before and
  // just after five seconds, at 4.9 and 5.1.
  point->startRoutine("loadinghide");
  runSeconds(4.9);
  EXPECT_TRUE(shown("addloading"));
  runSeconds(0.2);
  EXPECT_FALSE(shown("addloading"));
}
