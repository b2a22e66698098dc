// The packaged "Bike_Playground" as the game ships it: it loads by name from the build
// list, holds what the motorbike's components look up by name, and the bike rides in it.
#include <algorithm>
#include <string>

#include "BikePlaygroundFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/physics_scene/WheelCollider.h"
#include "game/vehicles/bike/BikeController.h"
#include "game/vehicles/bike/BikerAnim.h"
#include "game/vehicles/bike/SpeedoMeter.h"
#include "game/vehicles/bike/controlHub.h"
#include "game/vehicles/bike/createRagDoll.h"

using namespace engine;

TEST_F(BikePlayground, LoadsByNameAfterTheGamesOwnScenes) {
  const auto& list = world.buildList();
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list[0], "Stunt_Start");
  EXPECT_EQ(list[1], "Stunt_MainMenu");
  EXPECT_EQ(list[2], "Stunt_GamePlay");
  // The playground has to come last, while the check for at least four names leaves room for
  // further scenes before it.
  EXPECT_EQ(list.back(), "Bike_Playground");
  EXPECT_EQ(world.sceneName(), "Bike_Playground");
}

TEST_F(BikePlayground, HoldsWhatTheBikesComponentsFindByName) {
  ASSERT_NE(object("gameScenario").getComponent<controlHub>(), nullptr);
  BikeController& b = bike();
  EXPECT_EQ(b.coll_frontWheel->gameObject().name(), "coll_front_wheel");
  for (WheelCollider* wheel : {b.coll_frontWheel.get(), b.coll_rearWheel.get()}) {
    // The mesh is looked for as the collider's first child, so putting another child before it in
    // the scene breaks this.
    ASSERT_GE(wheel->transform().childCount(), 1u);
    GameObject& mesh = wheel->transform().child(0)->gameObject();
    EXPECT_TRUE(&mesh == b.meshFrontWheel.get() || &mesh == b.meshRearWheel.get());
  }
  EXPECT_TRUE(b.CoM && b.rearPendulumn && b.steeringWheel && b.suspensionFront_down);
  ASSERT_FALSE(b.GearRatio.empty());
  // Ratios must fall from gear to gear, because shifting looks for the lowest gear that keeps the
  // engine below its limit and relies on higher gears turning it more slowly.
  for (size_t i = 1; i < b.GearRatio.size(); ++i) EXPECT_LT(b.GearRatio[i], b.GearRatio[i - 1]);
  EXPECT_GE(b.EngineRedline, b.MaxEngineRPM);
  EXPECT_GT(b.MaxEngineRPM, b.MinEngineRPM);

  // The rider and the ragdoll template share the eleven bones.
  GameObject& rider = object("biker");
  GameObject& ragdoll = object("char_ragDoll");
  // The template stays inactive in the scene; object() finds it anyway because it searches
  // inactive objects too.
  EXPECT_FALSE(ragdoll.activeSelf());
  // One list of paths must resolve under both roots, so renaming a bone in only one of the two
  // hierarchies fails here.
  for (const char* path : bikerig::kBonePaths) {
    EXPECT_NE(rider.transform().find(path), nullptr) << path;
    EXPECT_NE(ragdoll.transform().find(path), nullptr) << path;
  }
  BikerAnim* anim = rider.getComponent<BikerAnim>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->bikeRideOn.get(), &object("rigid_bike"));
  EXPECT_TRUE(anim->camPoint && anim->poi01 && anim->fakeCharPhysJoint && anim->ragDoll);
  // Every piece of the riding area stays put and is drawn.
  int pieces = 0;
  for (Transform* piece : object("RidingArea").transform().children()) {
    EXPECT_TRUE(piece->gameObject().isStatic()) << piece->gameObject().name();
    ++pieces;
  }
  EXPECT_GE(pieces, 8);
}

TEST_F(BikePlayground, RunsWithoutErrorsAndTheBikeSettlesUpright) {
  // Five seconds at 60 frames a second, enough for the bike to drop onto its springs and come to
  // rest near its start at z -11.
  frames(300);
  EXPECT_EQ(errors(), std::vector<std::string>{});
  EXPECT_FALSE(bike().crashed);
  EXPECT_LT(bike().bikeSpeed, 1.0f);
  Vector3 p = object("rigid_bike").transform().position();
  EXPECT_NEAR(p.x, 0, 0.5);
  EXPECT_NEAR(p.z, -11, 0.5);
  EXPECT_GT(p.y, 0);
}

TEST_F(BikePlayground, ThrottleDrivesForwardAndShiftsAndRRestarts) {
  frames(60);
  Input::holdAxis("Vertical", 1);
  frames(300);
  EXPECT_EQ(errors(), std::vector<std::string>{});
  EXPECT_FALSE(bike().crashed);
  EXPECT_GT(bike().bikeSpeed, 30.0f);
  EXPECT_GT(bike().CurrentGear, 0);
  // The ride starts at z -11, so this means more than 31 metres forward in five seconds of
  // throttle.
  EXPECT_GT(object("rigid_bike").transform().position().z, 20.0f);
  auto* meter = object("Dashboard").getComponent<SpeedoMeter>();
  EXPECT_FLOAT_EQ(meter->speed, bike().bikeSpeed);

  Input::releaseAxis("Vertical");
  bike().crashed = true;  // as if it had fallen over
  // Held over a few frames, as a player's press is: the restart reaches the bike's next
  // physics step and the rider's next update.
  Input::setKey("r", true);
  frames(3);
  Input::setKey("r", false);
  frames(2);
  EXPECT_FALSE(bike().crashed);
  EXPECT_LT(bike().bikeSpeed, 5.0f);
  EXPECT_EQ(world.findObject(bikerig::kRagDollName, false), nullptr);
}

TEST_F(BikePlayground, MorePowerLiftsTheFrontWithoutStabilityAssistOnly) {
  frames(60);
  // Gives the nose-up angle as a positive number: a reading of 340 becomes 20, and a nose-down
  // reading of 5 becomes -5, which can't raise the highest value.
  auto pitchUp = [&] {
    // Nose up reads just below 360.
    float x = object("rigid_bike").transform().localEulerAngles().x;
    return x > 180 ? 360 - x : -x;
  };
  Input::setKey("2", true);
  float highest = 0;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    // The peak over two seconds is kept, since the front may already be down again when the loop
    // ends.
    highest = std::max(highest, pitchUp());
  }
  EXPECT_GT(highest, 15.0f);
  EXPECT_FALSE(bike().crashed);
  EXPECT_EQ(errors(), std::vector<std::string>{});

  // With the assist on (Z) the same key keeps the front down.
  Input::setKey("2", false);
  // The restart sets the bike level again before the second half, so that no lift from the first
  // half is measured there.
  Input::setKey("r", true);
  frames(3);
  Input::setKey("r", false);
  // The key is held for a single frame because the assist stays on after it is let go; the
  // assertion below makes sure that it did switch on.
  Input::setKey("z", true);
  frames(1);
  Input::setKey("z", false);
  frames(60);
  ASSERT_TRUE(object("gameScenario").getComponent<controlHub>()->ESPMode);
  Input::setKey("2", true);
  highest = 0;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    highest = std::max(highest, pitchUp());
  }
  EXPECT_LT(highest, 5.0f);
  // Shows that the key really drove the bike, so the low front is the assist's work and not a lack
  // of power.
  EXPECT_GT(bike().bikeSpeed, 10.0f);
}

TEST_F(BikePlayground, FallingOverCrashesLaunchesTheRagdollAndRRestarts) {
  frames(60);
  Rigidbody& body = *object("rigid_bike").getComponent<Rigidbody>();
  // Raised by half a metre so that the bike, rolled by 80 degrees, doesn't start inside the
  // ground.
  body.teleport(body.position() + Vector3{0, 0.5f, 0}, Quaternion::euler(0, 0, 80), true);
  frames(30);
  EXPECT_TRUE(bike().crashed);
  BikerAnim& anim = *object("biker").getComponent<BikerAnim>();
  EXPECT_TRUE(anim.ragdollOut());
  GameObject* copy = world.findObject(bikerig::kRagDollName);
  ASSERT_NE(copy, nullptr);
  // While the ragdoll copy is out the rider's own hips are switched off, so only one body is seen.
  // The restart has to undo both: remove the copy and switch the hips on again.
  EXPECT_FALSE(object("biker").transform().find("root/Hips")->gameObject().activeSelf());

  Input::setKey("r", true);
  frames(3);
  Input::setKey("r", false);
  frames(60);
  EXPECT_FALSE(bike().crashed);
  EXPECT_FALSE(anim.ragdollOut());
  EXPECT_EQ(world.findObject(bikerig::kRagDollName, false), nullptr);
  EXPECT_TRUE(object("biker").transform().find("root/Hips")->gameObject().activeSelf());
  Vector3 e = object("rigid_bike").transform().localEulerAngles();
  // Upright can read as just above 0 or just below 360, so both ends of the range are accepted.
  EXPECT_TRUE(e.z < 20 || e.z > 340) << e.z;
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(BikePlayground, HardFrontBrakingTipsTheBikeOntoItsFrontWheel) {
  for (int i = 0; i < 50; ++i) world.runFrame(0.02);
  Input::holdAxis("Vertical", 1);
  // Four seconds of throttle after one second of settling; the braking below needs the speed built
  // up here.
  for (int i = 0; i < 200; ++i) world.runFrame(0.02);
  const float before = bike().bikeSpeed;
  EXPECT_GT(before, 45.0f);
  Input::holdAxis("Vertical", -1);
  float highest = 0;  // nose down reads just above 0
  for (int i = 0; i < 30; ++i) {
    world.runFrame(0.02);
    float x = object("rigid_bike").transform().localEulerAngles().x;
    // Readings above 180 are nose-up and would swamp the maximum, as a harmless 359 would count as
    // the highest angle.
    if (x < 180) highest = std::max(highest, x);
  }
  EXPECT_GT(highest, 5.0f);
  // Thirty frames of 0.02 are 0.6 seconds, in which the brake must take off more than 8 km/h
  // without the tipping turning into a crash.
  EXPECT_LT(bike().bikeSpeed, before - 8);
  EXPECT_FALSE(bike().crashed);
}

TEST_F(BikePlayground, SteeringLeansTheBikeIntoTheTurnAndItRightsItselfAfter) {
  for (int i = 0; i < 50; ++i) world.runFrame(0.02);
  Input::holdAxis("Vertical", 1);
  for (int i = 0; i < 125; ++i) world.runFrame(0.02);
  Input::holdAxis("Horizontal", 1);
  for (int i = 0; i < 30; ++i) world.runFrame(0.02);
  Vector3 e = object("rigid_bike").transform().localEulerAngles();
  EXPECT_GT(e.y, 10.0f);                       // turning right
  // A reading between 300 and 350 is a lean of 10 to 60 degrees to the right. The upper bound
  // proves that the bike leans at all, the lower one that it hasn't fallen.
  EXPECT_TRUE(e.z > 300 && e.z < 350) << e.z;  // leaning right, into the turn
  Input::releaseAxis("Horizontal");
  for (int i = 0; i < 50; ++i) world.runFrame(0.02);
  e = object("rigid_bike").transform().localEulerAngles();
  // One second after the steering is released the lean must be within 10 degrees of upright, on
  // either side.
  EXPECT_TRUE(e.z < 10 || e.z > 350) << e.z;
  EXPECT_FALSE(bike().crashed);
}
