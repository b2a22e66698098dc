/*
 * Puts cars and a two-wheeler through settling, driving, braking, steering and landing in a
 * simulated world, then checks the tyre and suspension formulas without one. The vehicle tests set
 * the controls, step the world, and compare poses, wheel speeds and ground hits with values worked
 * out from mass, radius and spring data. They let the springs settle or the vehicle land before
 * measuring, because the opening drop would otherwise disturb the readings. The formula tests pass
 * hand-picked inputs directly to the curve, the solver and the spring function.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Tyre.h"
#include "tests/engine/physics/PhysicsRigs.h"

namespace engine::physics {
namespace {

using rigs::kStep;

// The setup stays a member because the tests derive their expected forces, speeds and heights from
// the same values the car was built with. GoogleTest makes a new fixture for each test, so no
// motion carries over.
struct CarOnGround : ::testing::Test {
  PhysicsWorld world;
  rigs::CarSetup setup;
  rigs::Car car;
  void SetUp() override {
    rigs::addGround(world);
    car = rigs::addCar(world, {{0, 0.3f, 0}, {}}, setup);
  }
  // Controls are set once and hold for the whole run. An argument left out is zero, so a plain
  // run(1.0f) also releases the motor, brake and steering of the run before it.
  void run(float seconds, float motor = 0, float brake = 0, float steer = 0) {
    car.drive(world, motor, brake, steer);
    // Adding 0.5 rounds to the nearest whole step; a bare cast would lose one whenever the float
    // division lands just under an integer.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) world.step(kStep);
  }
  float speed() const { return world.velocity(car.body).magnitude(); }
  float upY() const { return (world.pose(car.body).rotation * Vector3::up()).y; }
};

TEST_F(CarOnGround, SettlesAtTheSpringRideHeightWithoutJitter) {
  run(4.0f);
  float expected = rigs::restingRideHeight(setup);
  // The bounds start far outside any real height, so the first sample replaces both. Their spread
  // exposes a bounce that a single height reading could miss.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 100; ++i) {
    world.step(kStep);
    float y = world.pose(car.body).position.y;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  EXPECT_NEAR(world.pose(car.body).position.y, expected, 0.01f);
  EXPECT_LT(hi - lo, 0.0005f);
  EXPECT_LT(speed(), 0.01f);
  EXPECT_LT(world.angularVelocity(car.body).magnitude(), 0.01f);
  for (WheelId w : car.wheels) {
    ASSERT_TRUE(world.isGrounded(w));
    auto hit = world.groundHit(w);
    ASSERT_TRUE(hit.has_value());
    // Each wheel carries a quarter of the weight. The tolerance is 2% of the full weight, which is
    // 8% of one wheel's share.
    EXPECT_NEAR(hit->force, setup.mass * 9.81f / 4, setup.mass * 9.81f * 0.02f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit->userId, 1u);
  }
}

TEST_F(CarOnGround, MotorTorqueDrivesItForwardWithRollingWheels) {
  run(2.0f);
  run(5.0f, 400.0f);
  Vector3 v = world.velocity(car.body);
  // Two driven wheels: a = 2 T / (r m) as long as the tyres grip.
  float expected = 2 * 400.0f / setup.wheel.radius / setup.mass * 5.0f;
  EXPECT_NEAR(v.z, expected, expected * 0.05f);
  EXPECT_LT(std::fabs(v.x), 0.01f * v.z);
  // From rest under constant acceleration the distance is half the final speed times the time,
  // hence 5 s / 2 = 2.5.
  EXPECT_NEAR(world.pose(car.body).position.z, expected * 2.5f, expected * 0.2f);
  // A driven wheel turns a little faster than the ground; a free front wheel just rolls.
  float rolling = v.z / setup.wheel.radius * 60.0f / (2 * mathf::kPi);
  EXPECT_NEAR(world.rpm(car.wheels[0]), rolling, rolling * 0.02f);
  EXPECT_GE(world.rpm(car.wheels[2]), rolling * 0.99f);
  EXPECT_LT(world.rpm(car.wheels[2]), rolling * 1.3f);
  EXPECT_GT(world.groundHit(car.wheels[2])->forwardSlip, 0.0f);
  EXPECT_GT(upY(), 0.99f);
}

TEST_F(CarOnGround, BrakesToAStopAndStaysParked) {
  run(1.0f);
  world.setVelocity(car.body, {0, 0, 20});
  for (WheelId w : car.wheels) world.setMotorTorque(w, 0);
  // The velocity was given to the body alone, so this short coast lets the road spin the wheels up
  // before the brakes come on.
  run(0.2f);
  run(6.0f, 0, 3000.0f);
  EXPECT_LT(speed(), 0.01f);
  for (WheelId w : car.wheels) EXPECT_NEAR(world.rpm(w), 0.0f, 0.1f);
  // Stopping from 20 m/s takes at least v²/(2 μ g) with μ = 1.
  float z = world.pose(car.body).position.z;
  // 20² / (2 × 9.81) is about 20.4 m, and the 0.9 lowers the bound to about 18.3 m. The car starts
  // at z = 0, so its position serves as the distance.
  EXPECT_GT(z, 20.0f * 20.0f / (2 * 9.81f) * 0.9f);
  run(5.0f, 0, 3000.0f);
  EXPECT_NEAR(world.pose(car.body).position.z, z, 0.001f);
}

struct SteerCase {
  float steer;
  float headingSign;
};

// CarOnGround already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CarSteering : public CarOnGround, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(CarSteering, TurnsTheWaySteeredAndStaysUpright) {
  run(1.0f);
  run(3.0f, 300.0f);
  float minUp = 1;
  car.drive(world, 150.0f, 0, GetParam().steer);
  for (int i = 0; i < 150; ++i) {
    world.step(kStep);
    minUp = std::min(minUp, upY());
  }
  float heading = rigs::headingDegrees(world, car.body);
  // Multiplying by the expected sign lets one bound serve both directions: a heading of -35° with
  // sign -1 counts as 35°.
  EXPECT_GT(heading * GetParam().headingSign, 20.0f);
  EXPECT_GT(minUp, 0.95f);
  for (WheelId w : car.wheels) EXPECT_TRUE(world.isGrounded(w));
}

INSTANTIATE_TEST_SUITE_P(BothWays, CarSteering,
                         ::testing::Values(SteerCase{20.0f, 1.0f}, SteerCase{-20.0f, -1.0f}));

TEST_F(CarOnGround, WheelPoseFollowsSuspensionSteerAndSpin) {
  run(3.0f);
  world.setSteerAngle(car.wheels[0], 30.0f);
  // No step runs between steering and this read, so the pose must reflect the new angle at once,
  // while the ground hit is still that of the last step.
  Pose p = world.wheelPose(car.wheels[0]);
  auto hit = world.groundHit(car.wheels[0]);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(p.position.y - hit->point.y, setup.wheel.radius, 0.002f);
  EXPECT_NEAR(p.position.x, -setup.halfTrack, 0.01f);
  Vector3 axle = p.rotation * Vector3::right();
  // Flattening the forward vector removes the pitch that wheel spin gives it and leaves the
  // steering heading. This works while the parked wheel has turned less than a quarter turn.
  Vector3 facing = Vector3::projectOnPlane(p.rotation * Vector3::forward(), {0, 1, 0}).normalized();
  EXPECT_NEAR(std::atan2(facing.x, facing.z) * mathf::kRadToDeg, 30.0f, 0.5f);
  EXPECT_NEAR(axle.y, 0.0f, 1e-3f);
}

TEST(WheelRamp, DroppedCarLandsOnARampAndDrivesOn) {
  PhysicsWorld world;
  rigs::addGround(world);
  // A 12° ramp rising along +Z, 30 m long.
  Quaternion tilt = Quaternion::euler(-12.0f, 0, 0);
  rigs::addStaticBox(world, {0, 3.0f, 20.0f}, {8, 1, 30}, 7, tilt);
  // The car starts with the ramp's own tilt, so its wheels meet the surface at nearly the same
  // time.
  rigs::Car car = rigs::addCar(world, {{0, 8.0f, 12.0f}, tilt});
  car.drive(world, 0, 3000.0f, 0);  // handbrake on while it drops
  bool landed = false;
  for (int i = 0; i < 150; ++i) {
    world.step(kStep);
    int grounded = 0;
    for (WheelId w : car.wheels) grounded += world.isGrounded(w);
    // Remembers that all four wheels touched in the same step, even if a later bounce lifts one.
    landed = landed || grounded == 4;
  }
  ASSERT_TRUE(landed);
  for (WheelId w : car.wheels) EXPECT_EQ(world.groundHit(w)->userId, 7u);
  // Parked on the slope it must not creep down.
  float parkedZ = world.pose(car.body).position.z;
  for (int i = 0; i < 50; ++i) world.step(kStep);
  EXPECT_NEAR(world.pose(car.body).position.z, parkedZ, 0.002f);
  // 2 × 1000 N·m through 0.35 m wheels beats the 3 kN of slope: a ≈ 1.8 m/s² uphill.
  car.drive(world, 1000.0f, 0, 0);
  for (int i = 0; i < 100; ++i) world.step(kStep);
  EXPECT_GT(world.pose(car.body).position.z, parkedZ + 2.5f);
  EXPECT_GT(world.velocity(car.body).z, 2.5f);
  Vector3 up = world.pose(car.body).rotation * Vector3::up();
  EXPECT_GT(Vector3::dot(up, tilt * Vector3::up()), 0.98f);
  EXPECT_LT(world.angularVelocity(car.body).magnitude(), 0.3f);
}

TEST(WheelBike, TwoWheelerWithFrozenRollRidesStably) {
  PhysicsWorld world;
  rigs::addGround(world);
  BodyId bike =
      rigs::addBody(world, {0, 0.5f, 0}, 200, BoxShape{{0, 0.7f, 0}, {0.4f, 0.6f, 1.6f}}).body;
  world.setCenterOfMass(bike, {0, 0.45f, 0});
  // Both wheels sit on the centre line and give no support sideways, so rotation about Z is
  // locked.
  world.setAngularFactor(bike, {1, 1, 0});  // the bike's controller keeps it upright in game
  WheelDesc w;
  w.body = bike;
  w.radius = 0.32f;
  w.mass = 12;
  w.suspensionDistance = 0.2f;
  w.suspensionSpring = {20000, 2000, 0.5f};
  std::array<WheelId, 2> wheels{};
  for (int i = 0; i < 2; ++i) {
    // Index 0 is the front wheel and index 1 the rear, which is the one driven below.
    w.center = {0, 0.5f, i == 0 ? 0.7f : -0.7f};
    wheels[i] = world.createWheel(w);
  }
  for (int i = 0; i < 200; ++i) world.step(kStep);
  float settled = world.pose(bike).position.y;
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 50; ++i) {
    world.step(kStep);
    lo = std::min(lo, world.pose(bike).position.y);
    hi = std::max(hi, world.pose(bike).position.y);
  }
  EXPECT_LT(hi - lo, 0.0005f);
  // How far the wheel hangs below its mount: the rest point at 0.5 × 0.2 = 0.1 m, less 981 N /
  // 20000 = 0.049 m of sag, gives 0.051 m. The mount is 0.5 m above the body's origin, so the
  // expected height is 0.32 + 0.051 - 0.5 = -0.129 m. A negative value is right here, as the box
  // starts 0.4 m above that origin.
  float extension = 0.5f * 0.2f - 200 * 9.81f / 2 / 20000;
  EXPECT_NEAR(settled, 0.32f + extension - 0.5f, 0.01f);
  world.setMotorTorque(wheels[1], 120.0f);
  for (int i = 0; i < 200; ++i) world.step(kStep);
  world.setMotorTorque(wheels[1], 0.0f);
  Vector3 v = world.velocity(bike);
  EXPECT_GT(v.z, 5.0f);
  EXPECT_GT((world.pose(bike).rotation * Vector3::up()).y, 0.99f);
  for (WheelId id : wheels) EXPECT_TRUE(world.isGrounded(id));
}

TEST(WheelDeterminism, AMinuteOfDrivingRepeatsExactly) {
  // Each call builds its own world and takes its inputs from the step index alone, so both runs
  // receive identical commands.
  auto drive = [] {
    PhysicsWorld world;
    rigs::addGround(world);
    rigs::addStaticBox(world, {0, 0.1f, 40}, {6, 0.4f, 2});  // a bump to drive over
    rigs::Car car = rigs::addCar(world, {{0, 0.3f, 0}, {}});
    for (int i = 0; i < 3000; ++i) {
      float t = i * kStep;
      car.drive(world, t < 40 ? 350.0f : 0.0f, t >= 40 ? 2000.0f : 0.0f,
                25.0f * std::sin(t * 0.7f));
      world.step(kStep);
    }
    return world.pose(car.body);
  };
  Pose a = drive();
  Pose b = drive();
  EXPECT_EQ(a.position, b.position);
  EXPECT_EQ(a.rotation, b.rotation);
  // Two cars that never moved would also match, so the run must have covered real ground.
  EXPECT_GT(Vector3::distance(a.position, {0, 0, 0}), 20.0f);
}

// ---- the tyre model on its own ----

TEST(TyreCurve, RisesToTheExtremumThenEasesToTheAsymptote) {
  // Peak 1.0 at slip 0.4, then 0.5 from slip 0.8 on, all scaled by 2. The rise is curved: slip 0.2
  // gives 1.5, where a straight line would give 1.0. Negative slip yields the same positive value.
  WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
  struct Case {
    float slip, value;
  } cases[] = {{0, 0},       {0.2f, 1.5f}, {0.4f, 2.0f}, {-0.4f, 2.0f},
               {0.6f, 1.5f}, {0.8f, 1.0f}, {5, 1.0f}};
  for (const Case& k : cases) EXPECT_NEAR(c.evaluate(k.slip), k.value, 1e-5f) << k.slip;
  EXPECT_FLOAT_EQ(c.peak(), 2.0f);
}

TEST(TyreSolve, NeverPushesPastStandstillAndBrakesNeverReverseSpin) {
  WheelFrictionCurve fwd{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve side{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  struct Case {
    float spin, brake, forwardSpeed, sidewaysSpeed;
  } cases[] = {{0, 5000, 0.05f, 0},
               {0, 5000, -0.3f, 0.2f},
               {10, 100, 3.5f, 0},
               {-4, 50, -1.0f, 0},
               {30, 0, 2.0f, -0.5f}};
  for (const Case& k : cases) {
    tyre::Input in;
    in.radius = 0.35f;
    in.inertia = tyre::wheelInertia(20, 0.35f);
    in.angularVelocity = k.spin;
    in.brakeTorque = k.brake;
    in.load = 4000;
    in.forwardSpeed = k.forwardSpeed;
    in.sidewaysSpeed = k.sidewaysSpeed;
    in.forwardMass = in.sidewaysMass = 375;
    in.forwardFriction = &fwd;
    in.sidewaysFriction = &side;
    tyre::Output out = tyre::solve(in);
    // After the step the contact must not be moving the other way round.
    float groundAfter = k.forwardSpeed + out.forwardForce / in.forwardMass * in.dt;
    float slipBefore = k.spin * in.radius - k.forwardSpeed;
    float slipAfter = out.angularVelocity * in.radius - groundAfter;
    // A negative product means the slip changed sign within the step, so the tyre pushed past
    // rolling. For spin 30 at 2 m/s the slip starts at 30 × 0.35 - 2 = 8.5 and may fall to zero
    // but not below.
    EXPECT_GE(slipBefore * slipAfter, -1e-4f) << k.spin << " " << k.forwardSpeed;
    float sideAfter = k.sidewaysSpeed + out.sidewaysForce / in.sidewaysMass * in.dt;
    EXPECT_GE(k.sidewaysSpeed * sideAfter, -1e-6f);
    // Together with the sign check above, this means side friction may only reduce the sideways
    // speed, down to zero at most.
    EXPECT_LE(std::fabs(sideAfter), std::fabs(k.sidewaysSpeed) + 1e-6f);
    // Braking slows the wheel; it never winds it up the other way.
    if (k.brake > 0 && k.spin != 0) {
      EXPECT_GE(out.angularVelocity * k.spin, 0.0f);
    }
    // Both curves peak at 1.0, so the combined force is limited to the load, 4000 N, rather than
    // each direction having that much to itself.
    EXPECT_LE(std::hypot(out.forwardForce, out.sidewaysForce), in.load * 1.0001f);
  }
}

TEST(TyreSuspension, PushesFromTheRestPointAndNeverPulls) {
  // The rest point is 0.5 × 0.3 = 0.15 m of extension. At 0.05 m the spring gives 30000 × 0.1 =
  // 3000 N, and compressing at 0.5 m/s adds 3000 × 0.5 = 1500 N of damping. The last case would
  // come to -7500 N and is held at zero.
  SuspensionSpring s{30000, 3000, 0.5f};
  EXPECT_FLOAT_EQ(tyre::suspensionForce(s, 0.3f, 0.15f, 0), 0);
  EXPECT_FLOAT_EQ(tyre::suspensionForce(s, 0.3f, 0.05f, 0), 3000);
  EXPECT_FLOAT_EQ(tyre::suspensionForce(s, 0.3f, 0.05f, 0.5f), 4500);
  EXPECT_FLOAT_EQ(tyre::suspensionForce(s, 0.3f, 0.3f, -1.0f), 0);
}

}  // namespace
}  // namespace engine::physics
