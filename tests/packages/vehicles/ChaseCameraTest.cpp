// The chase camera on a test track: how close it comes, the road between it and the car,
// and how it settles after a landing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CarFixture.h"
#include "engine/scene/render/Camera.h"
#include "engine/scene/render/ScreenProjection.h"
#include "engine/scene/ui/RectTransform.h"
#include "packages/vehicles/ChaseCamera.h"
#include "support/ScreenFraming.h"

using engine::Vector3;
using engine::vehicles::ChaseCamera;

namespace {

carscene::CarSpec player(float height = 1) {
  carscene::CarSpec s;
  s.position[1] = height;
  s.tag = "Player";
  return s;
}

/// A track with the player's car and the chase camera as the gameplay scene sets it up:
/// 25 m behind and 6 up, as far as the car's share of the picture lets it.
nlohmann::json cameraScene(const std::string& track, float carHeight = 1,
                           std::vector<nlohmann::json> scenery = {}) {
  nlohmann::json scene = carscene::track(track, {player(carHeight)});
  scene["objects"].push_back(nlohmann::json::parse(R"(
    {"name": "CarCamera", "tag": "MainCamera", "position": [0, 6, -25], "components": [
      {"type": "Camera", "fieldOfView": 60},
      {"type": "ChaseCamera", "distance": 25, "height": 6}]})"));
  for (auto& o : scenery) scene["objects"].push_back(std::move(o));
  return scene;
}

class ChaseCameraTest : public CarFixture {
 protected:
  void TearDown() override {
    engine::Screen::fitWindow(1280, 720);
    CarFixture::TearDown();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.runFrame(1.0 / 60);
  }
  engine::GameObject& cameraObject() { return *world.findObject(ChaseCamera::kObjectName); }
  Vector3 cameraAt() { return cameraObject().transform().position(); }
};

}  // namespace

// However the view is shaped and however wide its field of view (the nitro widens it), the
// camera comes close enough that the car fills a tenth of the picture's height, and no
// closer than it must.
TEST_F(ChaseCameraTest, ComesCloseEnoughForTheCarToReadInAnyView) {
  struct Case {
    int width, height;
    float fieldOfView;
  };
  for (const Case c :
       {Case{1280, 720, 60}, Case{1280, 720, 85}, Case{720, 1280, 60}, Case{2560, 1080, 50}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                 std::to_string(c.fieldOfView));
    load(cameraScene("flat.json"));
    engine::Screen::fitWindow(c.width, c.height);
    cameraObject().getComponent<engine::Camera>()->fieldOfView = c.fieldOfView;
    frames(90);
    const auto box = test::onScreen(car().gameObject());
    ASSERT_TRUE(box);
    const float share = box->height() / static_cast<float>(engine::Screen::height());
    EXPECT_GE(share, 0.1f);
    EXPECT_LE(share, 0.2f);
    EXPECT_TRUE(test::inSight(car().gameObject()));
    // Behind the car (it faces +z) and above it.
    EXPECT_LT(cameraAt().z, position(car()).z - 3);
    EXPECT_GT(cameraAt().y, position(car()).y);
  }
}

// A wall between the car and where the camera would be: the camera stops in front of it,
// still behind the car, and the car stays in sight; once the wall is gone it backs out
// again, smoothly.
TEST_F(ChaseCameraTest, StaysInFrontOfTrackBetweenItAndTheCar) {
  load(cameraScene("flat.json", 1, {nlohmann::json::parse(R"(
    {"name": "Wall", "position": [0, 3, -4], "components": [
      {"type": "BoxCollider", "size": [20, 8, 1]}]})")}));
  frames(60);
  const float free = -25;  // what the camera wants before the car's share pulls it in
  const float wall = -4 + 0.5f;
  EXPECT_GT(cameraAt().z, wall);
  EXPECT_LT(cameraAt().z, position(car()).z);
  EXPECT_TRUE(test::inSight(car().gameObject()));

  world.findObject("Wall")->setActive(false);
  float last = cameraAt().z;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    EXPECT_LE(cameraAt().z, last + 1e-4f) << "frame " << i;  // out, never back in
    EXPECT_LT(last - cameraAt().z, 0.5f) << "frame " << i;   // no jump
    last = cameraAt().z;
  }
  EXPECT_LT(cameraAt().z, wall - 3);
  EXPECT_GT(cameraAt().z, free);
}

// Dropped onto the road, the car lands and bounces on its springs; the camera follows
// without swinging: its height over the road changes direction at most once after the
// landing, and it ends where it stood before the drop.
TEST_F(ChaseCameraTest, SettlesWithoutWobbleAfterALanding) {
  load(cameraScene("flat.json"));
  frames(120);
  const float rest = cameraAt().y - position(car()).y;
  car().gameObject().transform().setPosition(position(car()) + Vector3{0, 3, 0});
  frames(1);
  std::vector<float> heights;
  for (int i = 0; i < 240; ++i) {
    frames(1);
    heights.push_back(cameraAt().y);
  }
  int turns = 0;
  for (size_t i = 2; i < heights.size(); ++i) {
    const float before = heights[i - 1] - heights[i - 2], now = heights[i] - heights[i - 1];
    if (std::abs(now) > 1e-3f && std::abs(before) > 1e-3f && (before > 0) != (now > 0)) ++turns;
  }
  EXPECT_LE(turns, 1);
  EXPECT_NEAR(cameraAt().y - position(car()).y, rest, 0.05f);
}

// Driving at a lip with the landing 6 m below it: before the car leaves the road, the
// landing is in the picture and not hidden behind the lip.
TEST_F(ChaseCameraTest, ShowsTheLandingBeforeTheLip) {
  load(cameraScene("flat.json", 9.5f,
                   {nlohmann::json::parse(R"(
    {"name": "TakeOff", "position": [0, 4, -50], "components": [
      {"type": "BoxCollider", "size": [14, 8, 140]}]})"),
                    nlohmann::json::parse(R"(
    {"name": "Landing", "position": [0, 1, 80], "components": [
      {"type": "BoxCollider", "size": [14, 2, 80]}]})")}));
  car().gameObject().transform().setPosition({0, 9, -100});
  engine::vehicles::CarController& c = car();
  frames(30);
  while (position(c).z < 17) {
    c.drive({1, 0, 0, 0});
    frames(1);
    ASSERT_LT(world.scaledTime(), 30) << "never reached the lip";
  }
  ASSERT_GT(position(c).y, 8) << "still on the take-off block";
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const auto view = engine::ViewFrustum::of(*camera, 1280, 720);
  const Vector3 landing{0, 2, 47};
  EXPECT_TRUE(view.boundsOf({{landing, engine::Quaternion::identity(), {2, 0.05f, 2}}}))
      << "the landing is out of the picture";
  EXPECT_TRUE(
      test::clearSight(cameraObject().transform().position(), landing + Vector3{0, 0.1f, 0}))
      << "the lip hides the landing";
}

// The lift markers put the car 20, 60 or 180 m higher (and one also 5 m aside) from one
// frame to the next: the camera starts again behind it at once instead of chasing it up.
TEST_F(ChaseCameraTest, FindsTheCarAgainTheFrameAfterALift) {
  struct Lift {
    float up, aside;
  };
  for (const Lift lift : {Lift{20, 0}, Lift{60, 0}, Lift{180, 0}, Lift{180, 5}}) {
    SCOPED_TRACE("lifted " + std::to_string(lift.up));
    load(cameraScene("flat.json"));
    frames(60);
    car().gameObject().transform().setPosition(position(car()) + Vector3{lift.aside, lift.up, 0});
    frames(1);
    world.bringVisualsUpToDate();
    const auto box = test::onScreen(car().gameObject());
    ASSERT_TRUE(box);
    EXPECT_GE(box->height(), 72);
    EXPECT_GT(cameraAt().y, position(car()).y);
  }
}
