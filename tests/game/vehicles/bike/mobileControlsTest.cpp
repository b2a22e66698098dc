#include <cmath>

#include "BikeControlsTestData.h"
#include "engine/scene/ui/RectTransform.h"
#include "game/vehicles/bike/controlHub.h"
#include "game/vehicles/bike/mobileControls.h"

using namespace engine;

// The fixture's screen is 1280 x 720. The right stick's background (200 x 200, pivot at its
// bottom-right corner) covers x 1040..1240, y 20..220, centre (1140, 120); the left one
// (200 x 100) covers x 40..240, y 20..120, centre (140, 70).
class TouchControls : public bike_tests::BikePartsFixture {
 protected:
  void SetUp() override {
    BikePartsFixture::SetUp();
    Screen::setSize(1280, 720);
    load(bike_tests::readBikeData("touch_controls.json"));
    frames(1);
  }
  controlHub& hub() { return component<controlHub>("gameScenario"); }
  mobileControls& touch() { return component<mobileControls>("Canvas"); }
  Vector2 knob(const char* side) {
    Transform* t = object("Canvas").transform().find(std::string(side) + "/Stick/Knob");
    if (!t) throw std::runtime_error("no knob");
    return t->gameObject().getComponent<RectTransform>()->anchoredPosition;
  }
  void drag(Vector2 at) { touch().OnDrag({at, nullptr, &object("Canvas")}); }
  void press(const char* name) { touch().OnPointerDown({{0, 0}, nullptr, &object(name)}); }
  void pointer(Vector2 at, bool down) {
    Input::setPointer(at, down);
    frames(1);
  }
};

TEST_F(TouchControls, RightStickMapsItsBackgroundOntoThrottleAndSteering) {
  struct Case {
    Vector2 at;
    float vertical, horizontal;
  } cases[] = {
      {{1140, 120}, 0, 0},
      {{1140, 220}, 1, 0},
      {{1140, 20}, -1, 0},
      {{1040, 120}, 0, -1},
      {{1190, 170}, 0.5f, 0.5f},
      {{1240, 220}, std::sqrt(0.5f), std::sqrt(0.5f)},  // a corner: kept at length 1
      {{1140, 700}, 1, 0},                              // far beyond the top edge
  };
  for (const Case& c : cases) {
    drag(c.at);
    EXPECT_NEAR(hub().Vertical, c.vertical, 1e-5f) << c.at.x << "," << c.at.y;
    EXPECT_NEAR(hub().Horizontal, c.horizontal, 1e-5f) << c.at.x << "," << c.at.y;
    EXPECT_LE(touch().stickValue().magnitude(), 1.00001f);
    EXPECT_NEAR(knob("Right").x, c.horizontal * 100, 1e-3f);
    EXPECT_NEAR(knob("Right").y, c.vertical * 100, 1e-3f);
  }
  EXPECT_EQ(hub().VerticalMassShift, 0.0f) << "the right stick moves no weight";
}

TEST_F(TouchControls, LeftStickMovesTheRiderOnlyLowOnTheLeftHalf) {
  drag({140, 120});  // top edge of the left background
  EXPECT_NEAR(hub().VerticalMassShift, 1, 1e-5f);
  EXPECT_NEAR(hub().HorizontalMassShift, 0, 1e-5f);
  EXPECT_NEAR(knob("Left").y, 50, 1e-3f);  // half the background's height
  drag({40, 70});
  EXPECT_NEAR(hub().VerticalMassShift, 0, 1e-5f);
  EXPECT_NEAR(hub().HorizontalMassShift, -1, 1e-5f);
  // 170 pixels up or more is ignored; so is a right-stick drag on the left half.
  drag({140, 170});
  drag({240, 400});
  EXPECT_NEAR(hub().HorizontalMassShift, -1, 1e-5f);
  EXPECT_EQ(hub().Vertical, 0.0f);
  EXPECT_EQ(hub().Horizontal, 0.0f);
  // And a left-stick position on the right half moves only the right stick.
  drag({1140, 220});
  EXPECT_NEAR(hub().HorizontalMassShift, -1, 1e-5f);
  EXPECT_NEAR(hub().Vertical, 1, 1e-5f);
}

TEST_F(TouchControls, ButtonsSetTheirFlagAndAnyReleaseClearsEverything) {
  press("Button_Rf");
  EXPECT_TRUE(hub().fullRestartBike);
  EXPECT_FALSE(hub().restartBike) << "a full restart needs Button_R as well";
  press("Button_R");
  press("Button_X");
  press("Button_rev");
  press("Button_E");
  EXPECT_TRUE(hub().restartBike && hub().rearBrakeOn && hub().reverse && hub().ESPMode);
  press("Button_E");
  EXPECT_FALSE(hub().ESPMode);
  press("Button_E");
  drag({1190, 170});
  drag({140, 120});

  hub().stepRead();  // a physics step has read the presses
  touch().OnPointerUp({{0, 0}, nullptr, &object("Button_X")});
  EXPECT_FALSE(hub().rearBrakeOn || hub().restartBike || hub().fullRestartBike || hub().reverse);
  EXPECT_EQ(hub().Vertical, 0.0f);
  EXPECT_EQ(hub().Horizontal, 0.0f);
  EXPECT_EQ(hub().VerticalMassShift, 0.0f);
  EXPECT_EQ(hub().HorizontalMassShift, 0.0f);
  EXPECT_TRUE(hub().ESPMode) << "the assist is a toggle, not a held button";
  EXPECT_EQ(knob("Right"), (Vector2{0, 0}));
  EXPECT_EQ(knob("Left"), (Vector2{0, 0}));
  EXPECT_EQ(touch().stickValue().magnitude(), 0.0f);
}

TEST_F(TouchControls, AButtonTappedBetweenTwoPhysicsStepsStaysPressedUntilOneHasReadIt) {
  struct Case {
    const char* button;
    bool controlHub::*flag;
  } cases[] = {{"Button_X", &controlHub::rearBrakeOn},
               {"Button_R", &controlHub::restartBike},
               {"Button_Rf", &controlHub::fullRestartBike},
               {"Button_rev", &controlHub::reverse}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    press(c.button);
    touch().OnPointerUp({{0, 0}, nullptr, &object(c.button)});
    EXPECT_TRUE(hub().*c.flag) << "let go of before any step read it";
    EXPECT_EQ(hub().Vertical, 0.0f) << "the sticks are released at once";
    hub().stepRead();
    EXPECT_FALSE(hub().*c.flag) << "the release follows once a step has read the press";
    // Pressed again before the step, the release is taken back: it is held once more.
    press(c.button);
    touch().OnPointerUp({{0, 0}, nullptr, &object(c.button)});
    press(c.button);
    hub().stepRead();
    EXPECT_TRUE(hub().*c.flag);
    touch().OnPointerUp({{0, 0}, nullptr, &object(c.button)});
    EXPECT_FALSE(hub().*c.flag) << "read already: released at once";
  }
}

TEST_F(TouchControls, ThePointerPressesDragsAndReleasesThroughTheObjectUnderIt) {
  pointer({1140, 220}, true);  // press on the right stick: it acts at once
  EXPECT_NEAR(hub().Vertical, 1, 1e-5f);
  pointer({1040, 120}, true);
  EXPECT_NEAR(hub().Horizontal, -1, 1e-5f);
  EXPECT_NEAR(hub().Vertical, 0, 1e-5f);
  pointer({1040, 120}, true);  // held still: the value stays
  EXPECT_NEAR(hub().Horizontal, -1, 1e-5f);
  pointer({1040, 120}, false);
  EXPECT_EQ(hub().Horizontal, 0.0f);

  pointer({740, 660}, true);  // Button_R
  frames(3);
  EXPECT_TRUE(hub().restartBike);
  hub().stepRead();
  pointer({740, 660}, false);
  EXPECT_FALSE(hub().restartBike);

  pointer({10, 700}, true);  // nothing of the controls under it
  EXPECT_FALSE(hub().restartBike);
  hub().Vertical = 0.5f;
  pointer({10, 700}, false);
  EXPECT_EQ(hub().Vertical, 0.5f) << "a press elsewhere is not this control's release";
}
