/*
 * Checks how SmoothFollow1 chooses its target: it looks each frame for an active object tagged
 * Player until it finds one, then keeps it. The camera's position must stay as loaded throughout.
 */
#include "CarPartsFixture.h"
#include "game/vehicles/car/SmoothFollow1.h"

using namespace engine;
using car_tests::CarPartsFixture;

class StuntFollow : public CarPartsFixture {
 protected:
  void SetUp() override {
    CarPartsFixture::SetUp();
    // Both cars carry the tag but start inactive, so each test decides when there is something to
    // find.
    load(nlohmann::json::parse(R"({"objects": [
      {"name": "Camera", "position": [1, 2, 3], "components": [{"type": "SmoothFollow1"}]},
      {"name": "Car", "tag": "Player", "active": false},
      {"name": "Other", "tag": "Player", "active": false}]})"));
  }
  SmoothFollow1& follow() { return component<SmoothFollow1>("Camera"); }
};

TEST_F(StuntFollow, PicksUpTheFirstActivePlayerOnceAndMovesNothing) {
  frames(3);
  EXPECT_EQ(follow().target(), nullptr);
  object("Car").setActive(true);
  frames(1);
  EXPECT_EQ(follow().target(), &object("Car"));
  // The target is kept, even when another player car shows up and the first goes away.
  object("Other").setActive(true);
  object("Car").setActive(false);
  frames(5);
  EXPECT_EQ(follow().target(), &object("Car"));
  EXPECT_EQ(object("Camera").transform().position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(follow().distance, 10.0f);
  EXPECT_EQ(follow().height, 5.0f);
}

TEST_F(StuntFollow, SwitchedOffItLooksForNothing) {
  // Disabled before the first frame, so the search cannot have run; enabling it again lets the
  // next frame find the car.
  follow().setEnabled(false);
  object("Car").setActive(true);
  frames(3);
  EXPECT_EQ(follow().target(), nullptr);
  follow().setEnabled(true);
  frames(1);
  EXPECT_EQ(follow().target(), &object("Car"));
}
