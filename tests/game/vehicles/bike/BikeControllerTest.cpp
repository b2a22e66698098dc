/*
 * Drives one motorbike controller through its hub's input fields and checks what a counted number
 * of physics steps does to torques, springs, friction, centre of mass and pose. A test edits the
 * scene JSON first, because load() builds the bike from it, then sets inputs and calls steps().
 * Throttle and steering stay set until the test changes them. Crashes, restarts and wheels in the
 * air are tested on a rig that floats without gravity, so the floor can't disturb the exact
 * numbers. The overlay test sets the speed itself and calls onGUI() directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BikeControllerFixture.h"
#include "engine/scene/render/MeshRenderer.h"
#include "engine/scene/ui/Gui.h"
#include "engine/scene/ui/RectTransform.h"

namespace bike_tests {
namespace {

using engine::Quaternion;
using engine::Vector3;

void expectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

/// The rig floating without gravity at a height where neither wheel reaches the floor.
nlohmann::json floatingRig(Vector3 at = {0, 5, 0}) {
  nlohmann::json scene = bikeRig();
  // Index 0 is the component that carries the body's useGravity; index 1, used further down,
  // carries the controller's own fields. Both depend on the order of components in the rig's JSON.
  bikeComponent(scene, 0)["useGravity"] = false;
  for (auto& o : scene["objects"])
    if (o["name"] == "rigid_bike") o["position"] = {at.x, at.y, at.z};
  return scene;
}

// The wheel meshes' tint shows which drive or brake branch ran: channel 1 of the rear wheel is
// read for full throttle, channel 0 of either wheel for its brake.
float wheelColour(BikeController& b, bool frontWheel, int channel) {
  auto& mesh = frontWheel ? b.meshFrontWheel : b.meshRearWheel;
  return mesh->getComponent<engine::MeshRenderer>()->color[channel];
}

class BikeControllerTest : public BikeControllerFixture {};

TEST_F(BikeControllerTest, StartScalesTheTorquesAndMeasuresTheBike) {
  load();
  steps(1);
  // Later numbers build on these two: the engine's 600 gives 720 at full throttle, and the brake's
  // 3000 lifts the weight by 3000 / 200000 = 0.015 a step.
  EXPECT_FLOAT_EQ(bike().frontBrakePower, 3000);
  EXPECT_FLOAT_EQ(bike().EngineTorque, 600);
  EXPECT_NEAR(bike().wheelbase(), 1.4f, 1e-6f);
  EXPECT_EQ(bike().frontSpringAtStart(), 35000);
  EXPECT_EQ(bike().rearSpringAtStart(), 30000);
  EXPECT_EQ(body().interpolation(), 1);
  EXPECT_EQ(bike().m_body.get(), &body());
}

TEST_F(BikeControllerTest, FullThrottleFromAStandstillMovesTheWeightBackAndDown) {
  load();
  hub().Vertical = 1;
  steps(1);
  expectNear(body().centerOfMass(), {0, -0.5f, -1});
  // The marker's z is cleared at the end of the step without reaching the body.
  EXPECT_FLOAT_EQ(marker().z, 0);
  // Full throttle gives 1.2 times the engine torque, 600 x 1.2 = 720; a partial throttle gets no
  // such extra.
  EXPECT_FLOAT_EQ(rear().motorTorque(), 720);
  EXPECT_FLOAT_EQ(body().angularDrag(), 20);
  EXPECT_FLOAT_EQ(wheelColour(bike(), false, 1), 1);
}

TEST_F(BikeControllerTest, TheKeyboardThrottleAxisStopsShortOfFullThrottle) {
  load();
  // About 0.899, which stays below the full-throttle branch. The torque is then simply
  // proportional, 600 x 0.899 = 539.6, and the weight stays at z 0 instead of moving back to -1.
  hub().Vertical = 1 / 1.112f;
  steps(1);
  expectNear(body().centerOfMass(), {0, -0.5f, 0});
  EXPECT_FLOAT_EQ(rear().motorTorque(), 600 / 1.112f);
  EXPECT_LT(body().angularDrag(), 20);
}

// The assist holds back only the weight shift that would lift the front. The extra torque of full
// throttle, 720, still reaches the rear wheel.
TEST_F(BikeControllerTest, WithStabilityAssistFullThrottleKeepsTheWeight) {
  load();
  hub().ESPMode = true;
  hub().Vertical = 1;
  steps(1);
  EXPECT_TRUE(bike().espOn());
  expectNear(body().centerOfMass(), {0, -0.5f, 0});
  EXPECT_FLOAT_EQ(rear().motorTorque(), 720);
}

TEST_F(BikeControllerTest, ReverseIsTakenOnlyAtZeroSpeed) {
  load();
  hub().reverse = true;
  // bikeSpeed is in km/h while the body moves in metres per second, hence the division by 3.6. At
  // 10 km/h the request stays pending in the hub; at zero the controller takes it, clearing the
  // hub's flag and setting its own.
  holdSpeed(10 / 3.6f);
  steps(1);
  EXPECT_FLOAT_EQ(bike().bikeSpeed, 10);
  EXPECT_TRUE(hub().reverse);
  EXPECT_FALSE(bike().isReverseOn);
  holdSpeed(0);
  steps(1);
  EXPECT_FALSE(hub().reverse);
  EXPECT_TRUE(bike().isReverseOn);
  // Reverse drive: the torque is negative at a standstill.
  hub().Vertical = 1;
  body().setVelocity({});
  steps(1);
  // Reverse pulls with a tenth of the engine torque, 600 / 10, with the sign turned.
  EXPECT_FLOAT_EQ(rear().motorTorque(), -60);
}

TEST_F(BikeControllerTest, TheRearSpringRelaxesBy500AndMayEndBelowNormal) {
  load();
  steps(1);
  auto s = rear().suspensionSpring();
  s.spring = 31200;
  rear().setSuspensionSpring(s);
  // The spring is compared with its normal 30000 before 500 is taken off, so 30200 still drops to
  // 29700. From there it is below normal and stays, as nothing here raises it again.
  const float expected[] = {30700, 30200, 29700, 29700, 29700};
  for (float e : expected) {
    steps(1);
    EXPECT_FLOAT_EQ(rear().suspensionSpring().spring, e);
  }
  EXPECT_FLOAT_EQ(rear().suspensionSpring().damper, 3500);
}

TEST_F(BikeControllerTest, TheFrontSpringClimbsBackFromZeroAfterABrakeRelease) {
  load();
  // The first step counts as a release: 500 at once, 35000 after the 70th call.
  steps(1);
  EXPECT_FLOAT_EQ(front().suspensionSpring().spring, 500);
  // With the first step that makes 69 calls, and 69 x 500 = 34500. One more reaches the starting
  // 35000, where the climb must stop.
  steps(68);
  EXPECT_FLOAT_EQ(front().suspensionSpring().spring, 34500);
  steps(1);
  EXPECT_FLOAT_EQ(front().suspensionSpring().spring, 35000);
  steps(5);
  EXPECT_FLOAT_EQ(front().suspensionSpring().spring, 35000);
  // Braking, then letting go, drops it again.
  hub().Vertical = -1;
  steps(1);
  // Holding the brake leaves the spring at full strength. The drop belongs to the step in which
  // the brake is let go, and that same step already adds the first 500.
  EXPECT_FLOAT_EQ(front().suspensionSpring().spring, 35000);
  hub().Vertical = 0;
  steps(1);
  EXPECT_FLOAT_EQ(front().suspensionSpring().spring, 500);
}

TEST_F(BikeControllerTest, TheRearBrakeSlideIsCappedBySpeedAndRecovers) {
  load();
  hub().rearBrakeOn = true;
  for (int i = 0; i < 60; ++i) {
    // A sliding bike would turn or fall over within the 60 steps, so each step starts upright,
    // without spin and at the same speed. Only the slide amount is left to build up.
    body().teleport(body().position(), Quaternion::identity(), false);
    body().setAngularVelocity({});
    holdSpeed(25);  // 90 km/h
    steps(1);
  }
  EXPECT_NEAR(bike().slideAmount(), 0.6f, 1e-4f);
  EXPECT_NEAR(rear().sidewaysFriction().stiffness, 0.4f, 1e-4f);
  // While the rear brake is held the front loses half as much grip as the rear: 1 - 0.6 / 2 = 0.7
  // against 1 - 0.6 = 0.4. After the release both wheels read 1 minus the slide, which shrinks by
  // 0.05 a step.
  EXPECT_NEAR(front().sidewaysFriction().stiffness, 0.7f, 1e-4f);
  EXPECT_FLOAT_EQ(rear().brakeTorque(), 1500);
  EXPECT_FLOAT_EQ(wheelColour(bike(), false, 0), 1);
  // Only the stiffness changes.
  EXPECT_FLOAT_EQ(rear().sidewaysFriction().extremumSlip, 0.2f);
  hub().rearBrakeOn = false;
  for (float e : {0.55f, 0.5f, 0.45f}) {
    steps(1);
    EXPECT_NEAR(bike().slideAmount(), e, 1e-4f);
    EXPECT_NEAR(rear().sidewaysFriction().stiffness, 1 - e, 1e-4f);
    EXPECT_NEAR(front().sidewaysFriction().stiffness, 1 - e, 1e-4f);
  }
  EXPECT_FLOAT_EQ(rear().brakeTorque(), 0);
}

TEST_F(BikeControllerTest, FrontBrakingAtSpeedRaisesTheWeightUpToACap) {
  for (bool rearToo : {false, true}) {
    SCOPED_TRACE(rearToo ? "with the rear brake" : "front only");
    // Loading again for each case puts the weight back at its starting height of -0.5; otherwise
    // the second climb would begin at the first one's cap.
    load();
    hub().Vertical = -1;
    hub().rearBrakeOn = rearToo;
    // The front brake alone climbs 0.015 a step and reaches the cap of -0.1 at step 27; with the
    // rear brake it is 0.0125 and step 32. Fifty steps therefore cover both the climb and the cap.
    const float climb = 3000.0f / 200000 - (rearToo ? 0.0025f : 0);
    for (int n = 1; n <= 50; ++n) {
      body().teleport(body().position(), Quaternion::identity(), false);
      body().setAngularVelocity({});
      holdSpeed(10);
      steps(1);
      float y = std::min(-0.5f + climb * static_cast<float>(n), -0.1f);
      ASSERT_NEAR(body().centerOfMass().y, y, 1e-4f) << "step " << n;
      // The forward shift is a fixed 0.05 and must not add up from step to step, which is why the
      // marker's z has to be back at 0 after each one.
      ASSERT_NEAR(body().centerOfMass().z, 0.05f, 1e-5f);
      ASSERT_FLOAT_EQ(marker().z, 0);
    }
    EXPECT_FLOAT_EQ(front().brakeTorque(), 3000);
    EXPECT_FLOAT_EQ(wheelColour(bike(), true, 0), 1);
  }
}

TEST_F(BikeControllerTest, FrontBrakingInTheAirAppliesNoTorqueAtAll) {
  load(floatingRig());
  steps(1);
  // Torques are planted on the wheels first, so the zeros below prove that the controller writes
  // them. Without this, wheels that were simply left alone would pass too.
  front().setBrakeTorque(500);
  rear().setMotorTorque(100);
  rear().setBrakeTorque(100);
  hub().Vertical = -1;
  steps(1);
  EXPECT_TRUE(bike().frontWheelInAir());
  EXPECT_FLOAT_EQ(front().brakeTorque(), 0);
  EXPECT_FLOAT_EQ(rear().motorTorque(), 0);
  EXPECT_FLOAT_EQ(rear().brakeTorque(), 0);
}

TEST_F(BikeControllerTest, SteeringFollowsTheLockCurveAndLeavesTheBarWhenReleased) {
  load();
  hub().Horizontal = 1;
  steps(1);
  EXPECT_FLOAT_EQ(front().steerAngle(), 20);
  Quaternion wheel = front().transform().rotation();
  Quaternion expected = wheel * Quaternion::euler(0, 20, wheel.z);
  Quaternion bar = bike().steeringWheel->transform().rotation();
  EXPECT_LT(Quaternion::angle(bar, expected), 0.05f);
  hub().Horizontal = 0;
  steps(1);
  EXPECT_FLOAT_EQ(front().steerAngle(), 0);
  // The front wheel straightens at once, but the bar keeps the 20 degrees of the last steered
  // step, because the controller turns it only while there is steering input.
  EXPECT_LT(Quaternion::angle(bike().steeringWheel->transform().localRotation(),
                              Quaternion::euler(0, 20, 0)),
            0.5f);
  hub().Horizontal = -0.5f;
  holdSpeed(50 / 3.6f);
  steps(1);
  // The lock narrows with speed, from 20 degrees at a standstill to 10.5 at 50 km/h. Half input to
  // the left then gives -0.5 x 10.5 = -5.25.
  EXPECT_NEAR(bike().steeringLock(), 10.5f, 1e-3f);
  EXPECT_NEAR(front().steerAngle(), -5.25f, 1e-3f);
}

TEST_F(BikeControllerTest, ASceneMayReplaceTheSteeringCurve) {
  nlohmann::json scene = bikeRig();
  // A curve with the same value at both keys gives a lock of 30 whatever the speed between them,
  // so the result can't be mistaken for the usual 20 at a standstill.
  bikeComponent(scene, 1)["wheelbarRestrictCurve"] = {
      {"keys", {{{"time", 0}, {"value", 30}}, {{"time", 10}, {"value", 30}}}}};
  load(scene);
  hub().Horizontal = 1;
  steps(1);
  EXPECT_FLOAT_EQ(front().steerAngle(), 30);
}

TEST_F(BikeControllerTest, ARollOverCrashesAndOnlyTheWeightInputsStillAct) {
  load(floatingRig());
  body().teleport({0, 5, 0}, Quaternion::euler(0, 0, 90), true);
  hub().Vertical = 1;
  steps(1);
  // The crashed flag latches: it is still set further down after the bike has been turned upright,
  // and the restart tests show what clears it.
  EXPECT_TRUE(bike().crashed);
  EXPECT_FLOAT_EQ(rear().motorTorque(), 0);
  expectNear(body().centerOfMass(), {0, 0.3f, 0});
  EXPECT_FLOAT_EQ(body().drag(), 0.1f);
  EXPECT_FLOAT_EQ(body().angularDrag(), 0.01f);
  // Upright again but still crashed: throttle and steering do nothing, the weight moves.
  body().teleport({0, 5, 0}, Quaternion::identity(), true);
  hub().Horizontal = 1;
  hub().VerticalMassShift = 1;
  steps(1);
  EXPECT_TRUE(bike().crashed);
  EXPECT_FLOAT_EQ(rear().motorTorque(), 0);
  EXPECT_FLOAT_EQ(front().steerAngle(), 0);
  // The crash has raised the weight from -0.5 to 0.3, and full mass-shift input still moves it
  // forward by 0.08 from there.
  expectNear(body().centerOfMass(), {0, 0.3f, 0.08f});
  EXPECT_FLOAT_EQ(body().angularDrag(), 0.01f);
}

TEST_F(BikeControllerTest, APitchOverCrashesToo) {
  load(floatingRig());
  // Pitch alone, with no roll, so this crash can't come from the roll check of the test above.
  body().teleport({0, 5, 0}, Quaternion::euler(100, 0, 0), true);
  steps(1);
  EXPECT_TRUE(bike().crashed);
}

TEST_F(BikeControllerTest, AFullRestartPlacesTheBikeAtTheStartAndRepeatsWhileHeld) {
  load(floatingRig({4, 6, 3}));
  body().teleport({4, 6, 3}, Quaternion::euler(0, 0, 90), true);
  steps(1);
  ASSERT_TRUE(bike().crashed);
  // Velocity is given on purpose, so that reading zero afterwards shows the restart stopped the
  // bike. Being crashed and far from the start serves the same end for the flag and the position.
  body().setVelocity({3, 2, 1});
  hub().restartBike = true;
  hub().fullRestartBike = true;
  steps(1);
  EXPECT_FALSE(bike().crashed);
  expectNear(bike().transform().position(), {0, 1.1f, -11});
  EXPECT_LT(Quaternion::angle(bike().transform().rotation(), Quaternion::identity()), 0.01f);
  expectNear(body().velocity(), {});
  expectNear(body().centerOfMass(), {0, -0.5f, 0});
  // Held with the full restart, it goes back to the start; held alone it climbs 0.1 a step.
  steps(1);
  expectNear(bike().transform().position(), {0, 1.1f, -11});
  hub().fullRestartBike = false;
  steps(1);
  expectNear(bike().transform().position(), {0, 1.2f, -11});
  steps(1);
  expectNear(bike().transform().position(), {0, 1.3f, -11});
}

TEST_F(BikeControllerTest, ARestartInPlaceKeepsOnlyTheHeading) {
  load(floatingRig({4, 6, 3}));
  body().teleport({4, 6, 3}, Quaternion::euler(10, 30, 20), true);
  hub().restartBike = true;
  steps(1);
  // The bike is lifted by 0.1 from where it is, 6 to 6.1, and not moved sideways. Of the pitch 10,
  // yaw 30 and roll 20 only the yaw is left.
  expectNear(bike().transform().position(), {4, 6.1f, 3});
  EXPECT_LT(Quaternion::angle(bike().transform().rotation(), Quaternion::euler(0, 30, 0)), 0.05f);
}

TEST_F(BikeControllerTest, TheWheelMeshFollowsTheProbe) {
  load();
  steps(1);
  EXPECT_FALSE(bike().frontWheelInAir());
  EXPECT_NEAR(bike().meshFrontWheel->transform().position().y, 0.3f, 0.02f);

  load(floatingRig());
  steps(1);
  EXPECT_TRUE(bike().frontWheelInAir());
  // Hanging at full travel under the centre; the rake pulls it back by (-0.35 + 0.4) / 5.
  expectNear(bike().meshFrontWheel->transform().localPosition(), {0, -0.2f, -0.01f});
  expectNear(bike().suspensionFront_down->transform().localPosition(), {0, -0.35f, 0.7f});
  // The swing arm's pitch: rear mesh height -0.2 gives -28 degrees.
  EXPECT_NEAR(bike().rearPendulumn->transform().localEulerAngles().x, 332, 0.01f);
}

TEST_F(BikeControllerTest, AFrontWheelWithoutAMeshKeepsItsInAirFlag) {
  nlohmann::json scene = bikeRig();
  for (auto& o : scene["objects"])
    if (o["name"] == "rigid_bike")
      for (auto& c : o["children"])
        if (c["name"] == "coll_front_wheel") c.erase("children");
  // The reference goes together with the child object, so that the scene doesn't name a mesh that
  // no longer exists. The flag is updated along with the mesh, and without one it stays true
  // although this rig stands on the floor.
  bikeComponent(scene, 1).erase("meshFrontWheel");
  load(scene);
  steps(3);
  EXPECT_TRUE(bike().frontWheelInAir());
}

TEST_F(BikeControllerTest, TheOverlayShowsWholeSpeedsAndGearsFromOne) {
  load();
  steps(1);
  engine::Screen::setSize(1000, 500);
  struct {
    float speed;
    const char* shown;
  } cases[] = {{57.4f, "57"}, {57.6f, "58"}, {0, "0"}};
  for (auto c : cases) {
    // The speed is written straight into the field and drawn without a step in between, since a
    // step would measure it again from the body.
    bike().bikeSpeed = c.speed;
    bike().onGUI();
    EXPECT_EQ(bike().overlay().labels[0].text, c.shown);
  }
  // This is a reference, so after the second onGUI() below it shows the new gear and the red
  // reverse label without being fetched again.
  const auto& l = bike().overlay().labels;
  EXPECT_EQ(l[1].text, "1");
  // The dashboard keeps to the bottom-right corner whatever the screen's shape.
  EXPECT_FLOAT_EQ(l[0].x, 1000 - 375);
  EXPECT_FLOAT_EQ(l[0].y, 500 - 235);
  EXPECT_EQ(l[0].fontSize, 40);
  EXPECT_STREQ(l[2].colour, "grey");
  EXPECT_STREQ(l[3].colour, "grey");
  EXPECT_EQ(l[3].text, "REAR");
  EXPECT_EQ(l[12].text, "Esc, P - pause (MENU: main menu)");
  EXPECT_FLOAT_EQ(l[12].x, 120) << "right of the back button";
  EXPECT_FLOAT_EQ(l[7].y, 55);
  EXPECT_FLOAT_EQ(l[7].width, 320);
  bike().isReverseOn = true;
  bike().CurrentGear = 2;
  bike().onGUI();
  EXPECT_STREQ(l[3].colour, "red");
  EXPECT_EQ(l[1].text, "3");
  // The same texts as plain fields, for the console.
  ASSERT_EQ(bike().overlayTexts.size(), 13u);
  EXPECT_EQ(bike().overlayTexts[1], "3");
  EXPECT_EQ(bike().overlayColours[3], "red");
  EXPECT_EQ(bike().overlayTexts[5], "2 - more power to accelerate");
  EXPECT_EQ(bike().overlayTexts[8], "R - pick up / RightShift+R - back to start");
  EXPECT_EQ(bike().overlayTexts[9], "F1 - help / F2 - settings") << "no button turns the camera";
  // What a front end draws: the same texts, the help lines as boxes, red for the reverse.
  // Every pass of this frame added its own; the last pass's are the last 13.
  const auto& all = engine::Gui::items();
  ASSERT_GE(all.size(), 13u);
  // Taken only after the last onGUI(), because each pass appends to the same list and an earlier
  // pointer would show older labels.
  const engine::GuiItem* items = &all[all.size() - 13];
  EXPECT_EQ(items[1].kind, engine::GuiItem::Kind::Label);
  EXPECT_EQ(items[1].text, "3");
  EXPECT_FLOAT_EQ(items[0].x, 1000 - 375);
  EXPECT_EQ(items[3].color, (std::array<float, 4>{1, 0, 0, 1}));
  EXPECT_EQ(items[7].kind, engine::GuiItem::Kind::Box);
  EXPECT_FLOAT_EQ(items[7].width, 320);
  // The screen size is shared by the whole process, so it is put back for the tests that follow.
  engine::Screen::setSize(1280, 720);
}

// With the hub's object gone the controller has no inputs to read. Stepping it must still work and
// leave speed and torque at zero.
TEST_F(BikeControllerTest, WithoutItsHubTheBikeStaysInert) {
  nlohmann::json scene = bikeRig();
  auto& objects = scene["objects"];
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]["name"] == "gameScenario") objects.erase(i);
  load(scene);
  steps(3);
  EXPECT_FLOAT_EQ(bike().bikeSpeed, 0);
  EXPECT_FLOAT_EQ(rear().motorTorque(), 0);
}

}  // namespace
}  // namespace bike_tests
