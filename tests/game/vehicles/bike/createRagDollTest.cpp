/*
 * Checks how a rider is swapped for a ragdoll: a copy of the template is placed and posed like the
 * rider, whose own skeleton is then switched off. SetUp moves the bike and bends the bones first,
 * so a copy left at the template's place or in its rest pose would not pass. The last test covers
 * the two pose helpers alone, on a figure with nothing below its root.
 */
#include "RiderFixture.h"

using namespace engine;
using rider_tests::RiderFixture;

class CreateRagDoll : public RiderFixture {
 protected:
  void SetUp() override {
    RiderFixture::SetUp();
    load(scene());
    // The rider is a child of the bike, so this changes its world position and heading without
    // touching its local ones.
    object("rigid_bike").transform().setPosition({4, 6, -2});
    object("rigid_bike").transform().setEulerAngles({0, 90, 0});
    // A pose of its own for every bone.
    for (int i = 0; i < bikerig::kBoneCount; ++i)
      object("biker")
          .transform()
          .find(bikerig::kBonePaths[i])
          ->setLocalEulerAngles({5.0f * (i + 1), 0, 3.0f * i});
    frames(1);
  }
};

TEST_F(CreateRagDoll, TheCopyStandsWhereTheRiderIsInTheRidersPose) {
  // Read before the swap, because createRagDoll switches the rider's Hips off.
  const auto pose = bikerig::readPose(object("biker").transform());
  anim().createRagDoll();
  GameObject* copy = world.findObject(bikerig::kRagDollName);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_FALSE(object("char_ragDoll").activeSelf());  // the template waits
  const Transform& rider = object("biker").transform();
  EXPECT_LT(Vector3::distance(copy->transform().position(), rider.position()), 1e-4);
  EXPECT_LT(Quaternion::angle(copy->transform().rotation(), rider.rotation()), 1e-2);
  for (int i = 0; i < bikerig::kBoneCount; ++i) {
    SCOPED_TRACE(bikerig::kBonePaths[i]);
    Transform* bone = copy->transform().find(bikerig::kBonePaths[i]);
    ASSERT_NE(bone, nullptr);
    EXPECT_LT(Quaternion::angle(bone->localRotation(), pose[i]), 1e-2);
    // SetUp bends the first bone least, by 5 degrees, so this rules out a match between two unbent
    // poses.
    EXPECT_GT(Quaternion::angle(bone->localRotation(), Quaternion::identity()), 1);
  }
  EXPECT_FALSE(rider.find("root/Hips")->gameObject().activeSelf());
  EXPECT_TRUE(anim().ragdollOut());
}

TEST_F(CreateRagDoll, ASecondCallWhileTheRagdollIsOutDoesNothing) {
  anim().createRagDoll();
  anim().createRagDoll();
  int copies = 0;
  world.forEachObject([&](GameObject& o) {
    copies += o.name() == bikerig::kRagDollName;
    return true;
  });
  EXPECT_EQ(copies, 1);
}

TEST_F(CreateRagDoll, PoseHelpersSkipBonesAFigureLacks) {
  GameObject* figure = world.createObject("figure");
  world.createObject("root", &figure->transform());
  // Missing bones read as identity, so the pose still has an entry for their index.
  const auto pose = bikerig::readPose(figure->transform());
  for (const Quaternion& q : pose) EXPECT_EQ(q, Quaternion::identity());
  // Applying to a figure without the bones changes nothing and does not throw.
  auto turned = pose;
  // Index 0 belongs to a bone this figure lacks, and its 45 degrees must not end up on root.
  turned[0] = Quaternion::euler(0, 45, 0);
  bikerig::applyPose(figure->transform(), turned);
  EXPECT_EQ(figure->transform().find("root")->localRotation(), Quaternion::identity());
}
