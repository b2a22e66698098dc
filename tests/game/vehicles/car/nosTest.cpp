#include <algorithm>

#include "CarPartsFixture.h"
#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/physics_scene/Collider.h"
#include "engine/scene/render/Camera.h"
#include "engine/scene/render/SpriteRenderer.h"
#include "game/vehicles/car/nos.h"
#include "support/ProcessState.h"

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
    test::resetProcessState();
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

TEST_F(Nitro, OnlyTheTakenPickupWidensTheViewAndTheOthersKeepTheirFactor) {
  loadCourse(true);
  take();
  EXPECT_FLOAT_EQ(view(), 60.2f) << "as with a single pickup";
  std::vector<float> seen = widenUntilTheEnd();
  EXPECT_FALSE(nos::NOS);
  EXPECT_EQ(view(), 60.0f);
  EXPECT_GT(seen.back(), 79.0f) << "the taken pickup's own limit, not the far one's 70";
  EXPECT_FLOAT_EQ(pickup("FarNitro").widening(), 0.01f) << "the far pickup never worked";

  // Taking the far one during a boost hands the boost over: its limit ends it.
  SetUp();
  loadCourse(true);
  take();
  placeAndStep("Car", object("FarNitro").transform().position());
  ASSERT_TRUE(nos::NOS);
  seen = widenUntilTheEnd();
  EXPECT_LT(seen.back(), 70.0f);
  EXPECT_GT(seen.back(), 69.0f);
  EXPECT_EQ(view(), 60.0f);
}

TEST_F(Nitro, ABoostEndsOnceTheViewIsAsCloseToItsLimitAsAFloatGetsAndLogsItsStartOnce) {
  struct Case {
    int max;
    float factor;
  } cases[] = {{80, 0.01f}, {80, 0.001f}, {90, 0.005f}, {61, 0.01f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Max " << c.max << ", factor " << c.factor);
    SetUp();
    loadCourse();
    pickup().Max = c.max;
    // The factor is the pickup's own; set as a scene would set it.
    std::string why;
    ASSERT_TRUE(nos::staticType().field("t")->setText(
        &pickup(), engine::mathf::formatFloat(c.factor), std::nullopt, &why))
        << why;
    take();
    std::vector<float> seen = widenUntilTheEnd();
    EXPECT_FALSE(nos::NOS);
    EXPECT_EQ(view(), 60.0f);
    // Well short of the ten seconds and more that a factor creeping up to 1 would take.
    EXPECT_LT(seen.size(), 5u * 60u) << "frames of the boost";
    EXPECT_GT(seen.back(), static_cast<float>(c.max) - 0.01f);
    std::vector<std::string> lines = logged();
    long widenings = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("info: NOS :", 0) == 0;
    });
    EXPECT_EQ(widenings, 1) << "one line per boost";
  }
}

TEST_F(Nitro, ACrossingIsNamedInTheLogWhenTheCarChangesNotOnEveryPass) {
  loadCourse();
  logged();
  auto away = [&](const std::string& car) { placeAndStep(car, {60, 5, -100}); };
  // A rival running through again and again: named once.
  for (int pass = 0; pass < 3; ++pass) {
    take("Other");
    away("Other");
  }
  EXPECT_EQ(logged(), Lines{"info: Nos :Other"});
  // Another car is news, and so is the first one coming back after it.
  take();
  away("Car");
  take("Other");
  Lines lines = logged();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "info: Nos :Car");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "info: Nos :Other"), 1);
  // A new scene (a restart) names its first crossing again.
  loadCourse();
  logged();
  take("Other");
  EXPECT_EQ(logged(), Lines{"info: Nos :Other"});
}

TEST_F(Nitro, ASceneLoadInTheMiddleOfABoostEndsIt) {
  loadCourse();
  take();
  frames(5);
  ASSERT_TRUE(nos::NOS);
  loadCourse();
  EXPECT_FALSE(nos::NOS);
  frames(30);
  EXPECT_EQ(view(), 60.0f) << "the new scene's camera is not widened";
}

TEST_F(Nitro, NosDestroyHidesOnlyTheSprite) {
  loadCourse();
  pickup().NOSDESTROY();
  EXPECT_FALSE(component<SpriteRenderer>("Nitro").enabled());
  EXPECT_TRUE(object("Nitro").activeSelf());
  EXPECT_TRUE(pickup().enabled());
  EXPECT_FALSE(nos::NOS);
}
