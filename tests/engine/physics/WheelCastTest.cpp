// Wheels keep the static pieces around them between steps; these check that whatever happens to
// the track or to the bodies under a wheel is felt on the very next step.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsRigs.h"

namespace engine::physics {
namespace {

using rigs::kStep;

constexpr std::uint64_t kGround = 1;
constexpr std::uint64_t kPlate = 9;
constexpr int kPlateLayer = 3;

// A car parked on the ground long enough for its wheels to have gathered what is around them,
// and a thin plate that, under the front left wheel, is what that wheel stands on.
struct ParkedCar {
  PhysicsWorld world;
  rigs::Car car;
  ColliderId plate = ColliderId::None;

  WheelId wheel() const { return car.wheels[0]; }
  // Under the front left wheel (x -0.8, z 1.35), top 5 cm above the ground.
  static Pose underWheel() { return {{-0.8f, 0.0f, 1.35f}, {}}; }
  static Pose farAway() { return {{50.0f, 0.0f, 0.0f}, {}}; }

  void build(bool withPlate, bool plateUnderWheel, bool plateEnabled) {
    rigs::addGround(world, kGround);
    if (withPlate) {
      ColliderDesc d;
      d.shape = BoxShape{{}, {1.0f, 0.1f, 1.0f}};
      d.pose = plateUnderWheel ? underWheel() : farAway();
      d.userId = kPlate;
      d.layer = kPlateLayer;
      d.enabled = plateEnabled;
      plate = world.createCollider(d);
    }
    car = rigs::addCar(world, {{0, 0.3f, 0}, {}});
    for (int i = 0; i < 50; ++i) world.step(kStep);
  }

  std::uint64_t standsOn() {
    world.step(kStep);
    auto hit = world.groundHit(wheel());
    return hit ? hit->userId : 0;
  }
};

struct TrackChange {
  std::string name;
  bool withPlate, plateUnderWheel, plateEnabled;
  void (*change)(ParkedCar&);
  std::uint64_t expected;
  friend void PrintTo(const TrackChange& c, std::ostream* os) { *os << c.name; }
};

class WheelSeesTrackChanges : public ::testing::TestWithParam<TrackChange> {};

TEST_P(WheelSeesTrackChanges, OnTheNextStep) {
  const TrackChange& c = GetParam();
  ParkedCar p;
  p.build(c.withPlate, c.plateUnderWheel, c.plateEnabled);
  ASSERT_EQ(p.standsOn(), c.plateUnderWheel && c.plateEnabled ? kPlate : kGround);
  c.change(p);
  EXPECT_EQ(p.standsOn(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Plate, WheelSeesTrackChanges,
    ::testing::Values(
        TrackChange{"Added", false, false, true,
                    [](ParkedCar& p) {
                      rigs::addStaticBox(p.world, ParkedCar::underWheel().position,
                                         {1.0f, 0.1f, 1.0f}, kPlate);
                    },
                    kPlate},
        TrackChange{"MovedUnder", true, false, true,
                    [](ParkedCar& p) { p.world.setColliderPose(p.plate, ParkedCar::underWheel()); },
                    kPlate},
        TrackChange{"SlidUnderFromBeside", true, false, true,
                    [](ParkedCar& p) {
                      // Starting 2 m to the side, inside what the wheels gathered.
                      p.world.setColliderPose(p.plate, {{-2.8f, 0.0f, 1.35f}, {}});
                      p.world.step(kStep);
                      p.world.setColliderPose(p.plate, ParkedCar::underWheel());
                    },
                    kPlate},
        TrackChange{"MovedFarThenUnder", true, false, true,
                    [](ParkedCar& p) {
                      // A move far from every car leaves the cars' lists be; the next one,
                      // under a wheel, must still be felt.
                      p.world.setColliderPose(p.plate, {{80.0f, 0.0f, 30.0f}, {}});
                      p.world.step(kStep);
                      p.world.setColliderPose(p.plate, ParkedCar::underWheel());
                    },
                    kPlate},
        TrackChange{"MovedAway", true, true, true,
                    [](ParkedCar& p) { p.world.setColliderPose(p.plate, ParkedCar::farAway()); },
                    kGround},
        TrackChange{"Destroyed", true, true, true,
                    [](ParkedCar& p) { p.world.destroyCollider(p.plate); }, kGround},
        TrackChange{"Disabled", true, true, true,
                    [](ParkedCar& p) { p.world.setColliderEnabled(p.plate, false); }, kGround},
        TrackChange{"Enabled", true, true, false,
                    [](ParkedCar& p) { p.world.setColliderEnabled(p.plate, true); }, kPlate},
        TrackChange{"LayerMaskedOut", true, true, true,
                    [](ParkedCar& p) {
                      WheelDesc d = p.world.wheelDesc(p.wheel());
                      d.layerMask = ~(1u << kPlateLayer);
                      p.world.setWheelDesc(p.wheel(), d);
                    },
                    kGround}),
    [](const ::testing::TestParamInfo<TrackChange>& info) { return info.param.name; });

// Bodies are not kept between steps: one put under a wheel is stood on at once, whether it was
// teleported there or driven there as a kinematic platform.
class WheelSeesBodiesArrive : public ::testing::TestWithParam<BodyType> {};

TEST_P(WheelSeesBodiesArrive, OnTheNextStep) {
  ParkedCar p;
  p.build(false, false, true);
  BodyDesc b;
  b.type = GetParam();
  b.mass = 50;
  b.useGravity = false;
  b.pose = ParkedCar::farAway();
  BodyId platform = p.world.createBody(b);
  ColliderDesc c;
  c.body = platform;
  c.shape = BoxShape{{}, {1.0f, 0.1f, 1.0f}};
  c.userId = kPlate;
  p.world.createCollider(c);
  ASSERT_EQ(p.standsOn(), kGround);
  if (GetParam() == BodyType::Kinematic)
    p.world.moveKinematic(platform, ParkedCar::underWheel());
  else
    p.world.setPose(platform, ParkedCar::underWheel(), true);
  EXPECT_EQ(p.standsOn(), kPlate);
  EXPECT_EQ(p.world.colliderBody(p.world.groundHit(p.wheel())->collider), platform);
}

INSTANTIATE_TEST_SUITE_P(Platform, WheelSeesBodiesArrive,
                         ::testing::Values(BodyType::Dynamic, BodyType::Kinematic,
                                           BodyType::Static),
                         [](const ::testing::TestParamInfo<BodyType>& info) {
                           return std::string(info.param == BodyType::Dynamic     ? "Dynamic"
                                              : info.param == BodyType::Kinematic ? "Kinematic"
                                                                                  : "Static");
                         });

}  // namespace
}  // namespace engine::physics
