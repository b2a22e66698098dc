/*
 * Drives a car on simulated tracks and checks its speed, stopping distance, attitude and wheel
 * contact against limits. Tests on the fixture's world load a scene, usually let the body settle,
 * then give an input before each 0.02 s frame and read the state back. The turning and
 * repeatability tests build their own worlds, so that every run starts from the same state. The
 * last test has no CarController and puts torque on a wheel collider directly.
 */
#include <cmath>
#include <cstring>

#include "CarFixture.h"
#include "engine/math/Mathf.h"
#include "engine/physics_scene/Collider.h"
#include "engine/physics_scene/WheelCollider.h"

using engine::Vector3;
using engine::vehicles::CarController;
using engine::vehicles::CarInput;

namespace {
constexpr CarInput kGas{1, 0, 0, 0};
constexpr CarInput kBrake{0, 1, 0, 0};

// Keeps the default name "Car", which car() looks up when given no name; pitch and roll stay 0.
carscene::CarSpec at(float x, float y, float z, float yaw = 0) {
  carscene::CarSpec s;
  s.position[0] = x;
  s.position[1] = y;
  s.position[2] = z;
  s.yaw = yaw;
  return s;
}

bool allDown(const CarController& c) {
  return c.groundedRearLeft && c.groundedFrontLeft && c.groundedRearRight && c.groundedFrontRight;
}
}  // namespace

TEST_F(CarFixture, ReachesTopSpeedHoldsItAndBrakesToAStop) {
  // Starts far back because the car heads for +z: 20 s of gas at 140 km/h covers about 780 m
  // before braking begins.
  load("flat.json", {at(0, 1, -1400)});
  CarController& c = car();
  seconds(1);
  driveFor(c, kGas, 15);
  EXPECT_GT(c.speed, 140 * 0.97f);
  for (int i = 0; i < 10; ++i) {
    driveFor(c, kGas, 0.5f);
    EXPECT_GT(c.speed, 140 * 0.97f);
    EXPECT_LT(c.speed, 140 * 1.01f);
  }
  float z = position(c).z;
  int steps = 0;
  // 0.02 s rounds to exactly one frame in driveFor, so steps counts frames and 300 of them are 6
  // s. The loop must end near standstill, since a brake held longer would put the car into
  // reverse.
  for (; steps < 500 && c.speed > 0.5f; ++steps) driveFor(c, kBrake, 0.02f);
  EXPECT_LT(c.speed, 0.5f);
  EXPECT_LT(steps, 300) << "stops from 140 km/h within 6 s";
  EXPECT_LT(position(c).z - z, 120) << "stopping distance from 140 km/h";
  EXPECT_GT(upright(c), 0.99f);
  EXPECT_TRUE(allDown(c));
}

TEST_F(CarFixture, HeldBrakeAtAStandstillBacksUpAndGasEndsIt) {
  load("flat.json", {at(0, 1, 0)});
  CarController& c = car();
  seconds(1);
  driveFor(c, kBrake, 3);
  EXPECT_EQ(c.currentGear, -1);
  EXPECT_LT(c.forwardSpeed(), -3);
  EXPECT_LE(c.speed, 40 * 1.01f);
  driveFor(c, kGas, 4);
  EXPECT_GE(c.currentGear, 0);
  EXPECT_GT(c.forwardSpeed(), 3);
}

TEST_F(CarFixture, TurnsBothWaysAndStaysUpright) {
  struct Case {
    float steer;
    float yawSign;  // right turns raise the heading
  };
  for (Case k : {Case{1, 1}, Case{-1, -1}}) {
    // A new world for each direction keeps the first turn from affecting the second.
    engine::World fresh;
    engine::PhysicsSystem freshPhysics{fresh};
    std::string why;
    ASSERT_TRUE(carscene::load(fresh, carscene::track("flat.json", {at(0, 1, 0)}), &why)) << why;
    auto& c = *fresh.findObject("Car")->getComponent<CarController>();
    for (int i = 0; i < 50; ++i) fresh.runFrame(0.02);
    float turned = 0, lowest = 1;
    float heading = c.transform().eulerAngles().y;
    for (int i = 0; i < 600; ++i) {
      // Hold about 50 km/h through the turn.
      c.drive({c.speed < 50 ? 0.6f : 0.0f, 0, k.steer, 0});
      fresh.runFrame(0.02);
      float now = c.transform().eulerAngles().y;
      // Summing the shortest signed change per frame carries the total past the 360 to 0 wrap:
      // from 359 to 2 degrees adds 3, not -357.
      turned += engine::mathf::deltaAngle(heading, now);
      heading = now;
      lowest = std::min(lowest, c.transform().up().y);
    }
    EXPECT_GT(turned * k.yawSign, 360) << "steer " << k.steer;
    EXPECT_GT(lowest, 0.9f) << "steer " << k.steer;
    EXPECT_TRUE(allDown(c));
  }
}

TEST_F(CarFixture, DroppedOntoARampLandsAndDrivesOn) {
  load("ramp.json", {at(0, 6, 0)});
  CarController& c = car();
  seconds(2);
  EXPECT_TRUE(allDown(c));
  EXPECT_GT(upright(c), 0.95f);
  // Wheel contact alone would also hold on the flat; the ray down tells which collider is under
  // the car.
  auto hit = engine::Physics::raycast(position(c) + Vector3{0, 0.1f, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->name(), "Ramp");
  driveFor(c, {0.7f, 0, 0, 0}, 6);
  EXPECT_GT(position(c).z, 40);
  EXPECT_GT(upright(c), 0.95f);
  EXPECT_TRUE(allDown(c));
}

TEST_F(CarFixture, LevelsItselfInTheAirAndLandsOnItsWheels) {
  carscene::CarSpec tilted = at(0, 14, 0);
  tilted.pitch = 20;
  tilted.roll = 35;
  load("flat.json", {tilted});
  CarController& c = car();
  // Taken before any frame runs: cos 20° times cos 35°, about 0.77.
  float before = upright(c);
  while (position(c).y > 2) world.runFrame(0.02);
  EXPECT_GT(upright(c), 0.98f) << "was " << before;
  seconds(2);
  EXPECT_TRUE(allDown(c));
  EXPECT_GT(upright(c), 0.99f);
}

TEST_F(CarFixture, JumpsTheGapBetweenTwoBlocks) {
  load("gap.json", {at(0, 11, -95)});
  CarController& c = car();
  seconds(1);
  bool flew = false;
  for (int i = 0; i < 500 && position(c).z < 60; ++i) {
    c.drive(kGas);
    world.runFrame(0.02);
    // Stays true once set. The z limit keeps a car that is still settling on the first block from
    // counting as a jump.
    flew = flew || (!c.groundedFrontLeft && !c.groundedRearLeft && position(c).z > 15);
  }
  EXPECT_TRUE(flew);
  driveFor(c, kBrake, 5);
  EXPECT_GT(position(c).z, 35) << "past the gap";
  EXPECT_GT(position(c).y, 9.5f) << "on the landing block";
  EXPECT_GT(upright(c), 0.95f);
  EXPECT_TRUE(allDown(c));
}

TEST_F(CarFixture, SameInputsGiveBitEqualPositionsAfterAMinute) {
  // Results leave through references because ASSERT_TRUE returns without a value and so needs a
  // void function.
  auto run = [](Vector3& pos, engine::Quaternion& rot) {
    engine::World w;
    engine::PhysicsSystem p{w};
    w.seed(7);
    std::string why;
    ASSERT_TRUE(carscene::load(w, carscene::track("flat.json", {at(0, 1, 0)}), &why)) << why;
    auto& c = *w.findObject("Car")->getComponent<CarController>();
    for (int i = 0; i < 3000; ++i) {
      float t = static_cast<float>(i) * 0.02f;
      // Mixes the inputs on different periods: the brake is on for steps 651 to 699 of every 700,
      // the last input for 481 to 499 of every 500.
      c.drive({0.8f, i % 700 > 650 ? 1.0f : 0.0f, std::sin(t * 0.7f), i % 500 > 480 ? 1.0f : 0.0f});
      w.runFrame(0.02);
    }
    pos = c.transform().position();
    rot = c.transform().rotation();
  };
  Vector3 a, b;
  engine::Quaternion ra, rb;
  run(a, ra);
  run(b, rb);
  // Compares bytes, so even the smallest rounding difference between the runs fails.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_EQ(std::memcmp(&ra, &rb, sizeof ra), 0);
  // Two cars that never moved would match as well; a NaN position also fails here.
  EXPECT_GT(a.magnitude(), 100) << "it did drive";
}

TEST_F(CarFixture, TwoWheeledBodyRestsAndRidesStablyOnItsWheels) {
  std::string why;
  load(carscene::readJson("bike.json"));
  engine::GameObject* bike = world.findObject("Bike");
  auto* body = bike->getComponent<engine::Rigidbody>();
  auto wheels = bike->getComponentsInChildren<engine::WheelCollider>();
  // Must stop the test on failure, as wheels[1] is indexed below.
  ASSERT_EQ(wheels.size(), 2u);
  seconds(3);
  float rest = bike->transform().position().y;
  EXPECT_GT(rest, 0.1f);
  EXPECT_LT(rest, 0.9f);
  for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
  float lowest = 1, highestBounce = 0;
  for (int i = 0; i < 400; ++i) {
    // Five seconds of torque on one wheel, then three of coasting, so balance is checked under
    // both.
    wheels[1]->setMotorTorque(i < 250 ? 120.0f : 0.0f);
    world.runFrame(0.02);
    lowest = std::min(lowest, bike->transform().up().y);
    highestBounce = std::max(highestBounce, std::fabs(body->velocity().y));
  }
  Vector3 p = bike->transform().position();
  ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_GT(p.z, 20);
  EXPECT_NEAR(p.y, rest, 0.1f);
  // An up component of 0.97 allows a lean of about 14 degrees at the worst frame.
  EXPECT_GT(lowest, 0.97f);
  EXPECT_LT(highestBounce, 0.5f);
  for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
}
