#include <string>

#include "game/vehicles/car/LiftMarkers.h"
#include "game/vehicles/car/RivalLift.h"
#include "packages/vehicles/CarFixture.h"

using engine::vehicles::CarAIDriver;
using engine::vehicles::CarController;

namespace {

/// A lower deck that ends 2 m past a lift marker and an upper deck raised and shifted by the
/// marker's own numbers, starting before the marker as the level tool lays it; the route runs
/// through the marker and on along the upper deck. A computer driver starts on the lower deck.
nlohmann::json liftScene(const LiftMarker& lift, bool carried) {
  const float up = lift.rise, x = lift.shiftX;
  nlohmann::json scene = {{"objects", nlohmann::json::array()}};
  auto& objects = scene["objects"];
  auto box = [&](const std::string& name, nlohmann::json at, nlohmann::json size) {
    objects.push_back({{"name", name},
                       {"position", at},
                       {"components", {{{"type", "BoxCollider"}, {"size", size}}}}});
  };
  box("Floor", {0, -0.5, 0}, {600, 1, 800});
  box("Lower", {0, 9, -56.5}, {14, 2, 107});
  box("Upper", {x, 9 + up, 67}, {14, 2, 160});
  objects.push_back(
      {{"name", "LiftMarker"},
       {"tag", lift.tag},
       {"position", {0, 11.5, -5}},
       {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {14, 3, 1.5}}}}}});
  nlohmann::json route = {{"name", "Route"},
                          {"components", {{{"type", "CarRoute"}, {"closed", false}}}},
                          {"children", nlohmann::json::array()}};
  int k = 0;
  auto point = [&](float px, float y, float z) {
    route["children"].push_back({{"name", "W" + std::to_string(k++)}, {"position", {px, y, z}}});
  };
  for (float z : {-100.f, -70.f, -40.f, -5.f}) point(0, 10, z);
  for (float z : {10.f, 40.f, 80.f, 120.f, 145.f}) point(x, 10 + up, z);
  objects.push_back(route);
  carscene::CarSpec rival;
  rival.name = "Car";
  rival.position[1] = 11;
  rival.position[2] = -100;
  rival.extra.push_back({{"type", "CarAIDriver"}, {"maxSpeed", 60}});
  if (carried) rival.extra.push_back({{"type", "RivalLift"}});
  objects.push_back(carscene::car(rival));
  return scene;
}

class RivalLiftFixture : public CarFixture, public ::testing::WithParamInterface<LiftMarker> {
 protected:
  /// Drives until the car is well along the upper deck or the time runs out.
  void driveOn(CarController& c, const LiftMarker& lift, float most) {
    for (int i = 0; i < static_cast<int>(most * 50) && !along(c, lift); ++i) world.runFrame(0.02);
  }
  static bool along(CarController& c, const LiftMarker& lift) {
    engine::Vector3 at = position(c);
    return at.z > 110 && at.y > 9 + lift.rise;
  }
};

}  // namespace

TEST_P(RivalLiftFixture, ARivalIsCarriedOntoTheUpperRoadAndDrivesOn) {
  const LiftMarker& lift = GetParam();
  load(liftScene(lift, true));
  CarController& c = car();
  driveOn(c, lift, 40);
  EXPECT_TRUE(along(c, lift)) << "stopped at " << position(c).x << " " << position(c).y << " "
                              << position(c).z;
  EXPECT_NEAR(position(c).x, lift.shiftX, 3) << "on the upper deck's line";
  EXPECT_EQ(c.getComponent<RivalLift>()->lifts(), 1) << "carried once, by the one marker";
  EXPECT_EQ(c.getComponent<CarAIDriver>()->resets, 0) << "never fell and was put back";
}

INSTANTIATE_TEST_SUITE_P(EachLift, RivalLiftFixture, ::testing::ValuesIn(kLiftMarkers),
                         [](const ::testing::TestParamInfo<LiftMarker>& info) {
                           return std::string(info.param.tag);
                         });

TEST_F(RivalLiftFixture, WithoutTheLiftTheRivalFallsAtTheMarkerAndIsPutBack) {
  // The same road without the rider shows the scene needs the lift to be driven at all.
  load(liftScene(kLiftMarkers[0], false));
  CarController& c = car();
  driveOn(c, kLiftMarkers[0], 25);
  EXPECT_FALSE(along(c, kLiftMarkers[0]));
  EXPECT_GT(c.getComponent<CarAIDriver>()->resets, 0);
}
