#include <algorithm>
#include <string>

#include "OutcomeFixture.h"
#include "engine/physics_scene/Collision.h"
#include "engine/scene/ui/Image.h"
#include "game/flow/GamePlayHandler.h"
#include "game/outcomes/DeathModeScript.h"
#include "game/outcomes/LevelFailure.h"

using namespace engine;
using outcome_tests::OutcomeFixture;

class DeathMode : public OutcomeFixture {
 protected:
  void loadLevel(float startFill = 1) {
    // A mode without a track, so the controller sets up nothing of its own.
    Store::setInt("mode", 99);
    // The starting fill is patched into the scene document, so the bar already has it when the
    // level starts.
    load("death.json", [&](nlohmann::json& doc) {
      for (auto& o : doc["objects"])
        if (o["name"] == "Canvas") o["children"][0]["components"][0]["fillAmount"] = startFill;
    });
    // Looked up again after each load, because pointers into the previous scene must not be used.
    obstacle = at("Obstacle").getComponent<DeathModeScript>();
    bar = at("ForDeathMode").getComponent<Image>();
  }

  /// One solid hit of the obstacle by the object at `path`, as physics reports it.
  void hitBy(const std::string& path) {
    // Only the other object is filled in; the remaining fields keep their defaults.
    Collision collision;
    collision.gameObject = &at(path);
    obstacle->onCollisionEnter(collision);
  }

  int failsLogged() {
    std::vector<std::string> lines = infoLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), "level fails"));
  }

  DeathModeScript* obstacle = nullptr;
  Image* bar = nullptr;
};

TEST_F(DeathMode, TheTenthHitOfAFullBarFailsAndEveryLaterHitFailsAgain) {
  loadLevel();
  for (int hit = 1; hit <= 9; ++hit) {
    hitBy("Car");
    EXPECT_FALSE(shown("FailPanel")) << "hit " << hit;
    EXPECT_TRUE(shown("RcPanel")) << "hit " << hit;
  }
  EXPECT_EQ(failsLogged(), 0);
  EXPECT_FALSE(level_failure::marked());
  // Single-precision tenths leave a sliver of the bar after nine hits.
  EXPECT_GT(bar->fillAmount(), 0.09f);
  EXPECT_LT(bar->fillAmount(), 0.1f);
  hitBy("Car");
  EXPECT_EQ(bar->fillAmount(), 0.0f);
  EXPECT_TRUE(shown("FailPanel"));
  EXPECT_EQ(failsLogged(), 1);
  // The driving controls go with it, as at every fail (the keys stop with them), and the
  // finish will not pay for this drive.
  EXPECT_FALSE(shown("RcPanel"));
  EXPECT_TRUE(level_failure::marked());
  // The controller's fail neither pauses nor mutes.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);

  at("FailPanel").setActive(false);
  hitBy("Car");
  EXPECT_TRUE(shown("FailPanel"));
  EXPECT_EQ(failsLogged(), 1);
}

TEST_F(DeathMode, HitsToFailDependOnTheBarsStartingFill) {
  struct Case {
    float startFill;
    // A partial tenth still costs a full hit: 0.35 goes to 0.25, 0.15 and 0.05, and the fourth hit
    // empties it. A bar that starts at 0 still needs one hit to fail.
    int hitsToFail;
  } cases[] = {{1.0f, 10}, {0.35f, 4}, {0.2f, 2}, {0.1f, 1}, {0.05f, 1}, {0.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startFill);
    loadLevel(c.startFill);
    int hits = 0;
    while (!shown("FailPanel") && hits < 20) {
      hitBy("Car");
      ++hits;
    }
    EXPECT_EQ(hits, c.hitsToFail);
  }
}

TEST_F(DeathMode, OnlyThePlayersCarWearsTheBarDown) {
  loadLevel(0.5f);
  hitBy("Crate");
  hitBy("Ground");
  // A report that names no object must be ignored.
  obstacle->onCollisionEnter(Collision{});
  EXPECT_EQ(bar->fillAmount(), 0.5f);
  EXPECT_FALSE(shown("FailPanel"));
}

TEST_F(DeathMode, ACarDroppedOnTheObstacleTakesOneTenthAndTheGroundNone) {
  loadLevel();
  place("Car", {0, 1.5f, 0});
  runSeconds(1.5);
  EXPECT_EQ(bar->fillAmount(), 1.0f);
  // The earlier drop met the ground and cost nothing. Here the car lands and then rests on the
  // obstacle, yet loses one tenth, so staying in contact does not count again.
  place("Car", {20, 2.5f, 0});
  runSeconds(1.5);
  EXPECT_NEAR(at("Car").transform().position().y, 1.5f, 0.1f) << "resting on the obstacle";
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.9f);
  EXPECT_FALSE(shown("FailPanel"));
}

TEST_F(DeathMode, ABarWithoutItsImageCountsNothingAndDoesNotBreakTheLevel) {
  loadLevel();
  // Points the handler at an object without an Image: the hit then logs an error instead of
  // failing the level.
  GamePlayHandler::inst->ForDeathMode = at("FailPanel").ref();
  hitBy("Car");
  EXPECT_FALSE(shown("FailPanel"));
  std::vector<std::string> lines = Log::takeRecent();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "error: death mode: FailPanel has no image"),
            lines.end());
}
