/*
 * Checks that scenery props turn by a fixed angle per frame about their own axes, whatever the
 * frame rate or time scale. Each test loads the props scene, notes a rotation, runs frames and
 * compares the angle turned with angle per frame times frames. The time scale is process-wide, so
 * the set-up puts it back to 1.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/scenery/RoatateOuter.h"
#include "support/ProcessState.h"

using namespace engine;

namespace {

struct Prop {
  const char* object;
  /// Turn per frame in the object's own axes, degrees.
  Vector3 perFrame;
};

const Prop kProps[] = {
    {"Fan", {0, 0, 2}},     {"Rotor", {0, 2, 0}},     {"Flag", {0, -2, 0}},     {"Prop", {2, 0, 0}},
    {"Ring", {0, 0, 1.5f}}, {"StillRing", {0, 0, 0}}, {"BackRing", {0, 0, -3}},
};

}  // namespace

class Props : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    Time::setTimeScale(1);
    std::ifstream in(std::string(SKYWAY_TEST_DATA) + "/game/scenery/props.json");
    std::string why;
    ASSERT_TRUE(world.loadSceneFromJson(nlohmann::json::parse(in), "props", &why)) << why;
  }
  // The name must exist in the scene, as the result of the search is used without a check.
  Transform& at(const std::string& name) { return world.findObject(name)->transform(); }
  World world;
};

TEST_F(Props, EachPropTurnsAboutItsOwnAxesByItsAnglePerFrame) {
  for (int fps : {60, 30}) {
    SCOPED_TRACE(fps);
    // Loads the scene anew for the second rate; the start rotations are read only after this.
    SetUp();
    Quaternion start[std::size(kProps)];
    for (size_t i = 0; i < std::size(kProps); ++i) start[i] = at(kProps[i].object).rotation();
    for (int f = 0; f < fps; ++f) world.runFrame(1.0 / fps);
    for (size_t i = 0; i < std::size(kProps); ++i) {
      const Prop& p = kProps[i];
      // BackRing at 60 frames gives -3 * 60 = -180. The angle between two rotations never exceeds
      // 180, so a faster prop or more frames would no longer match the total below.
      Vector3 total = p.perFrame * static_cast<float>(fps);
      // Multiplying the turn on the right applies it in the prop's own axes; on the left it would
      // turn about the world's.
      Quaternion want = start[i] * Quaternion::euler(total.x, total.y, total.z);
      EXPECT_LT(Quaternion::angle(at(p.object).rotation(), want), 0.05f) << p.object;
      // One second's turn: 120 degrees for a 2-degree prop at 60 frames, 60 at 30.
      EXPECT_NEAR(Quaternion::angle(start[i], at(p.object).rotation()),
                  std::fabs(total.x + total.y + total.z), 0.05f)
          << p.object;
    }
  }
}

TEST_F(Props, TheRateIsPerFrameWhateverTheTimeScale) {
  Time::setTimeScale(0);
  // With time stopped, 10 frames at 2 degrees must still give 20.
  Quaternion start = at("Fan").rotation();
  for (int f = 0; f < 10; ++f) world.runFrame(1.0 / 60);
  EXPECT_NEAR(Quaternion::angle(start, at("Fan").rotation()), 20, 0.01f);
  Time::setTimeScale(1);
}

TEST_F(Props, TheOuterRingsSpeedCanBeChangedWhileItTurns) {
  RoatateOuter& ring = *world.findObject("StillRing")->getComponent<RoatateOuter>();
  Quaternion start = at("StillRing").rotation();
  world.runFrame(1.0 / 60);
  EXPECT_EQ(Quaternion::angle(start, at("StillRing").rotation()), 0.0f);
  // The new speed counts from the next frame: 5 frames at 4 degrees make 20.
  ring.speed = 4;
  for (int f = 0; f < 5; ++f) world.runFrame(1.0 / 60);
  EXPECT_NEAR(Quaternion::angle(start, at("StillRing").rotation()), 20, 0.01f);
}
