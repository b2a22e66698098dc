/*
 * Checks what a look at the cars near a point gives back, by placing cars in a world and comparing
 * the set found with the set expected. carAt() makes a car and seen() collects what near() hands
 * to its callback. One test holds many random cars against a distance worked out on the spot; the
 * other changes the cars between looks. No frame is run in either, so a look has to be right
 * without waiting for the next step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/TrafficSnapshot.h"
#include "support/ProcessState.h"

using engine::Vector3;
using engine::vehicles::CarController;
using engine::vehicles::TrafficSnapshot;

namespace {

class TrafficSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  CarController* carAt(Vector3 at) {
    engine::GameObject* o = world.createObject("car");
    o->transform().setPosition(at);
    return o->addComponent<CarController>();
  }
  std::set<CarController*> seen(Vector3 at, float radius) {
    std::set<CarController*> out;
    TrafficSnapshot::of(world).near(at, radius, [&](const TrafficSnapshot::Car& c) {
      EXPECT_EQ(c.position, c.car->transform().position()) << "a kept position is the read one";
      out.insert(c.car);
    });
    return out;
  }
  engine::World world;
};

}  // namespace

TEST_F(TrafficSnapshotTest, ALookFindsEveryRunningCarInReachWhereverTheCarsAre) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> spread(-600, 600);
  std::vector<CarController*> cars;
  for (int i = 0; i < 200; ++i)
    cars.push_back(carAt({spread(random), spread(random) * 0.05f, spread(random)}));
  cars.push_back(carAt({1e12f, 0, -1e12f}));  // far off the grid
  struct Look {
    Vector3 at;
    float radius;
  };
  // The random cars lie within 600 of the middle on each axis, at most about 849 away over the
  // ground, so radius 5000 takes in all 200. The last look stands exactly on the far car.
  const Look looks[] = {{{0, 0, 0}, 40},
                        {{-590, 3, 410}, 12},
                        {{250, 0, -31.9f}, 75},
                        {{0, 0, 0}, 5000},
                        {{1e12f, 0, -1e12f}, 10}};
  for (const Look& look : looks) {
    std::set<CarController*> found = seen(look.at, look.radius);
    for (CarController* c : cars) {
      Vector3 d = c->transform().position() - look.at;
      // Reach is measured over the ground, x and z, with height left out. Only a miss fails here:
      // a look may hand over cars beyond the radius too.
      if (std::sqrt(d.x * d.x + d.z * d.z) <= look.radius) {
        EXPECT_TRUE(found.count(c)) << look.at.x << " " << look.at.z << " r " << look.radius;
      }
    }
  }
}

TEST_F(TrafficSnapshotTest, MovesAndCarsThatStopOrStartRunningAreSeenAtOnce) {
  CarController* a = carAt({0, 0, 0});
  CarController* b = carAt({10, 0, 0});
  EXPECT_EQ(seen({0, 0, 0}, 20), (std::set<CarController*>{a, b}));
  // Within the same step: a car moved away, one switched off, one added.
  b->transform().setPosition({500, 0, 0});
  EXPECT_EQ(seen({0, 0, 0}, 20), (std::set<CarController*>{a}));
  EXPECT_EQ(seen({500, 0, 0}, 20), (std::set<CarController*>{b}));
  a->setEnabled(false);
  EXPECT_TRUE(seen({0, 0, 0}, 20).empty());
  CarController* c = carAt({3, 0, 3});
  EXPECT_EQ(seen({0, 0, 0}, 20), (std::set<CarController*>{c}));
  c->gameObject().setActive(false);
  a->setEnabled(true);
  EXPECT_EQ(seen({0, 0, 0}, 20), (std::set<CarController*>{a}));
  // Another world has its own cars.
  {
    engine::World other;
    engine::GameObject* o = other.createObject("car");
    auto* d = o->addComponent<CarController>();
    std::set<CarController*> there;
    TrafficSnapshot::of(other).near({0, 0, 0}, 20, [&](const auto& s) { there.insert(s.car); });
    EXPECT_EQ(there, (std::set<CarController*>{d}));
  }
  // The look at the other world must not have replaced what is found in this one.
  EXPECT_EQ(seen({0, 0, 0}, 20), (std::set<CarController*>{a}));
}
