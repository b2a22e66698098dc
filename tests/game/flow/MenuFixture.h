#pragma once

#include <gtest/gtest.h>

#include <string>

#include "SceneLookup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ui/Button.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "engine/services/analytics/Analytics.h"
#include "game/flow/GamePlayHandler.h"
#include "game/flow/MainMenuHandler.h"
#include "support/ProcessState.h"

namespace flow_tests {

/// A world on the packaged scenes with a fresh store, cleared cross-scene flags and no
/// data folder (analytics in memory only).
class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    world.setBuildList({"Stunt_Start", "Stunt_MainMenu", "Stunt_GamePlay"});
    world.setSceneFolder(SKYWAY_ASSETS "/scenes");
  }

  /// Loads the scene and runs its first frame (start hooks).
  void load(const std::string& scene = "Stunt_MainMenu") {
    std::string why;
    ASSERT_TRUE(world.loadSceneNow(scene, &why)) << why;
    engine::Analytics::takeRecentEvents();
    engine::Log::takeRecent();
    world.runFrame(1.0 / 60);
  }

  void runSeconds(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) world.runFrame(1.0 / 60);
  }

  engine::GameObject& at(const std::string& path) { return objectAt(world, path); }

  bool shown(const std::string& path) { return at(path).activeSelf(); }

  /// Presses the button at the path; false when it is hidden or locked.
  bool click(const std::string& path) { return at(path).getComponent<engine::Button>()->click(); }

  MainMenuHandler& menu() { return *at("MainMenu").getComponent<MainMenuHandler>(); }

  engine::World world;
};

}  // namespace flow_tests
