#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CarFixture.h"

using engine::Vector3;
using engine::vehicles::CarAIDriver;
using engine::vehicles::CarController;

namespace {

/// A box standing in the way: its object's name, centre and half sizes, and a sweep across
/// the road (amplitude 0: it stands still).
struct Box {
  std::string name;
  Vector3 centre;
  Vector3 half;
  float sweep = 0, period = 0;
};

/// A straight open route up +Z over flat ground, the hazards named on it with the road's
/// half width `room` at each, and a computer driver in a car at its start.
nlohmann::json hazardTrack(const std::vector<Box>& boxes, float room, bool avoid) {
  nlohmann::json scene = carscene::readJson("flat.json");
  nlohmann::json points = nlohmann::json::array();
  for (int z = 0; z <= 600; z += 30) points.push_back({0, 0.5, z});
  nlohmann::json names = nlohmann::json::array(), sizes = nlohmann::json::array();
  for (const Box& b : boxes) {
    nlohmann::json o{{"name", b.name}, {"position", {b.centre.x, b.centre.y, b.centre.z}}};
    o["components"] = nlohmann::json::array(
        {{{"type", "BoxCollider"}, {"size", {2 * b.half.x, 2 * b.half.y, 2 * b.half.z}}}});
    if (b.sweep > 0) {
      o["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}});
      o["components"].push_back({{"type", "Oscillator"},
                                 {"axis", {1, 0, 0}},
                                 {"amplitude", b.sweep},
                                 {"period", b.period}});
    }
    scene["objects"].push_back(o);
    names.push_back(b.name);
    sizes.push_back({b.half.x, room, b.half.z});
  }
  scene["objects"].push_back({{"name", "Route"},
                              {"components",
                               {{{"type", "CarRoute"},
                                 {"closed", false},
                                 {"points", points},
                                 {"hazards", names},
                                 {"hazardSizes", sizes}}}}});
  carscene::CarSpec spec;
  spec.position[2] = -5;
  spec.extra.push_back({{"type", "CarAIDriver"}, {"avoidHazards", avoid}});
  scene["objects"].push_back(carscene::car(spec));
  return scene;
}

/// Half the car's width and length, m (a little under the lookout's, which keeps room).
constexpr float kCarHalfWidth = 1.0f, kCarHalfLength = 2.1f;

/// Where the car overlaps a box at this step (seen from above), or none.
const Box* touching(CarController& car, const std::vector<Box>& boxes, engine::World& world) {
  Vector3 p = car.transform().position();
  for (const Box& b : boxes) {
    Vector3 at = world.findObject(b.name, false)->transform().position();
    if (std::fabs(p.x - at.x) < b.half.x + kCarHalfWidth &&
        std::fabs(p.z - at.z) < b.half.z + kCarHalfLength)
      return &b;
  }
  return nullptr;
}

}  // namespace

// Spikes over the right half and a block sweeping the left half and the middle: the driver
// that looks out passes both, one in the lane the spikes leave and the other in the lane
// the block leaves; one driving the line meets them. On a road too narrow for a lane beside
// a block that sweeps right off it, the driver waits for the moment it is out there.
TEST_F(CarFixture, ComputerDriverPassesHazardsOnTheLineInTheirFreeLaneOrMoment) {
  struct Case {
    const char* what;
    std::vector<Box> boxes;
    float room;
  };
  const Case cases[] = {
      {"lanes",
       {{"Spikes", {3, 0.6f, 120}, {3, 0.6f, 2}},
        {"Sweeper", {-2.5f, 1.5f, 260}, {1, 1.5f, 1.5f}, 2.5f, 2.4f}},
       6},
      {"moment", {{"Sweeper", {2.75f, 1.5f, 200}, {1, 1.5f, 1.5f}, 2.75f, 2.6f}}, 2.5f},
  };
  for (const Case& k : cases) {
    for (bool avoid : {true, false}) {
      SCOPED_TRACE(testing::Message() << k.what << (avoid ? ", looking out" : ", on the line"));
      test::resetProcessState();
      engine::World fresh;
      engine::PhysicsSystem freshPhysics(fresh);
      std::string why;
      ASSERT_TRUE(carscene::load(fresh, hazardTrack(k.boxes, k.room, avoid), &why)) << why;
      auto& c = *fresh.findObject("Car", false)->getComponent<CarController>();
      std::vector<std::string> met;
      float widest = 0;
      for (int i = 0; i < 40 * 50; ++i) {
        fresh.runFrame(0.02);
        if (const Box* b = touching(c, k.boxes, fresh))
          if (std::find(met.begin(), met.end(), b->name) == met.end()) met.push_back(b->name);
        widest = std::max(widest, std::fabs(c.transform().position().x));
      }
      float progress = c.getComponent<CarAIDriver>()->progress;
      if (avoid) {
        EXPECT_TRUE(met.empty()) << "touched " << met.front();
        EXPECT_GT(progress, k.boxes.back().centre.z + 20) << "got past them all";
        EXPECT_LT(widest, k.room) << "kept on the road's width";
      } else {
        EXPECT_FALSE(met.empty()) << "the line runs through them";
      }
    }
  }
}
