// The motorbike's chase camera holds the bike to the same rule as the car's: at least a
// tenth of the picture's height wherever the bike is on its wheels, and never out of view
// or hidden behind the scenery for more than 5 frames, on a landscape and a portrait screen.
#include <cmath>
#include <string>
#include <utility>

#include "BikePlaygroundFixture.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/physics_scene/WheelCollider.h"
#include "engine/scene/ui/RectTransform.h"
#include "support/ScreenFraming.h"

using namespace engine;

namespace {

class BikeChaseFraming : public BikePlayground {
 protected:
  void TearDown() override {
    Screen::fitWindow(1280, 720);
    Input::releaseAxis("Vertical");
    Input::releaseAxis("Horizontal");
    BikePlayground::TearDown();
  }
};

}  // namespace

TEST_F(BikeChaseFraming, KeepsTheBikeReadableOnEveryRide) {
  struct Ride {
    const char* what;
    Vector3 from;
    float yaw, steer;
  };
  const Ride rides[] = {{"down the riding area and over the jump", {0, 1, -11}, 0, 0},
                        {"up the deck's ramp", {-20, 1, 28}, 0, 0},
                        {"under the deck", {-8, 1, 51}, 270, 0},
                        {"turning beside the deck", {-15.5f, 1, 40}, 0, 1}};
  auto* body = object("rigid_bike").getComponent<Rigidbody>();
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    Screen::fitWindow(width, height);
    const float viewHeight = static_cast<float>(Screen::height());
    for (const Ride& r : rides) {
      SCOPED_TRACE(std::string(r.what) + " at " + std::to_string(width) + "x" +
                   std::to_string(height));
      body->teleport(r.from, Quaternion::euler(0, r.yaw, 0), true);
      frames(30);
      Input::holdAxis("Vertical", 1);
      if (r.steer != 0) Input::holdAxis("Horizontal", r.steer);
      test::FramingRecord record;
      for (int i = 0; i < 300; ++i) {
        frames(1);
        const Transform& t = object("rigid_bike").transform();
        const float lean = std::min(t.eulerAngles().z, 360 - t.eulerAngles().z);
        record.frame(object("rigid_bike"), !bike().crashed && lean < 20,
                     "frame " + std::to_string(i));
      }
      Input::releaseAxis("Vertical");
      Input::releaseAxis("Horizontal");
      EXPECT_GT(record.framesCounted, 50);
      EXPECT_GE(record.leastHeight, 0.1f * viewHeight) << "at " << record.leastWhere;
      EXPECT_LE(record.longestUnseen, 5);
    }
  }
}
