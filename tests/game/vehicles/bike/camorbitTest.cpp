#include <cmath>

#include "BikeControlsTestData.h"
#include "game/vehicles/bike/camorbit.h"

using namespace engine;

class OrbitCamera : public bike_tests::BikePartsFixture {
 protected:
  void SetUp() override {
    BikePartsFixture::SetUp();
    load(nlohmann::json::parse(R"({"objects": [
      {"name": "Target", "position": [0, 0, 10]},
      {"name": "Cam", "components": [{"type": "camorbit", "target": "Target"}]}]})"));
  }
  /// Direction from the circle's centre to the camera, degrees about the vertical.
  float bearing() {
    Vector3 d = object("Cam").transform().position() - Vector3{0, 0, 10};
    return std::atan2(d.x, d.z) * 180 / 3.14159265f;
  }
};

TEST_F(OrbitCamera, CirclesTheTargetAtEighteenDegreesASecondFacingIt) {
  frames(1, 1.0 / 60);
  // The first frame's turn: 0.3 degrees at 60 frames per second.
  EXPECT_NEAR(std::fabs(bearing()), 180 - 0.3f, 1e-3f);
  frames(59, 1.0 / 60);
  EXPECT_NEAR(std::fabs(bearing()), 180 - 18, 1e-2f);
  Vector3 at = object("Cam").transform().position();
  EXPECT_NEAR((at - Vector3{0, 0, 10}).magnitude(), 10, 1e-3f);
  EXPECT_NEAR(at.y, 0, 1e-5f);
  // It keeps looking at the centre while it circles.
  Vector3 toCentre = (Vector3{0, 0, 10} - at).normalized();
  Vector3 forward = object("Cam").transform().forward();
  EXPECT_NEAR(forward.x, toCentre.x, 1e-3f);
  EXPECT_NEAR(forward.z, toCentre.z, 1e-3f);
}

TEST_F(OrbitCamera, ASlowerFactorTurnsSlower) {
  component<camorbit>("Cam").speedMod = 0.45f;
  frames(60, 1.0 / 60);
  EXPECT_NEAR(std::fabs(bearing()), 180 - 9, 1e-2f);
}
