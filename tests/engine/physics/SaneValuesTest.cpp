// Values the physics service is handed by code (not a scene): whatever they are, the world
// clamps or refuses them and keeps simulating sanely.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsRigs.h"

namespace engine::physics {
namespace {

using rigs::kStep;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct ShapeCase {
  const char* name;
  Shape shape;
  bool built;  // refused when Bullet could not hold the shape at all
};

class AbsurdShapes : public ::testing::TestWithParam<ShapeCase> {};

// A static piece of the shape under a falling ball: the world builds it clamped or refuses
// it, and the ball's simulation stays finite either way.
TEST_P(AbsurdShapes, AreClampedOrRefusedAndTheWorldStaysSound) {
  PhysicsWorld world;
  ColliderDesc d;
  d.shape = GetParam().shape;
  ColliderId piece = world.createCollider(d);
  EXPECT_EQ(piece != ColliderId::None, GetParam().built);
  rigs::BodyWithCollider ball = rigs::addBody(world, {0, 3, 0}, 1, SphereShape{});
  for (int i = 0; i < 100; ++i) world.step(kStep);
  EXPECT_TRUE(finite(world.pose(ball.body).position));
  // From above anything a clamped piece can reach.
  EXPECT_TRUE(world.raycast({0, 3e5f, 0}, {0, -1, 0}, 1e6f).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, AbsurdShapes,
    ::testing::Values(ShapeCase{"HugeBox", BoxShape{{}, {1e30f, 1e30f, 1e30f}}, true},
                      ShapeCase{"InfiniteBox", BoxShape{{}, {kInf, 1, kInf}}, true},
                      ShapeCase{"NaNBox", BoxShape{{}, {kNaN, kNaN, kNaN}}, true},
                      ShapeCase{"HugeSphere", SphereShape{{}, 1e38f}, true},
                      ShapeCase{"NaNCapsule", CapsuleShape{{kNaN, 0, 0}, kNaN, kNaN}, true},
                      ShapeCase{"MeshWithoutTriangles", MeshShape{{{0, 0, 0}, {1, 0, 0}}, {}},
                                false},
                      ShapeCase{"MeshIndexPastItsVertices",
                                MeshShape{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}}, false},
                      ShapeCase{"MeshWithoutVertices", MeshShape{{}, {0, 1, 2}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct MassCase {
  const char* name;
  float mass;
};

class CarMasses : public ::testing::TestWithParam<MassCase> {};

// A car whose mass is nothing, not a number or absurd stays on the ground under its springs.
TEST_P(CarMasses, NeverLaunchTheCar) {
  PhysicsWorld world;
  rigs::addGround(world);
  rigs::CarSetup setup;
  setup.mass = GetParam().mass;
  rigs::Car car = rigs::addCar(world, {{0, 0.6f, 0}, {}}, setup);
  float mass = world.mass(car.body);
  EXPECT_GE(mass, limits::kMinMass);
  EXPECT_LE(mass, limits::kMaxMass);
  float highest = 0;
  for (int i = 0; i < 250; ++i) {
    world.step(kStep);
    highest = std::max(highest, world.pose(car.body).position.y);
  }
  EXPECT_LT(highest, 2.0f);
  EXPECT_TRUE(finite(world.pose(car.body).position));
  // Set again from code after creation: the same.
  world.setMass(car.body, GetParam().mass);
  for (int i = 0; i < 250; ++i) world.step(kStep);
  EXPECT_LT(world.pose(car.body).position.y, 2.0f);
  EXPECT_GT(world.pose(car.body).position.y, -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, CarMasses,
                         ::testing::Values(MassCase{"Zero", 0}, MassCase{"Negative", -1500},
                                           MassCase{"Tiny", 1e-9f}, MassCase{"NaN", kNaN},
                                           MassCase{"Huge", 1e30f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaneValues, NotANumberFromCodeNeverReachesTheSimulation) {
  PhysicsWorld world;
  rigs::addGround(world);
  rigs::Car car = rigs::addCar(world, {{0, 0.6f, 0}, {}});
  world.setVelocity(car.body, {kNaN, 0, 0});
  world.setAngularVelocity(car.body, {0, kInf, 0});
  world.addForce(car.body, {kNaN, kNaN, kNaN});
  world.addTorque(car.body, {kInf, 0, 0}, ForceMode::Impulse);
  world.addForceAtPosition(car.body, {0, 1e30f, 0}, {0, 0, 0});
  world.setDrag(car.body, kNaN);
  world.setInertiaTensor(car.body, {kNaN, 1, 1});
  world.setCenterOfMass(car.body, {kInf, 0, 0});
  world.setPose(car.body, {{kNaN, 0, 0}, {kNaN, 0, 0, 0}});
  world.setPose(car.body, {{0, 0.6f, 0}, {}});
  WheelDesc wheel = world.wheelDesc(car.wheels[0]);
  wheel.radius = kNaN;
  wheel.suspensionSpring.spring = kInf;
  wheel.forwardFriction.extremumSlip = 0;
  world.setWheelDesc(car.wheels[0], wheel);
  car.drive(world, kNaN, kInf, kNaN);
  for (int i = 0; i < 200; ++i) world.step(kStep);
  world.step(kNaN);
  EXPECT_TRUE(finite(world.pose(car.body).position));
  EXPECT_TRUE(finite(world.velocity(car.body)));
  EXPECT_TRUE(finite(world.inertiaTensor(car.body)));
  EXPECT_TRUE(std::isfinite(world.rpm(car.wheels[0])));
  EXPECT_LT(world.pose(car.body).position.y, 2.0f);
}

}  // namespace
}  // namespace engine::physics
