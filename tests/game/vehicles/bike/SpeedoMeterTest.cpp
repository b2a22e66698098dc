/*
 * Follows speed and engine revs from the bike to the dashboard: the meter copies them in the
 * physics step, turns them into needle angles, and records what it draws in a list of four
 * textures, each dial followed by its needle. The tests check the angles, the timing of the copy,
 * the pixel layout, and that the GUI list receives the same entries. The dashboard is also run
 * with no bike at all.
 */
#include <cmath>

#include "BikeControlsTestData.h"
#include "engine/scene/ui/Gui.h"
#include "engine/scene/ui/RectTransform.h"
#include "game/vehicles/bike/BikeController.h"
#include "game/vehicles/bike/SpeedoMeter.h"

using namespace engine;

// The bike's controller is off in the fixture, so the speeds set here stay as they are.
class Dashboard : public bike_tests::BikePartsFixture {
 protected:
  void SetUp() override {
    BikePartsFixture::SetUp();
    // The dials are placed from the right and bottom edges, so the expected pixel positions hold
    // only for this screen size.
    Screen::setSize(1280, 720);
    load(bike_tests::readBikeData("bike_sound_rig.json"));
    frames(1);
  }
  BikeController& bike() { return component<BikeController>("rigid_bike"); }
  SpeedoMeter& meter() { return component<SpeedoMeter>("Dashboard"); }
};

TEST_F(Dashboard, NeedlesSweepFromTheirStopAngleToZeroAtTheTopOfTheDial) {
  // An angle is the stop angle times the unused share of the scale: at speed 21 of 210, -215 * 0.9
  // = -193.5, and at 1200 of 12000 revs, -200 * 0.9 = -180. Beyond full scale the needle stays at
  // 0.
  struct Case {
    float speed, rpm, speedAngle, rpmAngle;
  } cases[] = {{0, 0, -215, -200},
               {105, 6000, -107.5f, -100},
               {210, 12000, 0, 0},
               {300, 15000, 0, 0},
               {21, 1200, -193.5f, -180}};
  for (const Case& c : cases) {
    bike().bikeSpeed = c.speed;
    bike().EngineRPM = c.rpm;
    frames(1);
    EXPECT_EQ(meter().speed, c.speed);
    EXPECT_EQ(meter().RPM, c.rpm);
    EXPECT_FLOAT_EQ(meter().speedNeedleAngle, c.speedAngle) << c.speed;
    EXPECT_FLOAT_EQ(meter().rpmNeedleAngle, c.rpmAngle) << c.rpm;
  }
}

TEST_F(Dashboard, TheSpeedIsCopiedInThePhysicsStepOnly) {
  bike().bikeSpeed = 80;
  frames(1, 0.01);  // half a step: no physics step runs
  EXPECT_EQ(meter().speed, 0.0f);
  // The two halves add up to one 0.02 s step, and that step makes the copy.
  frames(1, 0.01);
  EXPECT_EQ(meter().speed, 80.0f);
}

TEST_F(Dashboard, DrawsBothDialsAndTheirNeedlesWhereTheLayoutPutsThem) {
  bike().bikeSpeed = 105;
  frames(1);
  const auto& d = meter().drawn;
  ASSERT_EQ(d.size(), 4u);
  // Speed dial 256 x 255 at half size (integer halves and quarters of the texture size).
  EXPECT_EQ(d[0].texture, "dial");
  // 1280 - 400 = 880, and 720 - 150 = 570 for y.
  EXPECT_FLOAT_EQ(d[0].x, 880);  // 400 left of the right edge
  EXPECT_FLOAT_EQ(d[0].y, 570);  // 150 up from the bottom
  EXPECT_FLOAT_EQ(d[0].width, 128);
  // Integer division drops the half pixel: 255 / 2 = 127. The pivot is a quarter of the texture
  // in, 880 + 256 / 4 = 944 and 570 + 255 / 4 = 633.
  EXPECT_FLOAT_EQ(d[0].height, 127);
  // Needle 129 x 33: left edge on the pivot (944, 633), centred on it.
  EXPECT_EQ(d[1].texture, "needle");
  EXPECT_FLOAT_EQ(d[1].pivotX, 944);
  EXPECT_FLOAT_EQ(d[1].pivotY, 633);
  EXPECT_FLOAT_EQ(d[1].x, 944);
  // The needle moves up by a quarter of its texture height, 33 / 4 = 8, so 633 - 8 = 625.
  EXPECT_FLOAT_EQ(d[1].y, 625);
  EXPECT_FLOAT_EQ(d[1].width, 64);
  EXPECT_FLOAT_EQ(d[1].height, 16);
  EXPECT_FLOAT_EQ(d[1].angle, -107.5f);
  // Rev dial 200 x 200 at two thirds (real division), pivot a whole third in.
  EXPECT_EQ(d[2].texture, "revs");
  EXPECT_FLOAT_EQ(d[2].x, 700);
  EXPECT_FLOAT_EQ(d[2].y, 540);
  EXPECT_FLOAT_EQ(d[2].width, 200 / 1.5f);
  // A third of 200 is cut to 66, giving 700 + 66 and 540 + 66, while the drawn size keeps its
  // fraction.
  EXPECT_FLOAT_EQ(d[3].pivotX, 766);
  EXPECT_FLOAT_EQ(d[3].pivotY, 606);
  // 606 - 33 / 3 = 595.
  EXPECT_FLOAT_EQ(d[3].y, 595);
  EXPECT_FLOAT_EQ(d[3].width, 129 / 1.5f);
  EXPECT_FLOAT_EQ(d[3].height, 33 / 1.5f);
  EXPECT_FLOAT_EQ(d[3].angle, -200);
}

TEST(DashboardWithoutBike, RestsAtZeroAndLogsInsteadOfFailingEveryStep) {
  World world;
  auto lines = bike_tests::runAlone(
      world, R"({"objects": [{"name": "Dashboard", "components": [{"type": "SpeedoMeter"}]}]})",
      40);
  // Forty rounds leave a single line, so the missing bike is reported once and not per step.
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "error: SpeedoMeter: no object named \"rigid_bike\" with a BikeController"}));
  auto* meter = world.findObject("Dashboard", false)->getComponent<SpeedoMeter>();
  // Without a bike the angles stay at 0 rather than at the -215 and -200 of a bike standing still.
  EXPECT_EQ(meter->speedNeedleAngle, 0.0f);
  EXPECT_EQ(meter->rpmNeedleAngle, 0.0f);
  EXPECT_EQ(meter->drawn.size(), 4u);
}

TEST_F(Dashboard, TheGuiListGetsTheDialsAndTheirTurnedNeedles) {
  bike().bikeSpeed = 105;
  frames(1);
  std::vector<GuiItem> textures;
  for (const GuiItem& item : Gui::items())
    if (item.kind == GuiItem::Kind::Texture) textures.push_back(item);
  const auto& d = meter().drawn;
  // Fatal, because the loop below indexes both lists by the same i; the dials must also reach the
  // GUI in drawn order.
  ASSERT_EQ(textures.size(), d.size());
  for (size_t i = 0; i < d.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(textures[i].texture, d[i].texture);
    EXPECT_FLOAT_EQ(textures[i].x, d[i].x);
    EXPECT_FLOAT_EQ(textures[i].y, d[i].y);
    EXPECT_FLOAT_EQ(textures[i].width, d[i].width);
    EXPECT_FLOAT_EQ(textures[i].angle, d[i].angle);
    EXPECT_FLOAT_EQ(textures[i].pivotX, d[i].pivotX);
    EXPECT_FLOAT_EQ(textures[i].pivotY, d[i].pivotY);
  }
  // A fixed number as well, so the comparison above cannot pass merely because both lists hold the
  // same wrong angle.
  EXPECT_FLOAT_EQ(textures[1].angle, -107.5f);
}
