/*
 * Drives a four-wheel kart with simulated keys and checks the torque its script puts on each
 * wheel. The fixture lets the kart settle before noting its z, so travel is measured from rest.
 */
#include "CarPartsFixture.h"
#include "engine/physics_scene/WheelCollider.h"
#include "game/vehicles/car/carScript.h"

using namespace engine;
using car_tests::CarPartsFixture;

/// A kart without the car package: four wheels, a body and the keyboard drive.
class KeyboardKart : public CarPartsFixture {
 protected:
  void SetUp() override {
    CarPartsFixture::SetUp();
    load(car_tests::readData("simple_car.json"));
    frames(25);  // settle on the wheels
    startZ = object("Kart").transform().position().z;
  }
  float torque(const std::string& wheel) { return component<WheelCollider>(wheel).motorTorque(); }
  float travelled() { return object("Kart").transform().position().z - startZ; }
  carScript& drive() { return component<carScript>("Kart"); }
  float startZ = 0;
};

TEST_F(KeyboardKart, NothingHappensUntilSpaceIsPressed) {
  Input::setKey("w", true);
  // W is held for 50 frames to show that another key neither starts the drive nor turns a wheel.
  frames(50);
  EXPECT_FALSE(drive().started());
  for (const char* wheel : {"WheelRR", "WheelRL", "WheelFR", "WheelFL"})
    EXPECT_EQ(torque(wheel), 0.0f) << wheel;
  EXPECT_NEAR(travelled(), 0, 0.05);
}

TEST_F(KeyboardKart, SpaceStartsTheRearWheelsForGoodEvenAfterItIsReleased) {
  Input::setKey("space", true);
  frames(1);
  // Space is down for one frame only, so torque found 100 frames later proves the start is
  // latched.
  Input::setKey("space", false);
  frames(100);
  EXPECT_TRUE(drive().started());
  EXPECT_EQ(torque("WheelRR"), 300.0f);
  EXPECT_EQ(torque("WheelRL"), 300.0f);
  EXPECT_EQ(torque("WheelFR"), 0.0f);
  EXPECT_EQ(torque("WheelFL"), 0.0f);
  EXPECT_GT(travelled(), 1.0f);
}

TEST_F(KeyboardKart, TheTorqueFollowsTheSceneValueEveryFrame) {
  Input::setKey("space", true);
  frames(1);
  // Changed after the start: a torque copied once at the start would fail here.
  drive().enginePower = -120;
  frames(1);
  EXPECT_EQ(torque("WheelRR"), -120.0f);
  EXPECT_EQ(torque("WheelRL"), -120.0f);
}
