/*
 * Puts a bare bike object, two cameras and the switcher in a small scene, changes the bike's pose
 * or the hub's throttle, and checks what the back camera does after a number of frames. View
 * width, roll, heading and height are each updated per frame at a rate, so the expected values
 * come from rate times 0.02 s. The tests also require the second camera to stay off.
 */
#include <cmath>

#include "BikeControlsTestData.h"
#include "engine/math/Quaternion.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/scene/render/Camera.h"
#include "game/vehicles/bike/camSwitcher.h"
#include "game/vehicles/bike/controlHub.h"

using namespace engine;

// The chase camera rests 3 m behind and 1 m above the bike at the origin, looking along +Z.
class BikeChaseCamera : public bike_tests::BikePartsFixture {
 protected:
  void SetUp() override {
    BikePartsFixture::SetUp();
    // Bike has no components, so it stays exactly where a test puts it. The switcher sits on a
    // body of its own and reaches the bike and both cameras by name.
    load(nlohmann::json::parse(R"({"objects": [
      {"name": "gameScenario", "components": [{"type": "controlHub"}]},
      {"name": "Bike"},
      {"name": "BackCam", "position": [0, 1, -3], "rotation": [10, 0, 0],
       "components": [{"type": "Camera"}]},
      {"name": "AroundCam", "components": [{"type": "Camera"}]},
      {"name": "Rig", "components": [{"type": "Rigidbody", "useGravity": false},
        {"type": "camSwitcher", "backCamera": "BackCam", "aroundCamera": "AroundCam",
         "cameraTarget": "Bike"}]}]})"));
  }
  controlHub& hub() { return component<controlHub>("gameScenario"); }
  Camera& back() { return component<Camera>("BackCam"); }
};

TEST_F(BikeChaseCamera, KeepsOnlyTheBackCameraOnAndFreezesItsOwnBodysTurning) {
  frames(1);
  EXPECT_TRUE(back().enabled() && object("BackCam").activeSelf());
  EXPECT_FALSE(object("AroundCam").activeSelf());
  EXPECT_FALSE(component<Camera>("AroundCam").enabled());
  int frozen = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;
  // Masking first means that all three rotation bits must be set, while other constraint bits may
  // have any value.
  EXPECT_EQ(component<Rigidbody>("Rig").constraints() & frozen, frozen);
  // Switching the second camera on by hand shows that the switcher enforces its choice again on
  // the next frame, not just at the start.
  component<Camera>("AroundCam").setEnabled(true);
  object("AroundCam").setActive(true);
  frames(1);
  EXPECT_FALSE(object("AroundCam").activeSelf());
}

TEST_F(BikeChaseCamera, ThrottleWidensTheViewBrakingNarrowsItAndItDriftsBackTo60) {
  // With 0.02 s frames, ten frames from 50 add 30 * 0.2 = 6. The limits are applied before the
  // drift: a view capped at 85 then loses 10 * 0.02 = 0.2 and ends at 84.8, and a start of 30 is
  // raised to 50 and ends at 50.2.
  struct Case {
    float startFov, vertical;
    int frameCount;
    float fov;
  } cases[] = {
      {50, 1, 10, 56},       // below 60: 20 from the throttle plus 10 of drift per second
      {60, 1, 10, 62},       // above 60: 20 less 10
      {60, 1, 400, 84.8f},   // capped at 85, less one frame's drift
      {60, -1, 400, 50.2f},  // floor at 50, plus one frame's drift
      {70, 0, 25, 65},       // back towards 60 at 10 per second
      {30, 0, 1, 50.2f},     // out of range values are pulled inside first
  };
  for (const Case& c : cases) {
    back().fieldOfView = c.startFov;
    hub().Vertical = c.vertical;
    frames(c.frameCount);
    EXPECT_NEAR(back().fieldOfView, c.fov, 1e-3f) << c.startFov << " " << c.vertical;
  }
}

TEST_F(BikeChaseCamera, RollsByATenthOfTheBikesLeanEitherWay) {
  // Angles above 180 count as negative, so 330 is -30 and gives -3. The row for 0 expects the -3
  // left by the row before it, not 0, so the order of the rows matters.
  struct Case {
    float roll, expected;
  } cases[] = {{30, 3}, {330, -3}, {0, -3}, {90, 9}, {359, -0.1f}};
  for (const Case& c : cases) {
    object("Bike").transform().setRotation(Quaternion::euler(0, 0, c.roll));
    frames(1);
    EXPECT_NEAR(component<camSwitcher>("Rig").targetRoll(), c.expected, 1e-3f) << c.roll;
    EXPECT_NEAR(Quaternion::angle(object("BackCam").transform().rotation(),
                                  Quaternion::euler(10, 0, c.expected)),
                0, 2e-2f)
        << c.roll;
  }
}

TEST_F(BikeChaseCamera, SwingsBehindTheBikeOnTheShorterWayAndEasesItsHeight) {
  object("Bike").transform().setRotation(Quaternion::euler(0, 90, 0));
  object("Bike").transform().setPosition({0, 2, 0});
  frames(1);
  // One frame covers 3 * 0.02 = 0.06 of the remaining turn.
  float yaw = 90 * 3 * 0.02f;         // 5.4 degrees
  // The height closes 0.04 of the gap to its goal of 3: 1 + 2 * 0.04 = 1.08.
  float h = 1 + (3 - 1) * 2 * 0.02f;  // towards 2 + 1
  float rad = yaw * 3.14159265f / 180;
  Vector3 at = object("BackCam").transform().position();
  // The camera stays 3 m from the bike on the ground plane, at about x -0.28 and z -2.99.
  EXPECT_NEAR(at.x, -3 * std::sin(rad), 1e-3f);
  EXPECT_NEAR(at.z, -3 * std::cos(rad), 1e-3f);
  EXPECT_NEAR(at.y, h, 1e-4f);
  EXPECT_NEAR(object("BackCam").transform().eulerAngles().y, yaw, 1e-2f);
  EXPECT_NEAR(object("BackCam").transform().eulerAngles().x, 10, 1e-2f);
  // From yaw 5.4 towards 350 it turns the short way, through 0.
  object("Bike").transform().setRotation(Quaternion::euler(0, 350, 0));
  frames(1);
  float next = object("BackCam").transform().eulerAngles().y;
  // 350 is taken as -10, so the turn left is -15.4 and the yaw becomes 5.4 - 0.924 = 4.476; the
  // long way round would give about 26.
  EXPECT_NEAR(next, yaw + (-10 - yaw) * 0.06f, 1e-2f);
}
