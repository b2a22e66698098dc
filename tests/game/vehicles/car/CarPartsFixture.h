#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/CarScene.h"
#include "support/ProcessState.h"

namespace car_tests {

inline nlohmann::json readData(const std::string& file) {
  std::ifstream in(std::string(SKYWAY_TEST_DATA) + "/game/vehicles/car/" + file);
  return nlohmann::json::parse(in);
}

/// The test car of the car package, floating where it is put (no gravity, no drag), so a
/// step moves it only by what the component under test does.
inline nlohmann::json floatingCar(const std::string& name, const std::string& tag,
                                  std::vector<nlohmann::json> extra = {}) {
  carscene::CarSpec spec;
  spec.name = name;
  spec.tag = tag;
  spec.position[0] = 0;
  spec.position[1] = 5;
  spec.position[2] = -100;
  spec.extra = std::move(extra);
  nlohmann::json car = carscene::car(spec);
  car["components"][0]["useGravity"] = false;
  car["components"][0]["drag"] = 0;
  return car;
}

/// A world with physics, stepped in frames of the fixed step unless a test says otherwise.
class CarPartsFixture : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  void TearDown() override { test::resetProcessState(); }

  void load(const nlohmann::json& scene) {
    std::string why;
    ASSERT_TRUE(world.loadSceneFromJson(scene, "test", &why)) << why;
    engine::Log::takeRecent();
  }
  void frames(int count, double seconds = engine::World::kFixedStep) {
    for (int i = 0; i < count; ++i) world.runFrame(seconds);
  }
  /// The object of that name, active or not (the fixtures' names are unique).
  engine::GameObject& object(const std::string& name) {
    engine::GameObject* found = world.findObject(name, false);
    if (!found) throw std::runtime_error("no object " + name);
    return *found;
  }
  template <class T>
  T& component(const std::string& name) {
    T* c = object(name).getComponent<T>();
    if (!c) throw std::runtime_error("no component on " + name);
    return *c;
  }
  /// Puts the car's body at the place (at rest unless keepVelocity) and runs one frame long
  /// enough in game time for one physics step, in which the triggers there are entered.
  void placeAndStep(const std::string& car, engine::Vector3 at, bool keepVelocity = false) {
    component<engine::Rigidbody>(car).teleport(at, engine::Quaternion::identity(), !keepVelocity);
    float scale = engine::Time::timeScale();
    frames(1, scale > 0 ? engine::World::kFixedStep / scale : engine::World::kFixedStep);
  }
  /// Lines logged since the last call, each "info: TEXT" or "error: TEXT".
  static std::vector<std::string> logged() { return engine::Log::takeRecent(); }

  engine::World world;
  engine::PhysicsSystem physics{world};
};

}  // namespace car_tests
