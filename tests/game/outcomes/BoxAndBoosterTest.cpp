/*
 * Drives bodies into a breakable box and checks the slow motion, the visible parts and the log
 * lines that follow, then checks which booster a marker picks up at level start. Tests load
 * box.json, sometimes edited first, move a body with place and step the world frame by frame. The
 * outcome is read from the scene and from the global time scale, which also serves the helpers as
 * the sign that the box was hit.
 */
#include <algorithm>
#include <string>

#include "OutcomeFixture.h"
#include "game/outcomes/GCnewone.h"
#include "game/outcomes/boxdetector.h"

using namespace engine;
using outcome_tests::OutcomeFixture;

namespace {
const Vector3 kInTheBox{20, 0.5f, 0};
}  // namespace

class BreakableBox : public OutcomeFixture {
 protected:
  /// Real seconds from now until the game is back at full speed (or `limit`).
  double realSecondsUntilFullSpeed(double limit = 2) {
    // Measured on the real clock, because game time itself runs slower during the moment being
    // timed. If full speed never returns, the loop ends at the limit.
    double from = world.realTime();
    while (Time::timeScale() != 1.0f && world.realTime() - from < limit) frame();
    return world.realTime() - from;
  }

  /// Drives the car into the box and runs until the box has noticed it.
  void breakBox() {
    place("Car", kInTheBox);
    // Stops at the first frame with a changed time scale, so the caller sees the moment from its
    // beginning. It gives up quietly after ten frames, so the caller has to check the scale
    // itself.
    for (int i = 0; i < 10 && Time::timeScale() == 1.0f; ++i) frame();
  }
};

TEST_F(BreakableBox, BreakingSlowsTheGameForFourTenthsOfARealSecondThenTheBoxIsGone) {
  load("box.json");
  breakBox();
  EXPECT_EQ(Time::timeScale(), 0.4f);
  EXPECT_EQ(infoLines(), (std::vector<std::string>{"box hit"}));
  EXPECT_FALSE(shown("Piece1"));
  EXPECT_FALSE(shown("Piece2"));
  EXPECT_TRUE(shown("Label"));
  EXPECT_TRUE(shown("BoxParticles"));
  EXPECT_TRUE(shown("Box"));
  EXPECT_NEAR(realSecondsUntilFullSpeed(), 0.4, 1.5 * kFrame);
  EXPECT_FALSE(shown("Box"));
  EXPECT_TRUE(shown("BoxParticles"));
}

TEST_F(BreakableBox, ItUndoesOnlyItsOwnSlowMotion) {
  // Can't be mistaken for a real case value, since the scales set below are 0 or more.
  constexpr float kUnchanged = -1;
  struct Case {
    const char* what;
    float before;     // the time scale when the car hits the box
    float meanwhile;  // set by someone else during the box's moment, or kUnchanged
    float after;      // once the moment is over
  } cases[] = {
      {"nothing else happens", 1, kUnchanged, 1},
      {"the box is hit inside a stunt's slow motion", 0.4f, kUnchanged, 0.4f},
      {"the stunt section ends meanwhile", 0.4f, 1, 1},
      {"a fail or the completion stops the game meanwhile", 1, 0, 0},
      {"the spikes fail nearly stops it meanwhile", 1, 0.001f, 0.001f},
      {"something speeds the game up meanwhile", 1, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load("box.json");
    Time::setTimeScale(c.before);
    place("Car", kInTheBox);
    // The time scale can't signal the hit here, as one case already starts at 0.4. The piece being
    // hidden is the sign that works for every case.
    for (int i = 0; i < 60 && shown("Piece1"); ++i) frame();
    ASSERT_FALSE(shown("Piece1")) << "the box was never hit";
    EXPECT_EQ(Time::timeScale(), 0.4f);
    if (c.meanwhile != kUnchanged) Time::setTimeScale(c.meanwhile);
    // One frame more than the 0.4 seconds, so that frame rounding can't leave the moment
    // unfinished.
    frame();
    runSeconds(0.4);
    EXPECT_EQ(Time::timeScale(), c.after);
    EXPECT_FALSE(shown("Box"));
    Time::setTimeScale(1);
  }
}

TEST_F(BreakableBox, OnlyThePlayersCarBreaksIt) {
  load("box.json");
  place("Crate", kInTheBox);
  // A slow moment would be over after a full second and the scale back at 1, so the pieces, the
  // particles, the box and the log are what would give a break away.
  runSeconds(1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(shown("Piece1"));
  EXPECT_FALSE(shown("BoxParticles"));
  EXPECT_TRUE(shown("Box"));
  EXPECT_TRUE(infoLines().empty());
}

TEST_F(BreakableBox, BoosterMarkerShowsTheFirstChildOfTheFirstActiveBooster) {
  load("box.json");
  auto* marker = at("LevelStart").getComponent<GCnewone>();
  EXPECT_EQ(marker->Bostshashka.get(), &at("BoostPad"));
  EXPECT_TRUE(shown("Flame"));
  EXPECT_FALSE(shown("Spare"));
  EXPECT_FALSE(shown("OldFlame"));
}

TEST_F(BreakableBox, ALevelWithoutAUsableBoosterStartsWithoutTheEffect) {
  struct Case {
    const char* what;
    const char* error;
    bool boosterFound;
    std::function<void(nlohmann::json&)> edit;
  } cases[] = {
      {"no active booster", "error: booster: no active object tagged booost", false,
       [](nlohmann::json& doc) {
         for (auto& o : doc["objects"])
           if (o["name"] == "BoostPad") o["active"] = false;
       }},
      {"a booster without children", "error: booster: BoostPad has no effect child", true,
       [](nlohmann::json& doc) {
         for (auto& o : doc["objects"])
           if (o["name"] == "BoostPad") o.erase("children");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load("box.json", c.edit);
    EXPECT_NE(std::find(firstFrameLog.begin(), firstFrameLog.end(), c.error), firstFrameLog.end());
    // A booster without children is still recorded as found and only its effect is lacking, so the
    // pointer is null in the first case alone.
    EXPECT_EQ(at("LevelStart").getComponent<GCnewone>()->Bostshashka.get() != nullptr,
              c.boosterFound);
    EXPECT_FALSE(shown("OldFlame"));
  }
}
