// A world that keeps losing and gaining bodies, colliders and wheels (every scene reload does)
// must come back to the sizes it had fresh: its own tables, Bullet's objects and broadphase
// bounds, pairs and manifolds. Ids of what was destroyed stay dead when their slot is reused.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsRigs.h"
#include "tests/engine/physics/WorldSizes.h"

namespace engine::physics {
namespace {

using rigs::kStep;

// What a small car scene puts in the world: track pieces, a car on them, a trigger, a crate.
struct Scene {
  std::vector<ColliderId> pieces;
  ColliderId trigger;
  rigs::Car car;
  rigs::BodyWithCollider crate;

  void build(PhysicsWorld& world) {
    pieces.push_back(rigs::addGround(world));
    pieces.push_back(rigs::addStaticBox(world, {0, 0.1f, 20}, {6, 0.2f, 3}));
    ColliderDesc t;
    t.shape = BoxShape{{}, {4, 4, 1}};
    t.pose.position = {0, 1, 10};
    t.isTrigger = true;
    trigger = world.createCollider(t);
    car = rigs::addCar(world, {{0, 0.6f, 0}, {}});
    crate = rigs::addBody(world, {3, 0.5f, 0}, 10, BoxShape{});
  }
  // In an order that differs from the building, as objects of a scene go.
  void destroy(PhysicsWorld& world) {
    world.destroyCollider(trigger);
    world.destroyBody(car.body);
    for (ColliderId p : pieces) world.destroyCollider(p);
    world.destroyBody(crate.body);
    pieces.clear();
  }
};

void drive(PhysicsWorld& world, const rigs::Car& car) {
  car.drive(world, 800, 0, 5);
  for (int i = 0; i < 50; ++i) world.step(kStep);
}

TEST(SlotReuse, ManyReloadsLeaveTheWorldAsSmallAsFresh) {
  PhysicsWorld world;
  Scene scene;
  scene.build(world);
  drive(world, scene.car);
  WorldStats fresh = world.stats();
  ASSERT_GT(fresh.contacts, 0);  // the car and crate sit on the ground
  for (int cycle = 0; cycle < 300; ++cycle) {
    scene.destroy(world);
    scene.build(world);
    drive(world, scene.car);
  }
  expectSameSizes(fresh, world.stats());
  EXPECT_EQ(world.bodyCount(), 2);
  EXPECT_EQ(world.colliderCount(), 5);
}

TEST(SlotReuse, AnEmptiedWorldHasNothingLeftInBullet) {
  PhysicsWorld world;
  WorldStats empty = world.stats();
  Scene scene;
  scene.build(world);
  drive(world, scene.car);
  scene.destroy(world);
  world.step(kStep);
  WorldStats after = world.stats();
  EXPECT_EQ(after.bulletObjects, empty.bulletObjects);
  EXPECT_EQ(after.broadphaseProxies, empty.broadphaseProxies);
  EXPECT_EQ(after.overlappingPairs, 0);
  EXPECT_EQ(after.manifolds, 0);
  EXPECT_EQ(after.contacts, 0);
}

TEST(SlotReuse, AnIdOfSomethingDestroyedNeverReachesTheSlotsNextOccupant) {
  PhysicsWorld world;
  rigs::addGround(world);
  rigs::BodyWithCollider old = rigs::addBody(world, {0, 5, 0}, 1, SphereShape{});
  WheelDesc wd;
  wd.body = old.body;
  WheelId oldWheel = world.createWheel(wd);
  world.destroyBody(old.body);
  rigs::BodyWithCollider now = rigs::addBody(world, {0, 9, 0}, 2, SphereShape{});
  wd.body = now.body;
  WheelId newWheel = world.createWheel(wd);
  EXPECT_NE(now.body, old.body);
  EXPECT_NE(now.collider, old.collider);
  EXPECT_NE(newWheel, oldWheel);
  EXPECT_FALSE(world.isValid(old.body));
  EXPECT_FALSE(world.isValid(old.collider));
  EXPECT_FALSE(world.isValid(oldWheel));
  // Writes through the dead ids change nothing on the new ones.
  world.setPosition(old.body, {50, 50, 50});
  world.setMass(old.body, 500);
  world.setColliderEnabled(old.collider, false);
  world.setMotorTorque(oldWheel, 1000);
  world.destroyBody(old.body);
  EXPECT_EQ(world.pose(now.body).position.y, 9);
  EXPECT_EQ(world.mass(now.body), 2);
  EXPECT_TRUE(world.isColliderEnabled(now.collider));
  EXPECT_EQ(world.motorTorque(newWheel), 0);
  EXPECT_TRUE(world.isValid(now.body));
}

}  // namespace
}  // namespace engine::physics
