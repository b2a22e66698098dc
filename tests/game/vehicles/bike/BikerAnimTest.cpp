#include <cmath>

#include "RiderFixture.h"
#include "engine/math/Mathf.h"

using namespace engine;
using rider_tests::RiderFixture;

class BikerAnimTest : public RiderFixture {
 protected:
  void SetUp() override {
    RiderFixture::SetUp();
    load(scene());
  }
  /// Speed of the bike's body along its forward axis, km/h.
  void rollAt(float kmh) { body().setVelocity({0, 0, kmh / 3.6f}); }
};

struct LeanCase {
  const char* what;
  float Horizontal, HorizontalMassShift;
  float perFrame;  // lean change per frame at 60 frames per second
};

TEST_F(BikerAnimTest, LeanRisesAtTheDocumentedRatesAndStopsAtTheInput) {
  const LeanCase cases[] = {
      {"steering right", 1, 0, 8.0f / 60},
      {"steering left", -1, 0, -8.0f / 60},
      {"weight right", 0, 1, 6.0f / 60},
      {"weight left", 0, -1, -6.0f / 60},
      {"steering and weight right", 1, 1, 14.0f / 60},
  };
  for (const LeanCase& c : cases) {
    SCOPED_TRACE(c.what);
    setField("bikerLeanAngle", "0");
    hub().Horizontal = c.Horizontal;
    hub().HorizontalMassShift = c.HorizontalMassShift;
    frames(1);
    EXPECT_NEAR(anim().leanAngle(), c.perFrame, 1e-5);
    EXPECT_FLOAT_EQ(animator().getFloat("lean"), anim().leanAngle());
    frames(20);
    EXPECT_FLOAT_EQ(anim().leanAngle(), c.perFrame > 0 ? 1.0f : -1.0f);
  }
}

TEST_F(BikerAnimTest, FullRightSteeringReachesOneInEightFrames) {
  hub().Horizontal = 1;
  frames(7);
  EXPECT_NEAR(anim().leanAngle(), 7 * 8.0f / 60, 1e-5);
  EXPECT_LT(anim().leanAngle(), 1);
  frames(1);
  EXPECT_FLOAT_EQ(anim().leanAngle(), 1);
  // Half steering holds the lean at a half.
  hub().Horizontal = 0.5f;
  frames(1);
  EXPECT_FLOAT_EQ(anim().leanAngle(), 1);  // above the input, no rule lowers it
  hub().Horizontal = 0.5f;
  setField("bikerLeanAngle", "0.45");
  frames(1);
  EXPECT_FLOAT_EQ(anim().leanAngle(), 0.5f);
}

TEST_F(BikerAnimTest, WithoutInputASmallLeanStaysWhereItIs) {
  // At dt 0.02 a lean of 0.05 drops to -0.07 and rises again to 0.05 in the same frame.
  setField("bikerLeanAngle", "0.05");
  world.runFrame(0.02);
  EXPECT_NEAR(anim().leanAngle(), 0.05f, 1e-6);
  // The other way it ends above zero: raised past it, it is not lowered again that frame.
  setField("bikerLeanAngle", "-0.05");
  world.runFrame(0.02);
  EXPECT_NEAR(anim().leanAngle(), 0.07f, 1e-6);
  // A bigger lean comes back by 6 per second.
  setField("bikerLeanAngle", "0.8");
  world.runFrame(0.02);
  EXPECT_NEAR(anim().leanAngle(), 0.8f - 0.12f, 1e-6);
  // Move-along comes back by 2 per second.
  setField("bikerMoveAlong", "-0.5");
  world.runFrame(0.02);
  EXPECT_NEAR(anim().moveAlong(), -0.5f + 0.04f, 1e-6);
  EXPECT_FLOAT_EQ(animator().getFloat("moveAlong"), anim().moveAlong());
}

TEST_F(BikerAnimTest, ThrottleOnlyHoldsMoveAlongDownToItsValue) {
  hub().Vertical = 0.9f;
  frames(30);
  EXPECT_FLOAT_EQ(anim().moveAlong(), 0);
  setField("bikerMoveAlong", "0.95");
  frames(1);
  EXPECT_FLOAT_EQ(anim().moveAlong(), 0.9f);
  // The brake pulls back by 3 per second, down to the brake's value.
  hub().Vertical = -0.5f;
  frames(1);
  EXPECT_NEAR(anim().moveAlong(), 0.9f - 0.05f, 1e-5);
  frames(60);
  EXPECT_FLOAT_EQ(anim().moveAlong(), -0.5f);
  // Forward weight pushes forward by 3 per second, up to its value.
  hub().Vertical = 0;
  hub().VerticalMassShift = 1;
  frames(1);
  EXPECT_NEAR(anim().moveAlong(), -0.5f + 0.05f, 1e-5);
  frames(60);
  EXPECT_FLOAT_EQ(anim().moveAlong(), 1);
  hub().VerticalMassShift = -0.3f;
  frames(60);
  EXPECT_FLOAT_EQ(anim().moveAlong(), -0.3f);
}

TEST_F(BikerAnimTest, TheRiderCopiesTheProxyJointsRotation) {
  frames(1);
  EXPECT_NEAR(object("biker").transform().localEulerAngles().z, 12, 1e-3);
  object("Joint").transform().setLocalEulerAngles({5, 0, 350});
  frames(1);
  Vector3 e = object("biker").transform().localEulerAngles();
  EXPECT_NEAR(e.x, 5, 1e-3);
  EXPECT_NEAR(e.z, 350, 1e-3);
}

struct SlowCase {
  float kmh;
  float slowLayer;
};

TEST_F(BikerAnimTest, SlowRidingLayerFollowsTheSpeedWhileUpright) {
  const SlowCase cases[] = {{0, 1}, {7.5f, 0.5f}, {15, 0}, {3, 0.8f}};
  for (const SlowCase& c : cases) {
    SCOPED_TRACE(c.kmh);
    rollAt(c.kmh);
    frames(1);
    EXPECT_NEAR(animator().getLayerWeight(BikerAnim::kSlowLayer), c.slowLayer, 1e-5);
    EXPECT_FLOAT_EQ(animator().getFloat("reverseSpeed"), 0);
    EXPECT_FLOAT_EQ(animator().getLayerWeight(BikerAnim::kReverseLayer), 0);
  }
  // Leaning over, the layer keeps its weight whatever the speed.
  rollAt(7.5f);
  frames(1);
  object("rigid_bike").transform().setLocalEulerAngles({0, 0, 30});
  rollAt(0);
  frames(1);
  EXPECT_NEAR(animator().getLayerWeight(BikerAnim::kSlowLayer), 0.5f, 1e-5);
}

TEST_F(BikerAnimTest, AboveFifteenKmhBothLayersAreOffAndPlaybackIsNormal) {
  animator().speed = 0.3f;
  rollAt(40);
  frames(1);
  EXPECT_FLOAT_EQ(animator().getLayerWeight(BikerAnim::kSlowLayer), 0);
  EXPECT_FLOAT_EQ(animator().getLayerWeight(BikerAnim::kReverseLayer), 0);
  EXPECT_FLOAT_EQ(animator().speed, 1);
  EXPECT_FLOAT_EQ(anim().reverseSpeedValue(), 0);
}

struct ReverseCase {
  float bikeSpeed;
  float sent, playback;
};

TEST_F(BikerAnimTest, ReversingPlaysTheReverseLayerAtAThirdOfTheSpeed) {
  const ReverseCase cases[] = {{1.5f, 0.5f, 0.5f}, {6, 2, 1}, {0, 0, 0}};
  bike().isReverseOn = true;
  for (const ReverseCase& c : cases) {
    SCOPED_TRACE(c.bikeSpeed);
    bike().bikeSpeed = c.bikeSpeed;
    frames(1);
    EXPECT_FLOAT_EQ(animator().getFloat("reverseSpeed"), c.sent);
    EXPECT_FLOAT_EQ(animator().speed, c.playback);
    EXPECT_FLOAT_EQ(anim().reverseSpeedValue(), c.playback);
    EXPECT_FLOAT_EQ(animator().getLayerWeight(BikerAnim::kReverseLayer), 1);
    EXPECT_FLOAT_EQ(animator().getLayerWeight(BikerAnim::kSlowLayer), 0);
  }
}

TEST_F(BikerAnimTest, TheHeadTurnsToANearActivePointOfInterest) {
  frames(1);
  EXPECT_EQ(anim().currentLookPoint(), &object("CamSide"));
  object("Poi").transform().setPosition({0, 5, 8});
  frames(1);
  EXPECT_EQ(anim().currentLookPoint(), &object("Poi"));
  EXPECT_EQ(animator().lookAtPosition(), (Vector3{0, 5, 8}));
  EXPECT_FLOAT_EQ(animator().lookAtWeight(), 0.5f);
  object("Poi").setActive(false);
  frames(1);
  EXPECT_EQ(anim().currentLookPoint(), &object("CamSide"));
  EXPECT_EQ(animator().lookAtPosition(), object("CamSide").transform().position());
}

TEST_F(BikerAnimTest, HandsAreHeldOnTheGrips) {
  frames(1);
  const Transform& grip = object("GripR").transform();
  EXPECT_EQ(animator().getIKPosition(AvatarGoal::RightHand), grip.position());
  EXPECT_EQ(animator().getIKPosition(AvatarGoal::LeftHand), object("GripL").transform().position());
  object("rigid_bike").transform().setPosition({3, 5, 0});
  frames(1);
  EXPECT_EQ(animator().getIKPosition(AvatarGoal::RightHand), grip.position());
  EXPECT_NEAR(grip.position().x, 3.4f, 1e-4);
}

TEST_F(BikerAnimTest, ACrashSwapsTheRiderForARagdollAndARestartSwapsBack) {
  frames(1);
  bike().crashed = true;
  frames(1);
  EXPECT_TRUE(anim().ragdollOut());
  EXPECT_FALSE(object("biker").transform().find("root/Hips")->gameObject().activeSelf());
  GameObject* copy = world.findObject(bikerig::kRagDollName);
  ASSERT_NE(copy, nullptr);
  // Still crashed a frame later: no second copy.
  frames(3);
  int copies = 0;
  world.forEachObject([&](GameObject& o) {
    copies += o.name() == bikerig::kRagDollName;
    return true;
  });
  EXPECT_EQ(copies, 1);

  // The restart input takes the copy away and shows the body; the bike's own restart clears
  // its crash in its next physics step.
  hub().restartBike = true;
  bike().crashed = false;
  frames(1);
  hub().restartBike = false;
  frames(1);
  EXPECT_EQ(world.findObject(bikerig::kRagDollName, false), nullptr);
  EXPECT_TRUE(object("biker").transform().find("root/Hips")->gameObject().activeSelf());
  EXPECT_FALSE(anim().ragdollOut());
  // A new crash launches a new ragdoll.
  bike().crashed = true;
  frames(1);
  EXPECT_NE(world.findObject(bikerig::kRagDollName), nullptr);
}

class BikerAnimOtherScenes : public RiderFixture {};

TEST_F(BikerAnimOtherScenes, ABikeNamedOtherwiseLaunchesNoRagdoll) {
  load(scene("other_bike"));
  frames(1);
  bike("other_bike").crashed = true;
  frames(3);
  EXPECT_FALSE(anim().ragdollOut());
  EXPECT_EQ(world.findObject(bikerig::kRagDollName, false), nullptr);
  EXPECT_TRUE(object("biker").transform().find("root/Hips")->gameObject().activeSelf());
}

TEST_F(BikerAnimOtherScenes, WithoutTheProxyJointTheRiderDoesNothing) {
  load(scene("rigid_bike", false));
  hub().Horizontal = 1;
  frames(1);
  bike().crashed = true;
  frames(5);
  EXPECT_FLOAT_EQ(anim().leanAngle(), 0);
  EXPECT_FALSE(anim().ragdollOut());
  EXPECT_FLOAT_EQ(animator().getLayerWeight(BikerAnim::kSlowLayer), 0);
  // The hands still go to the grips: that pass is the animator's own.
  EXPECT_EQ(animator().getIKPosition(AvatarGoal::RightHand),
            object("GripR").transform().position());
}
