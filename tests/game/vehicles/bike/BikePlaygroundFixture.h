#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/services/Application.h"
#include "game/vehicles/bike/BikeController.h"
#include "support/ProcessState.h"

/// The packaged "Bike_Playground" loaded by name from the game's build list, run at 60
/// frames a second.
class BikePlayground : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    std::vector<std::string> names;
    std::string why;
    ASSERT_TRUE(engine::readBuildList(SKYWAY_ASSETS "/scenes/build-list.json", names, &why)) << why;
    world.setBuildList(names);
    world.setSceneFolder(SKYWAY_ASSETS "/scenes");
    ASSERT_TRUE(world.loadSceneNow("Bike_Playground", &why)) << why;
  }
  // Volume and the pause key are the process's: a pause test leaves none set.
  void TearDown() override { test::resetProcessState(); }

  void frames(int count) {
    for (int i = 0; i < count; ++i) world.runFrame(1.0 / 60);
  }
  engine::GameObject& object(const std::string& name) {
    if (engine::GameObject* found = world.findObject(name, false)) return *found;
    throw std::runtime_error("no object " + name);
  }
  BikeController& bike() { return *object("rigid_bike").getComponent<BikeController>(); }
  /// The log's error lines since the last call.
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::takeRecent())
      if (line.rfind("error", 0) == 0) out.push_back(line);
    return out;
  }

  engine::World world;
  engine::PhysicsSystem physics{world};
};
