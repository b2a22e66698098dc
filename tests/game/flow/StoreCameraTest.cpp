/*
 * Checks how StoreCamera eases its own object toward a target's position and rotation, covering a
 * share of the remaining gap each frame. Two bare objects in an otherwise empty world serve as
 * pose and camera, and time advances only through frame(). The time scale is global and one test
 * changes it, so SetUp puts it back to 1.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "game/flow/StoreCamera.h"

using namespace engine;

class StoreCameraEasing : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::setTimeScale(1);
    pose = world.createObject("Pose");
    GameObject* camera = world.createObject("Camera");
    eye = camera->addComponent<StoreCamera>();
    eye->target = Ref<GameObject>::fromRaw(pose);
  }
  void frame() { world.runFrame(1.0 / 60); }
  Transform& cam() { return eye->transform(); }

  World world;
  GameObject* pose = nullptr;
  StoreCamera* eye = nullptr;
};

TEST_F(StoreCameraEasing, GlidesTowardTheTargetAndSettlesOnItExactly) {
  pose->transform().setPosition({10, 0, 0});
  pose->transform().setRotation(Quaternion::euler(0, 90, 0));
  frame();
  EXPECT_NEAR(eye->distance, 10, 1e-4f);
  // Four times the distance per second: one sixtieth of a second covers a fifteenth of it.
  EXPECT_NEAR(cam().position().x, 10.0f / 15, 1e-3f);
  // Each angle turns by at most 40 times the angle left per second: 90 * 40 / 60 = 60.
  EXPECT_NEAR(cam().eulerAngles().y, 60, 1e-2f);
  // Ten seconds of frames. The position is then compared for equality, so an easing that merely
  // came close would fail.
  for (int i = 0; i < 600; ++i) frame();
  EXPECT_EQ(cam().position(), pose->transform().position());
  EXPECT_LT(Quaternion::angle(cam().rotation(), pose->transform().rotation()), 1e-3f);
}

TEST_F(StoreCameraEasing, TurnsTheShorterWayRound) {
  // The short way is 20 degrees up through 0. The first frame turns 20 * 40 / 60, about 13.3, and
  // ends near 3.3; the long way would drop below 350.
  cam().setRotation(Quaternion::euler(0, 350, 0));
  pose->transform().setRotation(Quaternion::euler(0, 10, 0));
  frame();
  float yaw = cam().eulerAngles().y;
  EXPECT_TRUE(yaw > 350 || yaw < 10) << yaw;
}

TEST_F(StoreCameraEasing, StandsStillWhileTheGameIsPausedAndWithoutATarget) {
  pose->transform().setPosition({10, 0, 0});
  Time::setTimeScale(0);
  frame();
  EXPECT_EQ(cam().position(), Vector3::zero());
  // Time runs again, so only the missing target can be holding the camera still.
  Time::setTimeScale(1);
  eye->target = nullptr;
  frame();
  EXPECT_EQ(cam().position(), Vector3::zero());
}
