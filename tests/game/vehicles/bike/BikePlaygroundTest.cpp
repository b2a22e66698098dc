// The packaged "Bike_Playground" as the game ships it: it loads by name from the build
// list, holds what the motorbike's components look up by name, and the bike rides in it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/bike/BikeController.h"
#include "game/vehicles/bike/BikerAnim.h"
#include "game/vehicles/bike/SpeedoMeter.h"
#include "game/vehicles/bike/controlHub.h"
#include "game/vehicles/bike/createRagDoll.h"

using namespace engine;

namespace {

class BikePlayground : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEchoToStandardError(false);
    Input::reset();
    std::vector<std::string> names;
    std::string why;
    ASSERT_TRUE(readBuildList(SKYWAY_ASSETS "/scenes/build-list.json", names, &why)) << why;
    world.setBuildList(names);
    world.setSceneFolder(SKYWAY_ASSETS "/scenes");
    ASSERT_TRUE(world.loadSceneNow("Bike_Playground", &why)) << why;
  }
  void TearDown() override { Input::reset(); }

  void frames(int count) {
    for (int i = 0; i < count; ++i) world.runFrame(1.0 / 60);
  }
  GameObject& object(const std::string& name) {
    GameObject* found = world.findObject(name, false);
    if (!found) throw std::runtime_error("no object " + name);
    return *found;
  }
  BikeController& bike() { return *object("rigid_bike").getComponent<BikeController>(); }
  /// The log's error lines since the last call.
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const auto& line : Log::takeRecent())
      if (line.rfind("error", 0) == 0) out.push_back(line);
    return out;
  }

  World world;
  PhysicsSystem physics{world};
};

}  // namespace

TEST_F(BikePlayground, LoadsByNameAfterTheGamesOwnScenes) {
  const auto& list = world.buildList();
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list[0], "Stunt_Start");
  EXPECT_EQ(list[1], "Stunt_MainMenu");
  EXPECT_EQ(list[2], "Stunt_GamePlay");
  EXPECT_EQ(list.back(), "Bike_Playground");
  EXPECT_EQ(world.sceneName(), "Bike_Playground");
}

TEST_F(BikePlayground, HoldsWhatTheBikesComponentsFindByName) {
  ASSERT_NE(object("gameScenario").getComponent<controlHub>(), nullptr);
  BikeController& b = bike();
  EXPECT_EQ(b.coll_frontWheel->gameObject().name(), "coll_front_wheel");
  for (WheelCollider* wheel : {b.coll_frontWheel.get(), b.coll_rearWheel.get()}) {
    ASSERT_GE(wheel->transform().childCount(), 1u);
    GameObject& mesh = wheel->transform().child(0)->gameObject();
    EXPECT_TRUE(&mesh == b.meshFrontWheel.get() || &mesh == b.meshRearWheel.get());
  }
  EXPECT_TRUE(b.CoM && b.rearPendulumn && b.steeringWheel && b.suspensionFront_down);
  ASSERT_FALSE(b.GearRatio.empty());
  for (size_t i = 1; i < b.GearRatio.size(); ++i) EXPECT_LT(b.GearRatio[i], b.GearRatio[i - 1]);
  EXPECT_GE(b.EngineRedline, b.MaxEngineRPM);
  EXPECT_GT(b.MaxEngineRPM, b.MinEngineRPM);

  // The rider and the ragdoll template share the eleven bones.
  GameObject& rider = object("biker");
  GameObject& ragdoll = object("char_ragDoll");
  EXPECT_FALSE(ragdoll.activeSelf());
  for (const char* path : bikerig::kBonePaths) {
    EXPECT_NE(rider.transform().find(path), nullptr) << path;
    EXPECT_NE(ragdoll.transform().find(path), nullptr) << path;
  }
  BikerAnim* anim = rider.getComponent<BikerAnim>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->bikeRideOn.get(), &object("rigid_bike"));
  EXPECT_TRUE(anim->camPoint && anim->poi01 && anim->fakeCharPhysJoint && anim->ragDoll);
  // Every piece of the riding area stays put and is drawn.
  int pieces = 0;
  for (Transform* piece : object("RidingArea").transform().children()) {
    EXPECT_TRUE(piece->gameObject().isStatic()) << piece->gameObject().name();
    ++pieces;
  }
  EXPECT_GE(pieces, 8);
}

TEST_F(BikePlayground, RunsWithoutErrorsAndTheBikeSettlesUpright) {
  frames(300);
  EXPECT_EQ(errors(), std::vector<std::string>{});
  EXPECT_FALSE(bike().crashed);
  EXPECT_LT(bike().bikeSpeed, 1.0f);
  Vector3 p = object("rigid_bike").transform().position();
  EXPECT_NEAR(p.x, 0, 0.5);
  EXPECT_NEAR(p.z, -11, 0.5);
  EXPECT_GT(p.y, 0);
}

TEST_F(BikePlayground, ThrottleDrivesForwardAndShiftsAndRRestarts) {
  frames(60);
  Input::holdAxis("Vertical", 1);
  frames(300);
  EXPECT_EQ(errors(), std::vector<std::string>{});
  EXPECT_FALSE(bike().crashed);
  EXPECT_GT(bike().bikeSpeed, 30.0f);
  EXPECT_GT(bike().CurrentGear, 0);
  EXPECT_GT(object("rigid_bike").transform().position().z, 20.0f);
  auto* meter = object("Dashboard").getComponent<SpeedoMeter>();
  EXPECT_FLOAT_EQ(meter->speed, bike().bikeSpeed);

  Input::releaseAxis("Vertical");
  bike().crashed = true;  // as if it had fallen over
  // Held over a few frames, as a player's press is: the restart reaches the bike's next
  // physics step and the rider's next update.
  Input::setKey("r", true);
  frames(3);
  Input::setKey("r", false);
  frames(2);
  EXPECT_FALSE(bike().crashed);
  EXPECT_LT(bike().bikeSpeed, 5.0f);
  EXPECT_EQ(world.findObject(bikerig::kRagDollName, false), nullptr);
}
