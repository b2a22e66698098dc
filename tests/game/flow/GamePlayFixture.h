#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "LevelCounts.h"
#include "SceneLookup.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "engine/services/analytics/Analytics.h"
#include "game/flow/GamePlayHandler.h"
#include "game/flow/MainMenuHandler.h"
#include "packages/vehicles/CarController.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"

namespace flow_tests {

/// Sizes of the generated parts of the gameplay scene.
struct SceneShape {
  /// Level objects per mode, in mode order.
  std::vector<int> levels{std::begin(kLevelCounts), std::end(kLevelCounts)};
  /// Vehicle models in the showroom.
  int models = 27;
  /// Computer-driven cars.
  int cars = 12;
};

/// The gameplay scene of tests/data/game/flow/gameplay.json with its level objects
/// ("Levels/Mode<m>/L<i>"), showroom models ("Showroom/Model<i>", each with a car
/// controller) and computer-driven cars ("Rivals/Car<i>", driver off) generated, written as
/// "Stunt_GamePlay" into a scratch scene folder beside the packaged menu scene, so the
/// controls' scene loads really happen.
class GamePlayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    world.setBuildList({"Stunt_Start", "Stunt_MainMenu", "Stunt_GamePlay"});
    world.setSceneFolder(scenes.path());
    std::filesystem::copy_file(SKYWAY_ASSETS "/scenes/Stunt_MainMenu.json",
                               scenes / "Stunt_MainMenu.json");
    writeScene(SceneShape{});
  }
  void TearDown() override { test::resetProcessState(); }

  static const char* modeName(int mode) {
    static const char* const names[] = {"levels", "levels2", "levels3", "levels4", "levels5"};
    return names[mode];
  }

  void writeScene(const SceneShape& shape) {
    std::ifstream in(SKYWAY_TEST_DATA "/game/flow/gameplay.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str());
    nlohmann::json& handler = doc["objects"][0]["components"][0];
    for (auto& root : doc["objects"]) {
      const std::string name = root["name"];
      if (name == "Levels") {
        for (int m = 0; m < static_cast<int>(shape.levels.size()); ++m) {
          nlohmann::json mode = {{"name", "Mode" + std::to_string(m)},
                                 {"children", nlohmann::json::array()}};
          for (int i = 0; i < shape.levels[static_cast<size_t>(m)]; ++i) {
            std::string level = "L" + std::to_string(i);
            mode["children"].push_back({{"name", level}, {"active", false}});
            handler[modeName(m)].push_back("Levels/" + mode["name"].get<std::string>() + "/" +
                                           level);
          }
          root["children"].push_back(mode);
        }
      } else if (name == "Showroom") {
        for (int i = 0; i < shape.models; ++i) {
          std::string model = "Model" + std::to_string(i);
          root["children"].push_back(
              {{"name", model}, {"active", false}, {"components", {{{"type", "CarController"}}}}});
          handler["CarModle"].push_back("Showroom/" + model);
        }
      } else if (name == "Rivals") {
        for (int i = 0; i < shape.cars; ++i) {
          std::string car = "Car" + std::to_string(i);
          root["children"].push_back(
              {{"name", car},
               {"active", false},
               {"components", {{{"type", "CarAIDriver"}, {"enabled", false}}}}});
          handler["cars"].push_back("Rivals/" + car);
        }
      }
    }
    std::ofstream(scenes / "Stunt_GamePlay.json") << doc.dump(1);
  }

  /// Stores the mode and level, loads the gameplay scene and runs its first frame; the
  /// events and log lines of the start stay readable through events() and logLines().
  void load(int mode, int level) {
    engine::Store::setInt("mode", mode);
    engine::Store::setInt("level_number", level);
    load();
  }
  void load() {
    engine::Analytics::takeRecentEvents();
    engine::Log::takeRecent();
    std::string why;
    ASSERT_TRUE(world.loadSceneNow("Stunt_GamePlay", &why)) << why;
    frame();
  }

  void frame() { world.runFrame(1.0 / 60); }
  void runSeconds(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) frame();
  }

  engine::GameObject& at(const std::string& path) { return objectAt(world, path); }
  bool shown(const std::string& path) { return at(path).activeSelf(); }
  GamePlayHandler& handler() { return *at("GamePlay").getComponent<GamePlayHandler>(); }

  std::vector<std::string> events() { return engine::Analytics::takeRecentEvents(); }
  std::vector<std::string> logLines() { return engine::Log::takeRecent(); }

  testing_support::ScratchFolder scenes{"skyway-gameplay"};
  engine::World world;
  engine::PhysicsSystem physics{world};
};

}  // namespace flow_tests
