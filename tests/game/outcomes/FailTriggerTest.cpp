#include <algorithm>
#include <string>

#include "OutcomeFixture.h"
#include "engine/scene/anim/Animator.h"
#include "game/outcomes/GCFailScript.h"
#include "game/outcomes/Pplayer.h"
#include "packages/vehicles/ChaseCamera.h"

using namespace engine;
using outcome_tests::OutcomeFixture;

namespace {

const Vector3 kOnTheGround{0, 0.5f, 0};
/// Beyond the end of the ground: the car falls toward the boundary volume.
const Vector3 kOverTheGap{-30, 3, 0};
const Vector3 kAtTheEnemy{30, 0.5f, 0};
const Vector3 kAtTheCone{45, 0.5f, 0};
const Vector3 kAtTheSpikes{60, 0.5f, 0};

int count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace

class FailTriggers : public OutcomeFixture {
 protected:
  void loadLevel(const std::function<void(nlohmann::json&)>& edit = nullptr) {
    load("hazards.json", edit);
  }

  /// Runs frames until the driving controls are gone (the moment a fail notices the car).
  bool runUntilControlsHidden(double limit = 5) {
    for (double t = 0; t < limit; t += kFrame) {
      if (!shown("RcPanel")) return true;
      frame();
    }
    return !shown("RcPanel");
  }

  /// Game seconds until the fail panel shows (or `limit`).
  double secondsUntilFailPanel(double limit = 8) {
    double from = world.scaledTime();
    while (!shown("FailPanel") && world.scaledTime() - from < limit) frame();
    return world.scaledTime() - from;
  }

  Vector3 carVelocity() { return at("Car").getComponent<Rigidbody>()->velocity(); }
  bool chaseCameraOn() {
    return at("ChaseCamera").getComponent<vehicles::ChaseCamera>()->enabled();
  }
};

TEST_F(FailTriggers, AFallIntoTheBoundaryFailsWithoutPausingTheGame) {
  loadLevel();
  place("Car", kOverTheGap);
  ASSERT_TRUE(runUntilControlsHidden());
  EXPECT_TRUE(shown("FailText"));
  EXPECT_FALSE(chaseCameraOn());
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_FALSE(shown("FailPanel"));
  float heightAtTheFail = at("Car").transform().position().y;

  EXPECT_NEAR(secondsUntilFailPanel(), 5, 1.5 * kFrame);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The scene runs on under the panel: the car is still falling.
  EXPECT_LT(at("Car").transform().position().y, heightAtTheFail - 20);
  runSeconds(0.5);
  EXPECT_LT(carVelocity().y, -20);
  EXPECT_FALSE(GCFailScript1::isfail);
}

TEST_F(FailTriggers, AnEnemyFailPausesTheGameAndMarksTheRun) {
  GCFailScript1::isfail = true;
  loadLevel();
  EXPECT_FALSE(GCFailScript1::isfail) << "cleared when the car's enemy fail starts";
  place("Car", kAtTheEnemy);
  ASSERT_TRUE(runUntilControlsHidden());
  EXPECT_EQ(count(infoLines(), "enemy hit"), 1);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  // No message and the camera follows on.
  EXPECT_FALSE(shown("FailText"));
  EXPECT_TRUE(chaseCameraOn());
  EXPECT_FALSE(shown("Blast"));

  EXPECT_NEAR(secondsUntilFailPanel(), 5, 1.5 * kFrame);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(count(infoLines(), "level fails"), 1);
  EXPECT_TRUE(GCFailScript1::isfail);
}

TEST_F(FailTriggers, TwoEnemyEntriesShowThePanelTwiceOnceTheGameRunsAgain) {
  loadLevel();
  place("Car", kAtTheEnemy);
  runSeconds(1);
  place("Car", kOnTheGround);
  runSeconds(0.5);
  place("Car", kAtTheEnemy);
  runSeconds(0.5);
  EXPECT_EQ(count(infoLines(), "enemy hit"), 2);
  runSeconds(3.6);
  EXPECT_TRUE(shown("FailPanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // The second fail waits in game time, which stands still now.
  runSeconds(5);
  EXPECT_EQ(count(infoLines(), "level fails"), 1);
  at("FailPanel").setActive(false);
  GCFailScript1::isfail = false;
  Time::setTimeScale(1);
  runSeconds(2);
  EXPECT_TRUE(shown("FailPanel"));
  EXPECT_EQ(count(infoLines(), "level fails"), 1);
  EXPECT_TRUE(GCFailScript1::isfail);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(FailTriggers, SpikesBlowTheCarBackStopAndHideTheSpikesAndAllButStopTheGame) {
  loadLevel();
  place("Car", kAtTheSpikes);
  ASSERT_TRUE(runUntilControlsHidden());
  EXPECT_TRUE(shown("Blast"));
  EXPECT_TRUE(shown("FailText"));
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  // 1,000,000 N on 1000 kg over the next 0.02 s step: 20 m/s backward.
  frame();
  EXPECT_LT(carVelocity().z, -15);
  EXPECT_FALSE(at("SpikesRig").getComponent<Animator>()->enabled());
  // The tag search hides the first active spikes of the scene, not the ones touched.
  EXPECT_FALSE(shown("SpikesDecoy"));
  EXPECT_TRUE(shown("Spikes"));

  EXPECT_NEAR(secondsUntilFailPanel(), 5, 1.5 * kFrame);
  EXPECT_EQ(count(infoLines(), " level fail"), 1);
  EXPECT_EQ(Time::timeScale(), 0.001f);
  EXPECT_FALSE(GCFailScript1::isfail);
}

TEST_F(FailTriggers, SpikesWithoutAnAnimatorAndWithNoActiveSpikesLeftStillFail) {
  // No animator anywhere above the spikes, no decoy, and a car with a second collider: the
  // first of its two notices hides the only spikes, the second finds none left.
  loadLevel([](nlohmann::json& doc) {
    auto& objects = doc["objects"];
    for (auto it = objects.begin(); it != objects.end();) {
      if ((*it)["name"] == "SpikesDecoy") {
        it = objects.erase(it);
        continue;
      }
      if ((*it)["name"] == "SpikesRig") (*it).erase("components");
      if ((*it)["name"] == "Car")
        (*it)["children"].push_back(nlohmann::json::parse(
            R"({"name": "Roof", "position": [0, 0.8, 0], "components": [
                 {"type": "BoxCollider", "size": [1.6, 0.6, 2]}]})"));
      ++it;
    }
  });
  place("Car", kAtTheSpikes);
  ASSERT_TRUE(runUntilControlsHidden());
  std::vector<std::string> lines = Log::takeRecent();
  EXPECT_EQ(count(lines, "error: spikes: Spikes has no animator to stop"), 2);
  EXPECT_EQ(count(lines, "error: spikes: no active object tagged Sspikes to hide"), 1);
  EXPECT_FALSE(shown("Spikes"));
  EXPECT_TRUE(shown("FailText"));
  EXPECT_NEAR(secondsUntilFailPanel(), 5, 1.5 * kFrame);
  EXPECT_EQ(Time::timeScale(), 0.001f);
}

TEST_F(FailTriggers, ContactsWithoutTheHazardsTagChangeNothing) {
  struct Case {
    const char* what;
    Vector3 where;
    const char* carTag;
  } cases[] = {
      {"an untagged volume", kAtTheCone, "Player"},
      {"an untagged body falling into the boundary", kOverTheGap, "Untagged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::resetProcessState();
    loadLevel([&](nlohmann::json& doc) {
      for (auto& o : doc["objects"])
        if (o["name"] == "Car") o["tag"] = c.carTag;
    });
    place("Car", c.where);
    runSeconds(7);
    EXPECT_TRUE(shown("RcPanel"));
    EXPECT_FALSE(shown("FailText"));
    EXPECT_FALSE(shown("FailPanel"));
    EXPECT_FALSE(shown("Blast"));
    EXPECT_TRUE(chaseCameraOn());
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(infoLines().empty());
  }
}

TEST_F(FailTriggers, ABoundaryCameraWithoutAChaseCameraStillFails) {
  loadLevel([](nlohmann::json& doc) {
    for (auto& o : doc["objects"])
      if (o["name"] == "ChaseCamera") o.erase("components");
  });
  place("Car", kOverTheGap);
  ASSERT_TRUE(runUntilControlsHidden());
  EXPECT_EQ(
      count(Log::takeRecent(), "error: fail volume boundery: ChaseCamera has no chase camera"), 1);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_NEAR(secondsUntilFailPanel(), 5, 1.5 * kFrame);
}

TEST_F(FailTriggers, AnEnemyFailOutlivesTheSceneUntilTheNextEnemyFailStarts) {
  loadLevel();
  place("Car", kAtTheEnemy);
  runSeconds(5.5);
  ASSERT_TRUE(GCFailScript1::isfail);
  // A level without the car's enemy fail keeps the mark: its finish completes at once.
  load("finish.json");
  EXPECT_TRUE(GCFailScript1::isfail);
  place("Car", {0, 0.5f, 0});
  frame();
  frame();
  EXPECT_TRUE(shown("CompletePanel"));
  loadLevel();
  EXPECT_FALSE(GCFailScript1::isfail);
}
