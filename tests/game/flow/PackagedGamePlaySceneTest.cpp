// The packaged "Stunt_GamePlay" as the game ships it: every level row sets up a level
// whose road stays above the fail volume that is active for it, ends inside the finish
// volume, and the showroom and rivals are what the shop and the race rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LevelCounts.h"
#include "engine/console/ConsoleExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RenderSettings.h"
#include "engine/core/World.h"
#include "engine/physics_scene/Collider.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/physics_scene/WheelCollider.h"
#include "engine/scene/ui/Button.h"
#include "engine/scene/ui/Slider.h"
#include "engine/scene/ui/Text.h"
#include "engine/services/Store.h"
#include "game/flow/GamePlayHandler.h"
#include "game/flow/ModelPrices.h"
#include "game/vehicles/car/nos.h"
#include "packages/vehicles/CarAIDriver.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/CarFigures.h"
#include "packages/vehicles/CarRoute.h"
#include "support/ProcessState.h"

using namespace engine;

namespace {

using flow_tests::kLevelCounts;

// World and physics live for one test, and a test may load the scene many times into them;
// resetProcessState clears what static members would otherwise carry over from the previous test.
class PackagedGamePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    world.setBuildList({"Stunt_Start", "Stunt_MainMenu", "Stunt_GamePlay"});
    world.setSceneFolder(SKYWAY_ASSETS "/scenes");
  }

  // Empties the store before writing the two keys, so nothing bought or chosen in an earlier row
  // reaches this one. The keys must be in place before the scene loads, and the frame afterwards
  // lets the handler set its level up. The load is checked with EXPECT because ASSERT cannot be
  // used in a function that returns a value. Take the returned reference anew after each load,
  // since it comes from the static inst.
  GamePlayHandler& load(int mode, int level) {
    Store::resetMemory();
    Store::setInt("mode", mode);
    Store::setInt("level_number", level);
    std::string why;
    EXPECT_TRUE(world.loadSceneNow("Stunt_GamePlay", &why)) << why;
    world.runFrame(1.0 / 60);
    return *GamePlayHandler::inst.get();
  }

  // Picks the level list by mode, which must be 0 to 4: mode 0 gives levels, mode 4 gives levels5.
  // The reference points into the handler, so it is good only as long as the handler is.
  static const std::vector<Ref<GameObject>>& list(GamePlayHandler& h, int mode) {
    const std::vector<Ref<GameObject>>* lists[] = {&h.levels, &h.levels2, &h.levels3, &h.levels4,
                                                   &h.levels5};
    return *lists[mode];
  }

  /// The one level object the set-up switched on.
  static GameObject* activeLevel(GamePlayHandler& h, int mode) {
    // Stays null when no level is on, which callers must check. With two on, the test is marked
    // failed and the later one is returned.
    GameObject* found = nullptr;
    for (const auto& level : list(h, mode))
      if (level->activeSelf()) {
        EXPECT_EQ(found, nullptr) << "two level objects switched on";
        found = level.get();
      }
    return found;
  }

  // Must stay declared before physics, which is built from it: members are constructed in this
  // order and destroyed in reverse.
  World world;
  PhysicsSystem physics{world};
};

/// Whether a world point lies inside a box collider.
bool inside(BoxCollider& box, Vector3 point) {
  // Working in the box's own space takes its rotation and scale into account. Points on a face
  // count as inside: with a size of 4 the half is 2, so a local x of 2 passes and 2.1 does not.
  Vector3 local = box.transform().inverseTransformPoint(point) - box.center();
  Vector3 half = box.size() * 0.5f;
  return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y &&
         std::fabs(local.z) <= half.z;
}

}  // namespace

TEST_F(PackagedGamePlay, EveryRowRunsAboveItsFailVolumeToInsideItsFinish) {
  for (int mode = 0; mode < 5; ++mode) {
    // Each row is a fresh load, so h, track and the volumes are fetched again inside the loop and
    // nothing is kept from the row before.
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

      // World height of the volume's upper face, which holds for a box that is neither turned nor
      // scaled. At a height of -20 with no centre offset and a size of 10, the face is at -15.
      float failTop = fail->transform().position().y + fail->center().y + fail->size().y / 2;
      Transform* road = track->transform().find("Road");
      ASSERT_NE(road, nullptr);
      ASSERT_GT(road->children().size(), 3u);
      for (Transform* piece : road->children()) {
        Vector3 p = piece->position();
        // The ten units of room keep a car that is still on the road, or dips a little below it,
        // out of the fail volume.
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
      // Distance from the finish to the nearest route point, starting from a value larger than any
      // real distance. Whichever point is nearest counts, not necessarily the last one.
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
  // A set drops duplicates, so its final size equals the model count only if all the names differ.
  std::set<std::string> looks;
  for (size_t i = 0; i < h.CarModle.size(); ++i) {
    GameObject& model = *h.CarModle[i];
    auto* car = model.getComponent<vehicles::CarController>();
    ASSERT_NE(car, nullptr) << model.name();
    EXPECT_TRUE(model.compareTag("Player"));
    // load left the store without a model number, which reads as 0, so the first entry is the one
    // to be shown.
    EXPECT_EQ(model.activeSelf(), i == 0) << "only the stored model is shown";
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
  // Copying the skies into a set removes repeats; equal sizes mean that no sky is listed twice.
  EXPECT_EQ(std::set<std::string>(h.SkyboxMAt.begin(), h.SkyboxMAt.end()).size(),
            h.SkyboxMAt.size());
  // The casts are needed because a size_t may not be narrowed to int inside braces.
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
  // Selecting hands the car over from the showroom to the drive; the frame after it lets that
  // change take effect before the scene is searched.
  ASSERT_TRUE(h.Selectbtn->getComponent<Button>()->click());
  world.runFrame(1.0 / 60);
  GameObject* level = activeLevel(h, 0);
  ASSERT_NE(level, nullptr);
  nos* pickup = nullptr;
  // Pickups may belong to levels that are not in play, so one counts only if it hangs below the
  // active level. With several there, the last one found is used.
  for (Component* c : world.findComponents(nos::staticType(), true))
    if (c->transform().isChildOf(level->transform())) pickup = static_cast<nos*>(c);
  ASSERT_NE(pickup, nullptr) << "the level has a nitro pickup";
  GameObject& car = *h.CarModle[0];
  EXPECT_EQ(car.transform().parent(), nullptr);
  auto* body = car.getComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  // The flag is static and could still be set from before; cleared here, it can only turn true
  // through the run below. The log is drained for the same reason.
  nos::NOS = false;
  Log::takeRecent();
  Vector3 at = pickup->transform().position();
  // Places the car 3 units behind the pickup, slightly raised and facing the same way. At 10 units
  // a second it covers that in about 0.3 seconds, or 18 frames, well within the 60 allowed below.
  body->teleport(at - pickup->transform().forward() * 3.0f + Vector3{0, 0.6f, 0},
                 pickup->transform().rotation(), true);
  body->setVelocity(pickup->transform().forward() * 10.0f);
  bool named = false;
  // Stops at the first frame in which the flag is set, and gives up after one second of game time.
  for (int frame = 0; frame < 60 && !nos::NOS; ++frame) world.runFrame(1.0 / 60);
  for (const std::string& line : Log::takeRecent())
    if (line.find("Nos :" + car.name()) != std::string::npos) named = true;
  EXPECT_TRUE(nos::NOS) << "the pickup kicked the car";
  EXPECT_TRUE(named) << "the pickup took the car itself as the vehicle";
}

namespace {

/// A showroom model's figures beside what it costs and the physics they stand for.
struct ModelFigures {
  std::string name, carClass;
  int price = 0;
  // What the showroom bars display, each above 0 and at most 1.
  float speed = 0, acceleration = 0, grip = 0;
  // Read from the car's parts: top speed in km/h, peak torque per kilogram, the stiffness of the
  // weakest tyre, mass in kilograms and steering angle at high speed in degrees.
  float topSpeed = 0, pull = 0, tyreGrip = 0, mass = 0, steer = 0;
};

// Gathers one entry per model, in showroom order. A model lacking its figures or its controller is
// skipped, which makes the list shorter than the showroom, so a caller that relies on indexes
// should check the count first.
std::vector<ModelFigures> figuresOf(GamePlayHandler& h) {
  std::vector<ModelFigures> out;
  for (size_t i = 0; i < h.CarModle.size(); ++i) {
    GameObject& model = *h.CarModle[i];
    auto* figures = model.getComponent<vehicles::CarFigures>();
    auto* car = model.getComponent<vehicles::CarController>();
    EXPECT_NE(figures, nullptr) << model.name();
    if (!figures || !car) continue;
    ModelFigures f;
    f.name = model.name();
    f.carClass = figures->carClass;
    // A model without an entry in the price list counts as costing 0, which puts it in the
    // cheapest group.
    f.price =
        model_prices::priceOf(static_cast<int>(i)).value_or(model_prices::ModelPrice{0, ""}).price;
    f.speed = figures->speed;
    f.acceleration = figures->acceleration;
    f.grip = figures->grip;
    f.topSpeed = car->topSpeed;
    f.mass = model.getComponent<Rigidbody>()->mass();
    // The curve's y is torque, so its highest y divided by the mass compares cars of different
    // weight: 680 N m on 1200 kg gives about 0.57.
    float peak = 0;
    for (Vector2 p : car->torqueCurve) peak = std::max(peak, p.y);
    f.pull = peak / f.mass;
    // Starts at infinity so that the first wheel replaces it; the weakest of the four then
    // decides.
    f.tyreGrip = INFINITY;
    for (auto* wheel :
         {&car->frontLeftWheel, &car->frontRightWheel, &car->rearLeftWheel, &car->rearRightWheel})
      f.tyreGrip = std::min(f.tyreGrip, (*wheel)->sidewaysFriction().stiffness);
    f.steer = car->highSpeedSteerAngle;
    out.push_back(f);
  }
  return out;
}

/// `a` is no better than `b` in any figure and worse in one.
bool worseInEvery(const ModelFigures& a, const ModelFigures& b) {
  // The second half demands a real loss somewhere, so equal cars, and a car compared with itself,
  // give false. Figures of 0.5, 0.6, 0.7 against 0.5, 0.6, 0.8 give true.
  return a.speed <= b.speed && a.acceleration <= b.acceleration && a.grip <= b.grip &&
         (a.speed < b.speed || a.acceleration < b.acceleration || a.grip < b.grip);
}

float overall(const ModelFigures& f) {
  return (f.speed + f.acceleration + f.grip) / 3;
}

}  // namespace

TEST_F(PackagedGamePlay, ModelsOfOnePriceAreChoicesAndDearerOnesAreBetterOverall) {
  std::vector<ModelFigures> models = figuresOf(load(0, 0));
  ASSERT_EQ(models.size(), 27u);
  // The map keeps its keys in ascending order, and the loop over the means below depends on that
  // to go from cheap to dear.
  std::map<int, std::vector<float>> byPrice;
  std::set<std::string> classesAtTop;
  int top = 0;
  for (const ModelFigures& m : models) top = std::max(top, m.price);
  for (const ModelFigures& a : models) {
    EXPECT_FALSE(a.carClass.empty()) << a.name;
    for (float figure : {a.speed, a.acceleration, a.grip}) {
      EXPECT_GT(figure, 0) << a.name;
      EXPECT_LE(figure, 1) << a.name;
    }
    byPrice[a.price].push_back(overall(a));
    if (a.price == top) classesAtTop.insert(a.carClass);
    for (const ModelFigures& b : models) {
      // Cheaper models are allowed to be worse; a model is held only against those that cost the
      // same or less.
      if (a.price < b.price) continue;
      EXPECT_FALSE(worseInEvery(a, b))
          << a.name << " (" << a.price << ") is worse in every figure than " << b.name << " ("
          << b.price << ")";
    }
  }
  // Below any possible mean, so the cheapest group passes and becomes the mark for the next. Each
  // group must then beat the one before it strictly.
  float last = -1;
  for (const auto& [price, figures] : byPrice) {
    float mean = 0;
    for (float f : figures) mean += f / static_cast<float>(figures.size());
    EXPECT_GT(mean, last) << "the models at " << price << " coins are no better overall";
    last = mean;
  }
  EXPECT_GE(classesAtTop.size(), 4u) << "the dearest price buys a choice of classes";
}

TEST_F(PackagedGamePlay, TheShowroomsFiguresFollowEachCarsPhysics) {
  std::vector<ModelFigures> models = figuresOf(load(0, 0));
  // Two models whose physics differ clearly show it the same way round on the bars.
  auto sameWay = [](float physicsA, float physicsB, float barA, float barB, float room) {
    // Differences up to room are too small to judge and pass. Beyond it the order must match: 200
    // against 190 km/h needs the first bar to be longer. Equal bars fail when the faster car comes
    // first, and the loops visit each pair both ways round, so that is caught.
    return std::fabs(physicsA - physicsB) <= room || (physicsA > physicsB) == (barA > barB);
  };
  float slowest = INFINITY, fastest = 0, lightest = INFINITY, heaviest = 0;
  float calmest = INFINITY, sharpest = 0;
  for (const ModelFigures& a : models) {
    for (const ModelFigures& b : models) {
      EXPECT_TRUE(sameWay(a.topSpeed, b.topSpeed, a.speed, b.speed, 0.5f)) << a.name << b.name;
      EXPECT_TRUE(sameWay(a.pull, b.pull, a.acceleration, b.acceleration, 0.002f))
          << a.name << " " << b.name;
      EXPECT_TRUE(sameWay(a.tyreGrip, b.tyreGrip, a.grip, b.grip, 0.002f))
          << a.name << " " << b.name;
    }
    // The price of the last model in the showroom picks the group whose spread is measured; the
    // extremes below are taken from that group alone.
    if (a.price != models.back().price) continue;
    slowest = std::min(slowest, a.topSpeed);
    fastest = std::max(fastest, a.topSpeed);
    lightest = std::min(lightest, a.mass);
    heaviest = std::max(heaviest, a.mass);
    calmest = std::min(calmest, a.steer);
    sharpest = std::max(sharpest, a.steer);
  }
  // The classes of one price differ in the car itself, not only in the figures shown.
  EXPECT_GT(fastest - slowest, 25) << "km/h of top speed";
  EXPECT_GT(heaviest - lightest, 250) << "kg";
  EXPECT_GT(sharpest - calmest, 1.5f) << "degrees of steering at speed";
}

TEST_F(PackagedGamePlay, TheAutopilotDrivesTheFreeCarAsItsOwnAndAsksMoreOfAFasterOne) {
  struct Case {
    int model;
    float fasterThan, grippierThan;  // km/h, m/s squared
  };
  for (Case c : {Case{0, 0, 0}, Case{26, 170, 6.3f}, Case{17, 170, 6.3f}}) {
    Store::resetMemory();
    Store::setInt("MNum", c.model);
    // The key marks the model as owned. It has to be stored before the load, because the Select
    // button is pressed straight afterwards and must accept the click.
    Store::setInt("car" + std::to_string(c.model), 1);
    std::string why;
    ASSERT_TRUE(world.loadSceneNow("Stunt_GamePlay", &why)) << why;
    world.runFrame(1.0 / 60);
    GamePlayHandler& h = *GamePlayHandler::inst.get();
    ASSERT_TRUE(h.Selectbtn->getComponent<Button>()->click());
    world.runFrame(1.0 / 60);
    // Comes after the selection, since the driver inspected next is the one on the chosen car.
    ASSERT_TRUE(ConsoleExtensions::global().autopilot(true, &why)) << why;
    auto* pilot = h.CarModle[static_cast<size_t>(c.model)]->getComponent<vehicles::CarAIDriver>();
    ASSERT_NE(pilot, nullptr);
    if (c.model == 0) {
      // The levels are laid out and timed with this car as the driver drives it by itself.
      vehicles::CarAIDriver own;
      EXPECT_EQ(pilot->maxSpeed, own.maxSpeed);
      EXPECT_EQ(pilot->cornerGrip, own.cornerGrip);
      EXPECT_EQ(pilot->roughShare, 1);
      continue;
    }
    EXPECT_GT(pilot->maxSpeed, c.fasterThan) << c.model;
    EXPECT_GT(pilot->cornerGrip, c.grippierThan) << c.model;
    // The share scales the top pace down on rough road: a driver at 200 km/h needs a share of 0.75
    // to arrive at 150.
    EXPECT_NEAR(pilot->roughShare * pilot->maxSpeed, 150, 0.5f)
        << "over rough road it keeps to the speed the levels are laid out for";
  }
}

TEST_F(PackagedGamePlay, TheShowroomsBarsShowTheModelOnDisplay) {
  GamePlayHandler& h = load(0, 0);
  std::vector<ModelFigures> models = figuresOf(h);
  auto bar = [&](const char* name) {
    // A missing bar is reported by name and returned as null, so all the missing ones are named
    // before the ASSERT below ends the test.
    GameObject* o = world.findObject(name, /*activeOnly=*/true);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->getComponent<Slider>() : nullptr;
  };
  Slider *speed = bar("StatSpeed"), *acceleration = bar("StatAcceleration"),
         *grip = bar("StatGrip");
  GameObject* word = world.findObject("StatClass", /*activeOnly=*/true);
  ASSERT_TRUE(speed && acceleration && grip && word);
  // Round the whole list and past its end back to the first model.
  for (size_t step = 0; step <= models.size(); ++step) {
    size_t k = static_cast<size_t>(h.ModleNum);
    ASSERT_EQ(k, step % models.size());
    const ModelFigures& m = models[k];
    EXPECT_FLOAT_EQ(speed->value(), m.speed) << m.name;
    EXPECT_FLOAT_EQ(acceleration->value(), m.acceleration) << m.name;
    EXPECT_FLOAT_EQ(grip->value(), m.grip) << m.name;
    std::string shown = word->getComponent<Text>()->text;
    EXPECT_EQ(shown.size(), m.carClass.size()) << m.name;
    // The display shows the class in capitals. The cast matters because toupper is undefined for
    // negative char values.
    for (size_t i = 0; i < shown.size() && i < m.carClass.size(); ++i)
      EXPECT_EQ(shown[i], std::toupper(static_cast<unsigned char>(m.carClass[i]))) << m.name;
    h.NextModleBtn();
    // A forward step swaps the models only after a short wait, so a few frames pass before the
    // display is read again.
    for (int f = 0; f < 3; ++f) world.runFrame(1.0 / 60);
  }
}
