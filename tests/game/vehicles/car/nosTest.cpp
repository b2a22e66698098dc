#include "CarPartsFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/vehicles/car/nos.h"

using namespace engine;
using car_tests::CarPartsFixture;
using Lines = std::vector<std::string>;

/// The pickup course: a pickup facing +X with `Max` 80, a far pickup with `Max` 70 (dropped
/// unless a test wants two), the player's car and a car of someone else.
class Nitro : public CarPartsFixture {
 protected:
  void SetUp() override {
    CarPartsFixture::SetUp();
    nos::NOS = false;
  }
  void TearDown() override {
    nos::NOS = false;
    CarPartsFixture::TearDown();
  }
  void loadCourse(bool twoPickups = false) {
    nlohmann::json scene = car_tests::readData("nitro.json");
    if (!twoPickups) scene["objects"].erase(2);
    scene["objects"].push_back(car_tests::floatingCar("Car", "Player"));
    scene["objects"].push_back(car_tests::floatingCar("Other", "Untagged"));
    load(scene);
    component<Rigidbody>("Other").teleport({60, 5, -100}, Quaternion::identity(), true);
  }
  void take(const std::string& car = "Car", bool keepVelocity = false) {
    placeAndStep(car, object("Nitro").transform().position(), keepVelocity);
  }
  float view() { return component<Camera>("MainCamera").fieldOfView; }
  void setView(float degrees) { component<Camera>("MainCamera").fieldOfView = degrees; }
  nos& pickup(const std::string& name = "Nitro") { return component<nos>(name); }
  Vector3 velocity(const std::string& car = "Car") { return component<Rigidbody>(car).velocity(); }
  /// Frames of 1/60 s until the boost ends; the views seen before it ends.
  std::vector<float> widenUntilTheEnd() {
    std::vector<float> seen{view()};
    for (int i = 0; nos::NOS && i < 5000; ++i) {
      world.runFrame(1.0 / 60);
      if (nos::NOS) seen.push_back(view());
    }
    return seen;
  }
};

TEST_F(Nitro, ThePlayersCarIsKickedTwelveMetresPerSecondAlongThePickupsFacing) {
  loadCourse();
  take();
  EXPECT_EQ(logged(), (Lines{"info: Nos :Car", "info: Nos", "info: NOS :60"}));
  EXPECT_TRUE(nos::NOS);
  EXPECT_FALSE(component<SpriteRenderer>("Nitro").enabled());
  EXPECT_TRUE(component<BoxCollider>("Nitro").enabled()) << "the trigger stays";
  // The kick was asked inside the step; it shows after the next one.
  frames(1);
  Vector3 v = velocity();
  EXPECT_NEAR(v.x, 12, 1e-3);
  EXPECT_NEAR(v.y, 0, 1e-3);
  EXPECT_NEAR(v.z, 0, 1e-3);
}

TEST_F(Nitro, TheViewWidensTowardMaxAndSnapsBackTo60WhenItGetsThere) {
  loadCourse();
  take();
  EXPECT_FLOAT_EQ(view(), 60.2f) << "60 + (80 - 60) x 0.01 in the first frame";
  std::vector<float> seen = widenUntilTheEnd();
  EXPECT_FALSE(nos::NOS);
  EXPECT_EQ(view(), 60.0f);
  ASSERT_GT(seen.size(), 10u);
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_GE(seen[i], seen[i - 1]) << "frame " << i;
    EXPECT_LT(seen[i], 80.0f) << "frame " << i;
  }
  EXPECT_GT(seen.back(), 79.0f);
  // Nothing widens once the boost is over.
  frames(30);
  EXPECT_EQ(view(), 60.0f);
}

TEST_F(Nitro, AViewAlreadyAtOrPastMaxEndsTheBoostInTheFirstFrame) {
  struct Case {
    int max;
    float view;
  } cases[] = {{50, 70}, {60, 60}, {0, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    SetUp();
    loadCourse();
    pickup().Max = c.max;
    setView(c.view);
    take();
    EXPECT_FALSE(nos::NOS);
    EXPECT_EQ(view(), 60.0f);
  }
}

TEST_F(Nitro, OnlyThePlayersCarTakesThePickup) {
  loadCourse();
  take("Other");
  EXPECT_EQ(logged(), Lines{"info: Nos :Other"});
  frames(1);
  EXPECT_EQ(velocity("Other"), Vector3::zero());
  EXPECT_FALSE(nos::NOS);
  EXPECT_TRUE(component<SpriteRenderer>("Nitro").enabled());

  // A body whose collider sits on its root object is not a car at all: not even logged.
  placeAndStep("Crate", object("Nitro").transform().position());
  EXPECT_EQ(logged(), Lines{});
  EXPECT_FALSE(nos::NOS);
}

TEST_F(Nitro, DrivingThroughTheSamePickupTwiceKicksTwice) {
  loadCourse();
  take();
  frames(1);
  placeAndStep("Car", {0, 5, -100}, true);
  take("Car", true);
  EXPECT_TRUE(nos::NOS);
  frames(1);
  EXPECT_NEAR(velocity().x, 24, 1e-2);
}

TEST_F(Nitro, ALaterBoostWidensFasterBecauseThePickupKeepsItsFactor) {
  loadCourse();
  take();
  float firstStep = view() - 60;
  widenUntilTheEnd();
  float kept = pickup().widening();
  EXPECT_GT(kept, 0.1f);
  placeAndStep("Car", {0, 5, -100});
  take();
  EXPECT_NEAR(view() - 60, 20 * kept, 1e-3);
  EXPECT_GT(view() - 60, 10 * firstStep);
}

TEST_F(Nitro, EveryPickupWidensWhileABoostLastsAndTheLowestMaxEndsIt) {
  loadCourse(true);
  take();
  // The taken pickup goes first in scene order, then the far one from the view it left.
  float afterFirst = 60 + 20 * 0.01f;
  EXPECT_FLOAT_EQ(view(), afterFirst + (70 - afterFirst) * 0.01f);
  std::vector<float> seen = widenUntilTheEnd();
  EXPECT_FALSE(nos::NOS);
  EXPECT_EQ(view(), 60.0f);
  EXPECT_LT(seen.back(), 70.0f);
  EXPECT_FLOAT_EQ(pickup().widening(), pickup("FarNitro").widening());
}

TEST_F(Nitro, NosDestroyHidesOnlyTheSprite) {
  loadCourse();
  pickup().NOSDESTROY();
  EXPECT_FALSE(component<SpriteRenderer>("Nitro").enabled());
  EXPECT_TRUE(object("Nitro").activeSelf());
  EXPECT_TRUE(pickup().enabled());
  EXPECT_FALSE(nos::NOS);
}
