/*
 * Measures the forces and timers of the grip helper, first on a weightless rig and then on the
 * package's car. On the rig a test sets the wheel flags or the helper's state, gives the body a
 * velocity, runs one step and turns the change in velocity back into a force. A step works from
 * the wheel count and air time already stored, so after setting the flags a frame must run before
 * the force is measured.
 */
#include "CarPartsFixture.h"
#include "game/vehicles/car/HandleTyreGrip.h"
#include "support/NearVector.h"

using namespace engine;
using car_tests::CarPartsFixture;
using testing_support::expectNear;
using vehicles::CarController;

/// A 1400 kg body floating without gravity, with a switched-off vehicle controller whose
/// wheel flags the test sets by hand, so the only force on it is the grip helper's.
class TyreGrip : public CarPartsFixture {
 protected:
  void SetUp() override {
    CarPartsFixture::SetUp();
    Time::setTimeScale(1);
    load(car_tests::readData("grip_rig.json"));
  }
  void TearDown() override {
    Time::setTimeScale(1);
    CarPartsFixture::TearDown();
  }
  HandleTyreGrip& grip() { return component<HandleTyreGrip>("Rig"); }
  Rigidbody& body() { return component<Rigidbody>("Rig"); }
  /// The first `down` wheels, in the order rear left, front left, rear right, front right.
  void wheelsDown(int down) {
    CarController& c = component<CarController>("Rig");
    bool* flags[] = {&c.groundedRearLeft, &c.groundedFrontLeft, &c.groundedRearRight,
                     &c.groundedFrontRight};
    for (int i = 0; i < 4; ++i) *flags[i] = i < down;
  }
  /// Writes a state field of the helper the way the console does.
  void setState(const std::string& field, const std::string& value) {
    std::string why;
    ASSERT_TRUE(grip().type().field(field)->setText(&grip(), value, std::nullopt, &why)) << why;
  }
  void turn(float yaw) { body().teleport(body().position(), Quaternion::euler(0, yaw, 0), true); }
  /// The force of the next physics step, N, from the velocity change it makes.
  Vector3 forceOfOneStep(Vector3 velocity) {
    body().setVelocity(velocity);
    frames(1);
    // Force is mass times change in velocity over the step: at 1400 kg and 0.02 s, a change of
    // 0.04 m/s is 2800 N. This needs exactly one step in the frame, hence a time scale of 1.
    return (body().velocity() - velocity) * (body().mass() / World::kFixedStep);
  }
};

TEST_F(TyreGrip, OnTheGroundTheCarIsPulledAgainstItsSlideAndPressedDownByItsSpeed) {
  // The sideways pull comes to 2.8 N per unit of tireGrip and m/s, so 500 at 2 m/s equals 1000 at
  // 1 m/s. Downforce comes to 0.02 N per unit and m/s along the nose, forwards or backwards: 55000
  // at 3 m/s gives 3300 N, whatever the sideways speed.
  struct Case {
    const char* what;
    float yaw;
    Vector3 velocity;
    float tireGrip, downforce;
    Vector3 force;
  } cases[] = {
      {"sliding right at 1 m/s", 0, {1, 0, 0}, 1000, 55000, {-2800, 0, 0}},
      {"sliding left at 0.5 m/s", 0, {-0.5f, 0, 0}, 1000, 55000, {1400, 0, 0}},
      {"forward at 2 m/s", 0, {0, 0, 2}, 1000, 55000, {0, -2200, 0}},
      {"backing up at 2 m/s", 0, {0, 0, -2}, 1000, 55000, {0, -2200, 0}},
      {"nose along +X, sliding along +Z", 90, {0, 0, 1}, 1000, 55000, {0, 0, -2800}},
      {"both at once", 0, {1, 0, -3}, 1000, 55000, {-2800, -3300, 0}},
      {"tuned in the scene", 0, {2, 0, 1}, 500, 1000, {-2800, -20, 0}},
      {"no grip, no downforce", 0, {3, 0, 3}, 0, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    grip().tireGrip = c.tireGrip;
    grip().downforce = c.downforce;
    turn(c.yaw);
    wheelsDown(4);
    frames(1);
    expectNear(forceOfOneStep(c.velocity), c.force, 1.0f);
    // The helper reports the velocity it read before its force acted: at 1 m/s sideways the step
    // takes off 0.04 m/s, far beyond this tolerance.
    Vector3 local = body().transform().inverseTransformDirection(c.velocity);
    EXPECT_NEAR(grip().sideways(), local.x, 1e-5);
    EXPECT_NEAR(grip().zVel, local.z, 1e-5);
  }
}

TEST_F(TyreGrip, InTheAirTheGripHoldsForAGraceTimeThenTwiceTheWeightPullsDown) {
  const float weightTwice = 2 * 9.81f * 1400;
  struct Case {
    const char* what;
    const char* airTime;
    const char* wheels;
    Vector3 force;
  } cases[] = {
      {"just left the ground", "0.29", "0", {-2800, 0, 0}},
      {"exactly at the grace time: nothing", "0.3", "0", {0, 0, 0}},
      {"past the grace time", "0.31", "0", {0, -weightTwice, 0}},
      {"long airborne", "5", "0", {0, -weightTwice, 0}},
      {"one wheel down again", "5", "1", {-2800, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The step uses these values before the frame counts again. In the reverse order 0.29 would
    // first grow by 0.02 to 0.31, and the first case would already be past the grace time.
    setState("airTime", c.airTime);
    setState("tiresOnGround", c.wheels);
    expectNear(forceOfOneStep({1, 0, 0}), c.force, 1.0f);
  }
}

TEST_F(TyreGrip, WheelsAreCountedEveryFrameWithTheirAirAndUnstableTimes) {
  // The steps build on one another. Air time grows by 0.02 s a frame with no wheel down and a
  // single wheel clears it; unstable time also grows with one or two down, reaching 0.1 s after
  // five such frames, until four wheels clear it.
  struct Step {
    int down;
    int wheels;
    float air, unstable;
  } steps[] = {
      {4, 4, 0, 0},         {2, 2, 0, 0.02f}, {0, 0, 0.02f, 0.04f}, {0, 0, 0.04f, 0.06f},
      {0, 0, 0.06f, 0.08f}, {1, 1, 0, 0.1f},  {4, 4, 0, 0},
  };
  int frame = 0;
  for (const Step& s : steps) {
    wheelsDown(s.down);
    frames(1);
    ++frame;
    EXPECT_EQ(grip().wheelsDown(), s.wheels) << "frame " << frame;
    EXPECT_NEAR(grip().air(), s.air, 1e-6) << "frame " << frame;
    EXPECT_NEAR(grip().unstable(), s.unstable, 1e-6) << "frame " << frame;
  }
  // The air time counts game time.
  Time::setTimeScale(0.5f);
  wheelsDown(0);
  // The last step left the air time at 0; two frames of 0.02 s at half speed add 0.01 s each.
  frames(2);
  EXPECT_NEAR(grip().air(), 0.02f, 1e-6);
}

/// The package's test car on the flat ground, with its controller running.
class TyreGripOnACar : public CarPartsFixture {
 protected:
  void dropFrom(float height, bool withGrip) {
    carscene::CarSpec spec;
    spec.position[1] = height;
    spec.tag = "Player";
    if (withGrip) spec.extra.push_back({{"type", "HandleTyreGrip"}});
    load(carscene::track("flat.json", {spec}));
  }
  float fallSpeedAfterOneSecond(bool withGrip) {
    // Forty metres keeps the car off the ground for the whole second: even with the extra pull it
    // falls less than ten.
    dropFrom(40, withGrip);
    frames(50);
    return -component<Rigidbody>("Car").velocity().y;
  }
};

TEST_F(TyreGripOnACar, AFallingCarGetsTwiceItsWeightExtraAfterThreeTenthsOfASecond) {
  float plain = fallSpeedAfterOneSecond(false);
  float gripped = fallSpeedAfterOneSecond(true);
  EXPECT_NEAR(plain, 9.81f, 0.3f);
  // About 0.68 s of the second under three times gravity.
  EXPECT_NEAR(gripped, 9.81f + 2 * 9.81f * 0.68f, 0.6f);
}

TEST_F(TyreGripOnACar, ACarStandingOnItsWheelsCountsFourAndIsNeitherAirborneNorUnstable) {
  dropFrom(1.2f, true);
  // Three seconds let the car settle; wheel contact then resets both timers, hence the exact
  // zeros.
  frames(150);
  HandleTyreGrip& grip = component<HandleTyreGrip>("Car");
  EXPECT_EQ(grip.wheelsDown(), 4);
  EXPECT_EQ(grip.air(), 0.0f);
  EXPECT_EQ(grip.unstable(), 0.0f);
  EXPECT_NEAR(grip.sideways(), 0, 0.05);
}
