/*
 * Checks a speedometer needle that is turned through a static call, Showspeedo, given a speed and
 * the range to show it in. The call reaches the needle through the static handle thisspeedo, which
 * a needle takes over when it starts, so a frame has to run before one can turn. The handle
 * outlives a test, and SetUp clears it before loading the scene.
 */
#include "BikeControlsTestData.h"
#include "engine/math/Quaternion.h"
#include "game/vehicles/bike/Speedometer.h"

using namespace engine;

class Needle : public bike_tests::BikePartsFixture {
 protected:
  void SetUp() override {
    BikePartsFixture::SetUp();
    Speedometer::thisspeedo = {};
    load(nlohmann::json::parse(R"({"objects": [
      {"name": "NeedleA", "components": [{"type": "Speedometer"}]},
      {"name": "NeedleB", "active": false, "components": [{"type": "Speedometer"}]}]})"));
  }
  /// The needle's turn about z, degrees, as a signed angle.
  float zAngle(const char* name) {
    float z = object(name).transform().eulerAngles().z;
    // An angle of -134.0785 reads back as 225.9215, and the subtraction restores it.
    return z > 180 ? z - 360 : z;
  }
};

TEST_F(Needle, ShowsTheSpeedWithinItsRangeClamped) {
  frames(1);
  // The angle is -268.157 times the share of the range covered, clamped to 0..1: 75 in 50..150 is
  // a quarter, so -67.03925. The empty range 7..7 gives 0.
  struct Case {
    float speed, min, max, angle;
  } cases[] = {{50, 0, 100, -134.0785f}, {150, 0, 100, -268.157f}, {-20, 0, 100, 0},
               {0, 0, 100, 0},           {100, 0, 100, -268.157f}, {7, 7, 7, 0},
               {75, 50, 150, -67.03925f}};
  for (const Case& c : cases) {
    Speedometer::Showspeedo(c.speed, c.min, c.max);
    // Angles near -268 read back as small positive ones; compare the rotations.
    float off = Quaternion::angle(object("NeedleA").transform().rotation(),
                                  Quaternion::euler(0, 0, c.angle));
    EXPECT_NEAR(off, 0, 2e-3f) << c.speed << " in " << c.min << ".." << c.max;
  }
  Speedometer::Showspeedo(50, 0, 100);
  EXPECT_NEAR(zAngle("NeedleA"), -134.0785f, 1e-3f);
}

TEST_F(Needle, TurnsOnlyTheNeedleThatStartedLastAndNothingBeforeOne) {
  Speedometer::Showspeedo(50, 0, 100);  // before any needle started: nothing to turn
  frames(1);
  EXPECT_EQ(zAngle("NeedleA"), 0.0f);
  // NeedleB starts in the next frame and takes the handle from NeedleA.
  object("NeedleB").setActive(true);
  frames(1);
  EXPECT_EQ(Speedometer::thisspeedo.get(), object("NeedleB").getComponent<Speedometer>());
  Speedometer::Showspeedo(50, 0, 100);
  EXPECT_EQ(zAngle("NeedleA"), 0.0f);
  EXPECT_NEAR(zAngle("NeedleB"), -134.0785f, 1e-3f);
  // NeedleA does not get the handle back when NeedleB goes.
  world.destroy(&object("NeedleB"));
  frames(1);
  Speedometer::Showspeedo(100, 0, 100);  // the latest needle is gone: nothing happens
  EXPECT_EQ(zAngle("NeedleA"), 0.0f);
}
