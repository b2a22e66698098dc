#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/physics_scene/WheelCollider.h"
#include "game/vehicles/bike/BikeController.h"
#include "game/vehicles/bike/controlHub.h"
#include "support/ProcessState.h"

namespace bike_tests {

/// The test motorbike of tests/data/game/vehicles/bike/bike_rig.json: a 220 kg body on two
/// wheel colliders 1.4 m apart, standing on a wide floor, with its hub on "gameScenario".
inline nlohmann::json bikeRig() {
  std::ifstream in(std::string(SKYWAY_TEST_DATA) + "/game/vehicles/bike/bike_rig.json");
  return nlohmann::json::parse(in);
}

/// The components of "rigid_bike" come first in its component list: body, controller, skid.
inline nlohmann::json& bikeComponent(nlohmann::json& scene, int index) {
  for (auto& o : scene["objects"])
    if (o["name"] == "rigid_bike") return o["components"][index];
  throw std::runtime_error("no rigid_bike");
}

class BikeControllerFixture : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  void TearDown() override { test::resetProcessState(); }

  void load(const nlohmann::json& scene = bikeRig()) {
    std::string why;
    ASSERT_TRUE(world.loadSceneFromJson(scene, "test", &why)) << why;
    engine::Log::takeRecent();
  }
  /// Runs frames of one fixed step each.
  void steps(int count) {
    for (int i = 0; i < count; ++i) world.runFrame(engine::World::kFixedStep);
  }
  engine::GameObject& object(const std::string& name) {
    engine::GameObject* found = world.findObject(name, false);
    if (!found) throw std::runtime_error("no object " + name);
    return *found;
  }
  BikeController& bike() { return *object("rigid_bike").getComponent<BikeController>(); }
  controlHub& hub() { return *object("gameScenario").getComponent<controlHub>(); }
  engine::Rigidbody& body() { return *object("rigid_bike").getComponent<engine::Rigidbody>(); }
  engine::WheelCollider& front() { return *bike().coll_frontWheel; }
  engine::WheelCollider& rear() { return *bike().coll_rearWheel; }
  engine::Vector3 marker() { return bike().CoM->transform().localPosition(); }
  /// Holds the bike at a forward speed, m/s, for the next step.
  void holdSpeed(float metresPerSecond) { body().setVelocity({0, 0, metresPerSecond}); }

  engine::World world;
  engine::PhysicsSystem physics{world};
};

}  // namespace bike_tests
