/*
 * Drives the skid component by hand: the tests set the bike's speed and a wheel's friction or
 * brake torque, move the body forward a metre per physics step, then count the mark objects left
 * in the scene. The first skidding step only stores a position, so a mark needs at least two steps
 * in a row. Once placed, a mark fades and removes itself over rendered frames, which is why the
 * later tests switch from physics steps to runFrame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BikeControllerFixture.h"
#include "engine/scene/render/MeshRenderer.h"
#include "game/vehicles/bike/BikeSkid.h"
#include "game/vehicles/bike/SkidMarksDestr.h"

namespace bike_tests {
namespace {

using engine::Vector3;

/// The rig with its controller switched off, so only the skid component reads the wheels.
class BikeSkidTest : public BikeControllerFixture {
 protected:
  void SetUp() override {
    BikeControllerFixture::SetUp();
    nlohmann::json scene = bikeRig();
    bikeComponent(scene, 1)["enabled"] = false;
    load(scene);
    steps(5);  // settle on the floor
  }
  /// Marks in the scene (the switched-off template not counted).
  std::vector<engine::GameObject*> marks() {
    // The pointers are raw and go stale once a mark is destroyed, so each check asks for a fresh
    // list.
    std::vector<engine::GameObject*> found;
    world.forEachObject([&](engine::GameObject& o) {
      if (o.activeSelf() && o.getComponent<SkidMarksDestr>()) found.push_back(&o);
      return true;
    });
    return found;
  }
  void slideRear(bool on) {
    // Reading the curve, changing one value and writing it back keeps the other friction settings
    // of the rig as they were.
    auto c = rear().sidewaysFriction();
    c.stiffness = on ? 0.3f : 1;
    rear().setSidewaysFriction(c);
  }
  /// One physics step with the bike moved forward by `metres` first.
  void stepForward(float metres) {
    engine::Rigidbody& b = body();
    b.teleport(b.position() + Vector3{0, 0, metres}, b.rotation(), true);
    steps(1);
  }
  BikeSkid& skid() { return *object("rigid_bike").getComponent<BikeSkid>(); }
};

TEST_F(BikeSkidTest, TheFirstSkidOnlyRemembersWhereItWas) {
  EXPECT_EQ(skid().linkToBike.get(), &bike());
  bike().bikeSpeed = 20;
  slideRear(true);
  stepForward(1);
  EXPECT_TRUE(marks().empty());
  EXPECT_NEAR(skid().lastMarkPosition().y, 0.02f, 0.01f);
  stepForward(1);
  stepForward(1);
  auto found = marks();
  // Three sliding steps give two marks, because the first one had no earlier point to look back
  // at.
  ASSERT_EQ(found.size(), 2u);
  // Each mark looks back at the one before it.
  Vector3 back = found.back()->transform().forward();
  EXPECT_NEAR(back.z, -1, 1e-3f);
  EXPECT_NEAR(found.back()->transform().localScale().x, 1, 1e-6f);
}

TEST_F(BikeSkidTest, NoMarksWhenSlowOrGripping) {
  struct {
    const char* what;
    float speed;
    bool sliding;
  } cases[] = {{"at walking pace", 1, true}, {"gripping", 30, false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    bike().bikeSpeed = c.speed;
    slideRear(c.sliding);
    // Three steps are enough to tell: with a real skid, the same run leaves two marks.
    for (int i = 0; i < 3; ++i) stepForward(1);
    EXPECT_TRUE(marks().empty());
  }
}

TEST_F(BikeSkidTest, AFullFrontBrakeLeavesSmallerMarks) {
  bike().bikeSpeed = 20;
  front().setBrakeTorque(bike().frontBrakePower);
  stepForward(1);
  front().setBrakeTorque(bike().frontBrakePower);
  stepForward(1);
  auto found = marks();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NEAR(found[0]->transform().localScale().x, 0.6f, 1e-6f);
}

TEST_F(BikeSkidTest, AMarkFadesEveryFrameAndGoesAfterThreeSeconds) {
  bike().bikeSpeed = 20;
  slideRear(true);
  stepForward(1);
  stepForward(1);
  // Grip is restored before the frames run, so no new mark can join the one being timed.
  slideRear(false);
  ASSERT_EQ(marks().size(), 1u);
  engine::GameObject* mark = marks()[0];
  auto* renderer = mark->getComponent<engine::MeshRenderer>();
  for (int i = 0; i < 60; ++i) world.runFrame(1.0 / 60);
  // Alpha drops by 0.001 a frame, so 60 frames take 0.06; the tolerance allows for one frame more
  // or less.
  EXPECT_NEAR(renderer->color[3], 1 - 0.06f, 0.0015f);
  // 60 + 115 = 175 frames is about 2.92 s, still inside the lifetime; ten more make 185, about
  // 3.08 s, and the mark is gone.
  for (int i = 0; i < 115; ++i) world.runFrame(1.0 / 60);
  EXPECT_EQ(marks().size(), 1u);
  for (int i = 0; i < 10; ++i) world.runFrame(1.0 / 60);
  EXPECT_TRUE(marks().empty());
}

TEST_F(BikeSkidTest, AMarkWithoutARendererStillGoes) {
  engine::GameObject& bare = *world.instantiate(object("SkidMark"));
  bare.getComponent<engine::MeshRenderer>()->setEnabled(false);
  world.destroy(bare.getComponent<engine::MeshRenderer>());
  // The copy comes from the switched-off template, so it has to be activated before its lifetime
  // can run; 200 frames are about 3.3 s.
  bare.setActive(true);
  for (int i = 0; i < 200; ++i) world.runFrame(1.0 / 60);
  EXPECT_TRUE(marks().empty());
}

}  // namespace
}  // namespace bike_tests
