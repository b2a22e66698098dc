#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics_scene/Collider.h"
#include "engine/scene/render/MeshRenderer.h"
#include "engine/services/Application.h"
#include "engine/services/SettingKeys.h"
#include "engine/services/Store.h"
#include "game/outcomes/FinishClock.h"
#include "game/outcomes/GhostFiles.h"
#include "game/outcomes/GhostRun.h"
#include "game/outcomes/LevelDigest.h"
#include "game/outcomes/LevelFailure.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"

using engine::Store;

namespace {

constexpr int kMode = 0, kLevel = 1;
constexpr double kFrame = 1.0 / 60;

/// A car that is only its look, a clock that runs while "Controls" is shown, and the ghost's
/// runner: the drive is steered by hand, so each test says exactly where the car is when.
nlohmann::json scene() {
  using nlohmann::json;
  auto look = [](const char* name, const char* mesh, json color) {
    return json{{"name", name},
                {"components", {{{"type", "MeshRenderer"}, {"mesh", mesh}, {"color", color}}}}};
  };
  return json{
      {"objects",
       {{{"name", "Controls"}},
        {{"name", "Endpoint"},
         {"components", {{{"type", "FinishClock"}, {"drivingControls", "Controls"}}}}},
        {{"name", "Car"},
         {"children",
          {look("Body", "car_body_hatch", {0.9, 0.2, 0.1, 1}),
           look("Cabin", "car_cabin_hatch", {0.1, 0.1, 0.1, 1})}}},
        {{"name", "Ghost"}, {"active", false}},
        {{"name", "Runner"},
         {"components",
          {{{"type", "GhostRun"}, {"clock", "Endpoint"}, {"ghost", "Ghost"}, {"car", "Car"}}}}}}}};
}

class GhostRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    engine::Application::setPaths(SKYWAY_ASSETS, data.path());
    Store::setInt("mode", kMode);
    Store::setInt("level_number", kLevel);
  }
  void TearDown() override { test::resetProcessState(); }

  void load() {
    world.setTimeScale(1);
    std::string why;
    ASSERT_TRUE(world.loadSceneFromJson(scene(), "ghost-test", &why)) << why;
    engine::Log::takeRecent();
  }
  engine::GameObject& at(const std::string& name) { return *world.findObject(name, false); }
  FinishClock& clock() { return *at("Endpoint").getComponent<FinishClock>(); }
  GhostRun& runner() { return *at("Runner").getComponent<GhostRun>(); }
  bool ghostShown() { return at("Ghost").activeSelf(); }
  float ghostZ() { return at("Ghost").transform().position().z; }

  /// Frames until the clock reads `seconds`, the car at `speed` m/s along Z on the clock.
  void driveTo(float seconds, float speed) {
    while (clock().elapsed + 1e-4f < seconds) {
      // Where the car is when the frame's clock reads: the clock moves in the frame's update,
      // the ghost reads it after.
      float next = clock().elapsed + static_cast<float>(kFrame);
      at("Car").transform().setPosition({0, 0, speed * next});
      world.runFrame(kFrame);
    }
  }
  /// A whole drive: loads the level, drives to the finish in `seconds` and crosses it.
  void driveWhole(float seconds, float speed = 10) {
    load();
    driveTo(seconds, speed);
    clock().stopped = true;  // what the finish volume does when the car enters it
    world.runFrame(kFrame);
  }
  std::optional<GhostTrace> kept() { return ghost_files::load(data.path(), kMode, kLevel); }

  testing_support::ScratchFolder data{"skyway-ghost-run"};
  engine::World world;
};

}  // namespace

TEST_F(GhostRunTest, AFinishIsKeptAndTheNextDriveRacesItSeeThroughOnTheSameClock) {
  driveWhole(3, 10);
  EXPECT_TRUE(runner().recorded);
  ASSERT_TRUE(kept());
  EXPECT_NEAR(kept()->finishSeconds, 3, 0.02f);
  EXPECT_EQ(kept()->levelDigest, level_digest::levelDigest(kMode, kLevel));

  load();
  EXPECT_FALSE(ghostShown()) << "nothing on the clock yet";
  driveTo(1, 4);  // slower this time
  EXPECT_NEAR(runner().keptSeconds, 3, 0.02f);
  ASSERT_TRUE(ghostShown());
  EXPECT_NEAR(ghostZ(), 10 * clock().elapsed, 0.05f) << "the ghost where the best run was";
  EXPECT_NEAR(at("Car").transform().position().z, 4 * 1, 0.1f);
  // The chosen car's look, every part see-through, and nothing that could touch anything.
  std::vector<engine::MeshRenderer*> looks =
      at("Ghost").getComponentsInChildren<engine::MeshRenderer>();
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(looks[0]->mesh, "car_body_hatch");
  EXPECT_EQ(looks[1]->mesh, "car_cabin_hatch");
  for (engine::MeshRenderer* look : looks) EXPECT_FLOAT_EQ(look->color[3], runner().alpha);
  EXPECT_LT(runner().alpha, 0.99f) << "the front end draws below 0.99 blended";
  EXPECT_TRUE(at("Ghost").getComponentsInChildren<engine::Collider>(true).empty());
  // The ghost's own finish: it goes, while the player drives on.
  driveTo(2.9f, 4);
  EXPECT_TRUE(ghostShown());
  driveTo(3.1f, 4);
  EXPECT_FALSE(ghostShown());
}

TEST_F(GhostRunTest, OnlyAFasterFinishReplacesTheKeptGhost) {
  struct Case {
    float first, second, kept;
    bool replaced;
  };
  for (Case c : {Case{3, 4, 3, false}, Case{3, 2, 2, true}, Case{3, 3, 3, false}}) {
    SCOPED_TRACE(c.second);
    std::filesystem::remove_all(data / "ghosts");
    driveWhole(c.first);
    driveWhole(c.second, 20);
    EXPECT_EQ(runner().recorded, c.replaced);
    ASSERT_TRUE(kept());
    EXPECT_NEAR(kept()->finishSeconds, c.kept, 0.02f);
  }
}

TEST_F(GhostRunTest, AGhostOfAnotherVersionOfTheLevelIsNotShownAndAnyFinishReplacesIt) {
  driveWhole(1);
  GhostTrace old = *kept();
  old.levelDigest = level_digest::levelDigest(kMode, kLevel + 1);  // the data changed since
  ASSERT_TRUE(ghost_files::save(data.path(), old));
  load();
  world.runFrame(kFrame);
  EXPECT_EQ(runner().keptSeconds, 0);
  std::vector<std::string> lines = engine::Log::takeRecent();
  ASSERT_EQ(lines.size(), 1u) << "the start says why, once";
  EXPECT_NE(lines[0].find("another version of the level"), std::string::npos) << lines[0];
  driveTo(0.5f, 10);
  EXPECT_FALSE(ghostShown());
  driveTo(4, 10);
  clock().stopped = true;
  world.runFrame(kFrame);
  EXPECT_TRUE(runner().recorded) << "slower than the old one, but the old one no longer counts";
  EXPECT_EQ(kept()->levelDigest, level_digest::levelDigest(kMode, kLevel));
  EXPECT_NEAR(kept()->finishSeconds, 4, 0.02f);
}

TEST_F(GhostRunTest, TheSettingHidesTheGhostAtOnceAndTheBestIsStillKept) {
  Store::setInt(engine::setting_keys::kGhostsOff, 1);
  driveWhole(3);
  EXPECT_TRUE(runner().recorded) << "kept for when the player turns them back on";
  load();
  driveTo(1, 5);
  EXPECT_FALSE(ghostShown());
  Store::setInt(engine::setting_keys::kGhostsOff, 0);  // the settings screen over the drive
  driveTo(1.1f, 5);
  EXPECT_TRUE(ghostShown());
  Store::setInt(engine::setting_keys::kGhostsOff, 1);
  driveTo(1.2f, 5);
  EXPECT_FALSE(ghostShown());
}

TEST_F(GhostRunTest, ARestartStartsTheGhostAgainWithTheClockAndAFailedDriveIsNotKept) {
  driveWhole(3, 10);
  load();
  driveTo(2, 10);
  EXPECT_NEAR(ghostZ(), 20, 0.1f);
  level_failure::mark();  // the car falls off: the ghost goes and the drive is nobody's best
  driveTo(2.2f, 10);
  EXPECT_FALSE(ghostShown());
  load();  // the restart key loads the level afresh
  EXPECT_FALSE(ghostShown());
  driveTo(0.5f, 10);
  EXPECT_TRUE(ghostShown());
  EXPECT_NEAR(ghostZ(), 5, 0.1f) << "from the start again, on the new clock";
  std::string before = std::to_string(kept()->finishSeconds);
  load();
  driveTo(1, 30);
  level_failure::mark();
  driveTo(1.5f, 30);
  clock().stopped = true;  // even a finish after the fail
  world.runFrame(kFrame);
  EXPECT_FALSE(runner().recorded);
  EXPECT_EQ(std::to_string(kept()->finishSeconds), before);
}

TEST_F(GhostRunTest, WithoutADataFolderNothingIsKept) {
  engine::Application::setPaths(SKYWAY_ASSETS, "");
  driveWhole(2);
  EXPECT_FALSE(runner().recorded);
  EXPECT_FALSE(std::filesystem::exists("ghosts")) << "nothing beside the process";
}
