// The packaged "Stunt_GamePlay" as the game ships it: every level row sets up a level
// whose road stays above the fail volume that is active for it, ends inside the finish
// volume, and the showroom and rivals are what the shop and the race rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "LevelCounts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/World.h"
#include "engine/physics_scene/Collider.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/scene/ui/Button.h"
#include "engine/services/Store.h"
#include "game/flow/GamePlayHandler.h"
#include "game/vehicles/car/nos.h"
#include "packages/vehicles/CarAIDriver.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/CarRoute.h"
#include "support/ProcessState.h"

using namespace engine;

namespace {

using flow_tests::kLevelCounts;

class PackagedGamePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    world.setBuildList({"Stunt_Start", "Stunt_MainMenu", "Stunt_GamePlay"});
    world.setSceneFolder(SKYWAY_ASSETS "/scenes");
  }

  GamePlayHandler& load(int mode, int level) {
    Store::resetMemory();
    Store::setInt("mode", mode);
    Store::setInt("level_number", level);
    std::string why;
    EXPECT_TRUE(world.loadSceneNow("Stunt_GamePlay", &why)) << why;
    world.runFrame(1.0 / 60);
    return *GamePlayHandler::inst.get();
  }

  static const std::vector<Ref<GameObject>>& list(GamePlayHandler& h, int mode) {
    const std::vector<Ref<GameObject>>* lists[] = {&h.levels, &h.levels2, &h.levels3, &h.levels4,
                                                   &h.levels5};
    return *lists[mode];
  }

  /// The one level object the set-up switched on.
  static GameObject* activeLevel(GamePlayHandler& h, int mode) {
    GameObject* found = nullptr;
    for (const auto& level : list(h, mode))
      if (level->activeSelf()) {
        EXPECT_EQ(found, nullptr) << "two level objects switched on";
        found = level.get();
      }
    return found;
  }

  World world;
  PhysicsSystem physics{world};
};

/// Whether a world point lies inside a box collider.
bool inside(BoxCollider& box, Vector3 point) {
  Vector3 local = box.transform().inverseTransformPoint(point) - box.center();
  Vector3 half = box.size() * 0.5f;
  return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y &&
         std::fabs(local.z) <= half.z;
}

}  // namespace

TEST_F(PackagedGamePlay, EveryRowRunsAboveItsFailVolumeToInsideItsFinish) {
  for (int mode = 0; mode < 5; ++mode) {
    for (int level = 0; level < kLevelCounts[mode]; ++level) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
      GamePlayHandler& h = load(mode, level);
      GameObject* track = activeLevel(h, mode);
      ASSERT_NE(track, nullptr);
      auto* fail = h.boundery->getComponent<BoxCollider>();
      auto* finish = h.Endpoint->getComponent<BoxCollider>();
      ASSERT_TRUE(fail && finish && fail->isTrigger() && finish->isTrigger());
      // The finish volume holds the Endpoint's own position, where the row puts the finish.
      EXPECT_TRUE(inside(*finish, h.Endpoint->transform().position()));

      float failTop = fail->transform().position().y + fail->center().y + fail->size().y / 2;
      Transform* road = track->transform().find("Road");
      ASSERT_NE(road, nullptr);
      ASSERT_GT(road->children().size(), 3u);
      for (Transform* piece : road->children()) {
        Vector3 p = piece->position();
        EXPECT_GT(p.y, failTop + 10) << piece->gameObject().name();
        // Under the fail volume's whole width, so every fall off the road meets it.
        EXPECT_TRUE(inside(*fail, {p.x, failTop - 1, p.z})) << piece->gameObject().name();
      }
      // The drivers' route starts in the showroom and ends past the finish.
      auto* route =
          track->transform().find("Route")->gameObject().getComponent<vehicles::CarRoute>();
      ASSERT_NE(route, nullptr);
      const vehicles::RoutePath& path = route->path();
      ASSERT_GT(path.pointCount(), 10);
      float bestToFinish = 1e9f;
      for (int i = 0; i < path.pointCount(); ++i)
        bestToFinish = std::min(bestToFinish,
                                (path.point(i) - h.Endpoint->transform().position()).magnitude());
      EXPECT_LT(bestToFinish, 20.0f);
    }
  }
}

TEST_F(PackagedGamePlay, ShowroomRivalsAndSkiesAreWhatTheShopAndRaceNeed) {
  GamePlayHandler& h = load(0, 0);
  ASSERT_EQ(h.CarModle.size(), 27u);
  std::set<std::string> looks;
  float lastTop = 0;
  for (size_t i = 0; i < h.CarModle.size(); ++i) {
    GameObject& model = *h.CarModle[i];
    auto* car = model.getComponent<vehicles::CarController>();
    ASSERT_NE(car, nullptr) << model.name();
    EXPECT_TRUE(model.compareTag("Player"));
    EXPECT_EQ(model.activeSelf(), i == 0) << "only the stored model is shown";
    EXPECT_GE(car->topSpeed, lastTop) << "dearer models are not slower";
    lastTop = car->topSpeed;
    looks.insert(model.name());
  }
  EXPECT_EQ(looks.size(), 27u);
  ASSERT_EQ(h.cars.size(), 12u);
  for (const auto& rival : h.cars) {
    auto* driver = rival->getComponent<vehicles::CarAIDriver>();
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(driver->enabled()) << "rivals wait for the selection";
    EXPECT_FALSE(rival->compareTag("Player"));
  }
  EXPECT_FALSE(h.cars[1]->activeSelf()) << "the \"caron\" marker brings entry 1 in";
  ASSERT_GE(h.SkyboxMAt.size(), 3u);
  EXPECT_EQ(std::set<std::string>(h.SkyboxMAt.begin(), h.SkyboxMAt.end()).size(),
            h.SkyboxMAt.size());
  const int counts[] = {static_cast<int>(h.levels.size()), static_cast<int>(h.levels2.size()),
                        static_cast<int>(h.levels3.size()), static_cast<int>(h.levels4.size()),
                        static_cast<int>(h.levels5.size())};
  for (int m = 0; m < 5; ++m) EXPECT_EQ(counts[m], kLevelCounts[m]);
}

// The pickups take the root of whatever touched them as the vehicle, so the selected car
// must stand at the scene's root with its tag and body there: then a pickup on the road
// kicks it.
TEST_F(PackagedGamePlay, ANitroPickupOnTheRoadKicksTheSelectedCar) {
  GamePlayHandler& h = load(0, 0);
  ASSERT_TRUE(h.Selectbtn->getComponent<Button>()->click());
  world.runFrame(1.0 / 60);
  GameObject* level = activeLevel(h, 0);
  ASSERT_NE(level, nullptr);
  nos* pickup = nullptr;
  for (Component* c : world.findComponents(nos::staticType(), true))
    if (c->transform().isChildOf(level->transform())) pickup = static_cast<nos*>(c);
  ASSERT_NE(pickup, nullptr) << "the level has a nitro pickup";
  GameObject& car = *h.CarModle[0];
  EXPECT_EQ(car.transform().parent(), nullptr);
  auto* body = car.getComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  nos::NOS = false;
  Log::takeRecent();
  Vector3 at = pickup->transform().position();
  body->teleport(at - pickup->transform().forward() * 3.0f + Vector3{0, 0.6f, 0},
                 pickup->transform().rotation(), true);
  body->setVelocity(pickup->transform().forward() * 10.0f);
  bool named = false;
  for (int frame = 0; frame < 60 && !nos::NOS; ++frame) world.runFrame(1.0 / 60);
  for (const std::string& line : Log::takeRecent())
    if (line.find("Nos :" + car.name()) != std::string::npos) named = true;
  EXPECT_TRUE(nos::NOS) << "the pickup kicked the car";
  EXPECT_TRUE(named) << "the pickup took the car itself as the vehicle";
}
