// Reloading a car scene again and again leaves the physics world as it was after the first
// load: no slot, Bullet object or broadphase bound is left behind by the scenes that went.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "tests/engine/physics/WorldSizes.h"
#include "tests/packages/vehicles/CarScene.h"

using namespace engine;

namespace {

TEST(SceneReload, ManyReloadsOfACarSceneLeaveNoPhysicsBehind) {
  Log::setEchoToStandardError(false);
  World world;
  PhysicsSystem physics{world};
  nlohmann::json scene = carscene::track("flat.json", {carscene::CarSpec{}});
  auto loadAndDrive = [&] {
    std::string why;
    ASSERT_TRUE(carscene::load(world, scene, &why)) << why;
    for (int i = 0; i < 20; ++i) world.runFrame(0.02);
  };
  loadAndDrive();
  physics::WorldStats fresh = physics.physicsWorld().stats();
  for (int i = 0; i < 100; ++i) loadAndDrive();
  physics::WorldStats now = physics.physicsWorld().stats();
  physics::expectSameSizes(fresh, now);
}

}  // namespace
