#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/services/Store.h"
#include "game/outcomes/GCFailScript1.h"
#include "packages/vehicles/CarController.h"
#include "support/ProcessState.h"

namespace outcome_tests {

/// Inside the finish volume of the test scenes, resting on the ground.
inline const engine::Vector3 kInsideFinish{0, 0.5f, 0};

/// A small scene from tests/data/game/outcomes with real physics, a fresh store and the
/// process-wide switches (listener volume, stop-control flag, enemy-fail flag) reset.
class OutcomeFixture : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  void TearDown() override { test::resetProcessState(); }

  /// Loads the fixture, after `edit` has changed its document, and runs its first frame.
  void load(const std::string& fixture,
            const std::function<void(nlohmann::json&)>& edit = nullptr) {
    std::ifstream in(std::string(SKYWAY_TEST_DATA) + "/game/outcomes/" + fixture);
    ASSERT_TRUE(in) << fixture;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json document = nlohmann::json::parse(text.str());
    if (edit) edit(document);
    // Every level starts at full speed (the gameplay set-up does the same).
    world.setTimeScale(1);
    std::string why;
    ASSERT_TRUE(world.loadSceneFromJson(document, fixture, &why)) << why;
    frame();
    firstFrameLog = engine::Log::takeRecent();
  }

  void frame() { world.runFrame(kFrame); }
  void runSeconds(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) frame();
  }

  /// The object of that name, active or not (names in the fixtures are unique).
  engine::GameObject& at(const std::string& name) {
    engine::GameObject* object = world.findObject(name, false);
    if (!object) throw std::runtime_error("no object named " + name);
    return *object;
  }
  bool shown(const std::string& path) { return at(path).activeSelf(); }

  /// Puts a body at rest at `position` (it enters whatever volume is there on the next step).
  void place(const std::string& path, engine::Vector3 position) {
    at(path).getComponent<engine::Rigidbody>()->teleport(position, {}, true);
  }

  /// The log lines written since the last call, without the level prefix of info lines.
  std::vector<std::string> infoLines() {
    std::vector<std::string> out;
    for (const std::string& line : engine::Log::takeRecent())
      if (line.rfind("info: ", 0) == 0) out.push_back(line.substr(6));
    return out;
  }

  static constexpr double kFrame = 1.0 / 60;
  /// The log lines of the loaded scene's first frame (its start hooks).
  std::vector<std::string> firstFrameLog;
  engine::World world;
  engine::PhysicsSystem physics{world};
};

}  // namespace outcome_tests
