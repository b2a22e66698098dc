#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "CarScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/input/Input.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "packages/vehicles/CarAIDriver.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/CarRoute.h"
#include "packages/vehicles/ChaseCamera.h"
#include "packages/vehicles/DrivingButtons.h"
#include "support/ProcessState.h"

/// A world with physics, a track and cars, stepped at the game's fixed step.
class CarFixture : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  void TearDown() override { test::resetProcessState(); }

  void load(const nlohmann::json& scene) {
    std::string why;
    ASSERT_TRUE(carscene::load(world, scene, &why)) << why;
  }
  void load(const std::string& trackFile, const std::vector<carscene::CarSpec>& cars) {
    load(carscene::track(trackFile, cars));
  }
  /// Runs frames of one fixed step each.
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 50 + 0.5f); ++i) world.runFrame(0.02);
  }
  engine::vehicles::CarController& car(const std::string& name = "Car") {
    engine::GameObject* o = world.findObject(name, false);
    EXPECT_NE(o, nullptr) << name;
    return *o->getComponent<engine::vehicles::CarController>();
  }
  /// Drives the car with a fixed input for a while (as a driver would, every step).
  void driveFor(engine::vehicles::CarController& c, engine::vehicles::CarInput in, float s) {
    for (int i = 0; i < static_cast<int>(s * 50 + 0.5f); ++i) {
      c.drive(in);
      world.runFrame(0.02);
    }
  }
  static engine::Vector3 position(engine::vehicles::CarController& c) {
    return c.transform().position();
  }
  /// Car's up axis against the world's: 1 level, 0 on its side.
  static float upright(engine::vehicles::CarController& c) { return c.transform().up().y; }

  engine::World world;
  engine::PhysicsSystem physics{world};
};
