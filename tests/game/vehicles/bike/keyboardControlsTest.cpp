/*
 * Drives the keyboard component with simulated keys and axes and reads the result from the hub it
 * writes to. A test sets the input, runs frames so that the component picks it up, then checks the
 * hub's fields. No bike takes physics steps here, so a test calls stepRead() itself where a
 * request has to count as read. The last test runs without a hub and checks the log instead.
 */
#include "BikeControlsTestData.h"
#include "game/vehicles/bike/controlHub.h"
#include "game/vehicles/bike/keyboardControls.h"

using namespace engine;

class BikeKeys : public bike_tests::BikePartsFixture {
 protected:
  void SetUp() override {
    BikePartsFixture::SetUp();
    load(nlohmann::json::parse(R"({"objects": [
      {"name": "gameScenario", "components": [{"type": "controlHub"}]},
      {"name": "Keys", "components": [{"type": "keyboardControls"}]}]})"));
    frames(1);
  }
  controlHub& hub() { return component<controlHub>("gameScenario"); }
  void key(const char* name, bool down) { Input::setKey(name, down); }
};

TEST_F(BikeKeys, ThrottleStaysBelowFullUnlessTheMorePowerKeyIsHeld) {
  struct Case {
    float axis;
    bool morePower;
    float vertical;
  } cases[] = {{1, false, 1 / 1.112f},       {-1, false, -1}, {-1, true, 1}, {0, true, 1},
               {0.5f, false, 0.5f / 1.112f}, {0, false, 0}};
  // The cases share one world, so each sets both axes and the key anew. Steering is given the
  // opposite sign and must arrive undivided, unlike positive throttle.
  for (const Case& c : cases) {
    Input::holdAxis("Vertical", c.axis);
    Input::holdAxis("Horizontal", -c.axis);
    key("2", c.morePower);
    frames(1);
    EXPECT_FLOAT_EQ(hub().Vertical, c.vertical) << c.axis << " " << c.morePower;
    EXPECT_FLOAT_EQ(hub().Horizontal, -c.axis);
  }
  // The keyboard's full throttle does not reach the controller's full-throttle branch (0.9).
  Input::holdAxis("Vertical", 1);
  key("2", false);
  frames(1);
  // 1 / 1.112 is about 0.8993, less than a thousandth under the limit, so a slightly smaller
  // divisor would already cross it.
  EXPECT_LT(hub().Vertical, 0.9f);
}

TEST_F(BikeKeys, MassShiftsRampATenthPerFrameAndRestWithoutTheirKeys) {
  key("f", true);
  key("q", true);
  frames(3);
  EXPECT_NEAR(hub().VerticalMassShift, 0.3f, 1e-6f);
  EXPECT_NEAR(hub().HorizontalMassShift, -0.3f, 1e-6f);
  // Both keys of a pair leave a value short of full deflection where it was.
  key("v", true);
  key("e", true);
  frames(4);
  EXPECT_NEAR(hub().VerticalMassShift, 0.3f, 1e-6f);
  EXPECT_NEAR(hub().HorizontalMassShift, -0.3f, 1e-6f);
  // With v and q left, the vertical shift starts from 0.3 and fourteen tenths down would end at
  // -1.1; the exact -1 shows that the ramp stops at the limit.
  key("f", false);
  key("e", false);
  frames(14);
  EXPECT_EQ(hub().VerticalMassShift, -1.0f);
  EXPECT_EQ(hub().HorizontalMassShift, -1.0f);
  key("v", false);
  key("q", false);
  // One frame is enough: with neither key of a pair held, the shift drops to 0 without a ramp.
  frames(1);
  EXPECT_EQ(hub().VerticalMassShift, 0.0f);
  EXPECT_EQ(hub().HorizontalMassShift, 0.0f);
  key("e", true);
  frames(10);
  EXPECT_EQ(hub().HorizontalMassShift, 1.0f) << "full deflection after ten frames";
}

TEST_F(BikeKeys, HeldKeysFollowTheKeyAndPressesLastOneFrame) {
  struct Case {
    const char* key;
    bool controlHub::*flag;
  } held[] = {{"x", &controlHub::rearBrakeOn}, {"right shift", &controlHub::fullRestartBike}};
  // Here no bike reads the hub: stepRead() stands for its physics step.
  for (const Case& c : held) {
    key(c.key, true);
    frames(2);
    EXPECT_TRUE(hub().*c.flag) << c.key;
    hub().stepRead();
    key(c.key, false);
    frames(1);
    EXPECT_FALSE(hub().*c.flag) << c.key;
  }
  // R picks the bike up once per press, as C asks for reverse once.
  const Case pressed[] = {{"c", &controlHub::reverse}, {"r", &controlHub::restartBike}};
  for (const Case& c : pressed) {
    key(c.key, true);
    frames(1);
    EXPECT_TRUE(hub().*c.flag) << c.key;
    // The read has to come between the two frames, since an unread request would still be up after
    // the second.
    hub().stepRead();
    frames(1);
    EXPECT_FALSE(hub().*c.flag) << "a held " << c.key << " asks once";
    key(c.key, false);
    frames(1);
  }
}

TEST_F(BikeKeys, AKeyTappedBetweenTwoPhysicsStepsIsHeldUntilOneHasReadIt) {
  struct Case {
    const char* key;
    bool controlHub::*flag;
  } cases[] = {{"x", &controlHub::rearBrakeOn},
               {"r", &controlHub::restartBike},
               {"right shift", &controlHub::fullRestartBike},
               {"c", &controlHub::reverse}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    key(c.key, true);
    frames(1);
    key(c.key, false);
    frames(3);  // frames without a step that reads the hub
    EXPECT_TRUE(hub().*c.flag);
    hub().stepRead();
    EXPECT_FALSE(hub().*c.flag) << "lowered once read";
    frames(1);
    EXPECT_FALSE(hub().*c.flag);
  }
}

TEST_F(BikeKeys, ZTogglesTheStabilityAssistOncePerPressAndNothingElseTouchesIt) {
  key("z", true);
  frames(3);
  EXPECT_TRUE(hub().ESPMode);
  key("z", false);
  frames(1);
  key("z", true);
  frames(1);
  EXPECT_FALSE(hub().ESPMode);
  key("z", false);
  hub().ESPMode = true;  // as a touch button would
  // With no new press of z the keyboard must leave the assist out of its writes, or these frames
  // would undo the value set from outside.
  frames(2);
  EXPECT_TRUE(hub().ESPMode);
}

TEST(BikeKeysWithoutHub, LogsOnceAndRuns) {
  World world;
  Input::setKey("x", true);
  auto lines = bike_tests::runAlone(
      world, R"({"objects": [{"name": "Keys", "components": [{"type": "keyboardControls"}]}]})", 3);
  // The key state is static and outlives this test's World, and no fixture clears it here.
  Input::reset();
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{"error: keyboardControls: no controlHub on \"gameScenario\""}));
}
