#include <cstring>

#include "CarFixture.h"
#include "engine/physics_scene/WheelCollider.h"

using engine::Quaternion;
using engine::Vector3;
using engine::vehicles::CarController;

namespace {

struct Drive {
  Vector3 carAt;
  Quaternion carTurn;
  Vector3 modelAt[4];
  Vector3 modelLocal[4];
  Vector3 modelLocalAtStart[4];
  Vector3 wheelAt[4];
  Vector3 modelLocalBeforeAsked[4];  // undrawn: before bringVisualsUpToDate
};

struct Showing {
  bool watched = true;
  bool drawn = true;
};

// A minute of gas and steering on the flat, in a world that is shown or not; an undrawn one is
// then asked to bring its visuals up to date, as the console does before it reads an object.
Drive driveAMinute(Showing showing) {
  Drive d;
  engine::World w;
  w.setWatched(showing.watched);
  w.setDrawn(showing.drawn);
  engine::PhysicsSystem p{w};
  w.seed(3);
  carscene::CarSpec spec;
  spec.position[1] = 1;
  std::string why;
  EXPECT_TRUE(carscene::load(w, carscene::track("flat.json", {spec}), &why)) << why;
  auto& c = *w.findObject("Car")->getComponent<CarController>();
  const engine::Ref<engine::GameObject>* models[4] = {&c.frontLeftModel, &c.frontRightModel,
                                                      &c.rearLeftModel, &c.rearRightModel};
  const engine::Ref<engine::WheelCollider>* wheels[4] = {&c.frontLeftWheel, &c.frontRightWheel,
                                                         &c.rearLeftWheel, &c.rearRightWheel};
  for (int k = 0; k < 4; ++k) d.modelLocalAtStart[k] = (*models[k])->transform().localPosition();
  for (int i = 0; i < 3000; ++i) {
    c.drive({0.9f, 0, std::sin(static_cast<float>(i) * 0.014f), 0});
    w.runFrame(0.02);
  }
  if (showing.watched && !showing.drawn) {
    for (int k = 0; k < 4; ++k)
      d.modelLocalBeforeAsked[k] = (*models[k])->transform().localPosition();
    w.bringVisualsUpToDate();
  }
  d.carAt = c.transform().position();
  d.carTurn = c.transform().rotation();
  for (int k = 0; k < 4; ++k) {
    d.modelAt[k] = (*models[k])->transform().position();
    d.modelLocal[k] = (*models[k])->transform().localPosition();
    Quaternion turn;
    (*wheels[k])->getWorldPose(d.wheelAt[k], turn);
  }
  return d;
}

}  // namespace

TEST(CarModels, ShownWorldsPlaceTheWheelModelsAndUnshownOnesDriveTheSameWithout) {
  Drive shown = driveAMinute({});
  Drive unshown = driveAMinute({.watched = false});
  // The drive itself does not depend on whether anything shows it, to the bit.
  EXPECT_EQ(std::memcmp(&shown.carAt, &unshown.carAt, sizeof shown.carAt), 0);
  EXPECT_EQ(std::memcmp(&shown.carTurn, &unshown.carTurn, sizeof shown.carTurn), 0);
  EXPECT_GT((shown.carAt - Vector3{0, 1, 0}).magnitude(), 100) << "it did drive";
  for (int k = 0; k < 4; ++k) {
    // Shown: each model sits on its wheel. Not shown: the models were left where they were
    // in the car (they ride along with it, nothing more).
    EXPECT_LT((shown.modelAt[k] - shown.wheelAt[k]).magnitude(), 1e-4f) << k;
    EXPECT_NE(shown.modelLocal[k], shown.modelLocalAtStart[k]) << k;
    EXPECT_EQ(unshown.modelLocal[k], unshown.modelLocalAtStart[k]) << k;
  }
}

TEST(CarModels, UndrawnWorldsPlaceTheWheelModelsOnlyWhenAskedAndThenAsADrawnOne) {
  Drive shown = driveAMinute({});
  Drive undrawn = driveAMinute({.drawn = false});
  EXPECT_EQ(std::memcmp(&shown.carAt, &undrawn.carAt, sizeof shown.carAt), 0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(undrawn.modelLocalBeforeAsked[k], undrawn.modelLocalAtStart[k]) << k;
    EXPECT_EQ(std::memcmp(&shown.modelAt[k], &undrawn.modelAt[k], sizeof shown.modelAt[k]), 0) << k;
  }
}
