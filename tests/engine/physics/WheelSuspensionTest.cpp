// The suspension under loads the stunt tracks bring: a hard landing that presses the wheels
// all the way in, and a car pitched against the road at speed.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsRigs.h"

namespace engine::physics {
namespace {

using rigs::kStep;

// Root height at which the wheels' mounting points (their centres at full compression) sit
// this far above the ground's top.
float rootHeightForMounts(const rigs::CarSetup& s, float above) {
  return above - s.wheelTop;
}

TEST(WheelSuspension, AHubPressedIntoTheRoadStillFindsItAndLiftsTheCar) {
  PhysicsWorld world;
  rigs::addGround(world);
  rigs::CarSetup setup;
  // Mounts 2 cm into the road, as after a landing that bottomed the springs out; the body's
  // box sits above the road, so only the wheels can lift it.
  setup.bodyCentre = {0, 1.2f, 0};
  rigs::Car car = rigs::addCar(world, {{0, rootHeightForMounts(setup, -0.02f), 0}, {}}, setup);
  world.step(kStep);
  for (WheelId w : car.wheels) {
    EXPECT_TRUE(world.isGrounded(w));
    auto hit = world.groundHit(w);
    ASSERT_TRUE(hit.has_value());
    // Fully compressed: the spring pushes with all it has.
    EXPECT_GT(hit->force, setup.mass * 9.81f / 4);
  }
  for (int i = 0; i < 100; ++i) world.step(kStep);
  EXPECT_NEAR(world.pose(car.body).position.y, rigs::restingRideHeight(setup), 0.02f);
}

struct PitchedRun {
  std::string name;
  float pitchDegrees;  // + nose down
  float speed;         // m/s along the ground, + forward
  friend void PrintTo(const PitchedRun& c, std::ostream* os) { *os << c.name; }
};

class PressedInWhilePitched : public ::testing::TestWithParam<PitchedRun> {};

// A car running over flat ground, pitched and pressed down onto its spring stops (its nose
// still down off the foot of a slope): however fast it runs along the road, the springs
// push with all they have instead of letting the damper pull the wheels further in.
TEST_P(PressedInWhilePitched, SpringsPushWithAllTheyHave) {
  const PitchedRun& c = GetParam();
  PhysicsWorld world;
  rigs::addGround(world);
  rigs::CarSetup setup;
  Quaternion pitch = Quaternion::euler(c.pitchDegrees, 0, 0);
  // Every mount a little less than a wheel's radius above the ground.
  float tilt = setup.halfWheelBase * std::sin(std::fabs(c.pitchDegrees) * 0.0174533f);
  float root = setup.wheel.radius - 0.15f - tilt - setup.wheelTop;
  rigs::Car car = rigs::addCar(world, {{0, root, -50}, pitch}, setup);
  world.setVelocity(car.body, {0, 0, c.speed});  // along the road, not the car
  world.step(kStep);
  const SuspensionSpring& k = setup.wheel.suspensionSpring;
  float fullPush = k.spring * k.targetPosition * setup.wheel.suspensionDistance;
  for (WheelId w : car.wheels) {
    auto hit = world.groundHit(w);
    ASSERT_TRUE(hit.has_value());
    EXPECT_GE(hit->force, fullPush * 0.99f);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, PressedInWhilePitched,
                         ::testing::Values(PitchedRun{"NoseDownFast", 3, 45},
                                           PitchedRun{"NoseDownSlow", 3, 10},
                                           PitchedRun{"NoseUpBackingFast", -3, -45}),
                         [](const ::testing::TestParamInfo<PitchedRun>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace engine::physics
