#include <gtest/gtest.h>

#include <memory>

#include "game/flow/RivalPace.h"
#include "packages/vehicles/CarFigures.h"
#include "packages/vehicles/CarFixture.h"

using engine::vehicles::CarController;
using rival_pace::Figures;
using rival_pace::figuresOf;
using rival_pace::raiseTo;

namespace {

carscene::CarSpec at(const std::string& name, float x) {
  carscene::CarSpec s;
  s.name = name;
  s.position[0] = x;
  return s;
}

/// The stock test car made stronger in every figure: twice the torque, 1.5 times the tyres'
/// stiffness, 200 km/h and 4000 N m of brakes on 1200 kg.
void strengthen(nlohmann::json& car) {
  for (auto& c : car["components"]) {
    if (c["type"] == "Rigidbody") c["mass"] = 1200;
    if (c["type"] == "CarController") {
      c["topSpeed"] = 200;
      c["brakeTorque"] = 4000;
      c["torqueCurve"] = {{1000, 500}, {4500, 680}, {7000, 480}};
    }
  }
  for (auto& w : car["children"]) {
    if (!w.contains("components")) continue;
    for (auto& c : w["components"])
      if (c["type"] == "WheelCollider") {
        c["sidewaysFriction"] = {{"stiffness", 1.5}};
        c["forwardFriction"] = {{"stiffness", 1.5}};
      }
  }
}

}  // namespace

class RivalPaceTest : public CarFixture {};

TEST_F(RivalPaceTest, ACarsFiguresComeFromItsOwnParts) {
  nlohmann::json scene = carscene::track("flat.json", {at("Stock", 0), at("Strong", 10)});
  strengthen(scene["objects"].back());
  load(scene);
  Figures stock = figuresOf(car("Stock"));
  Figures strong = figuresOf(car("Strong"));
  EXPECT_FLOAT_EQ(stock.topSpeed, 140);
  EXPECT_FLOAT_EQ(strong.topSpeed, 200);
  EXPECT_FLOAT_EQ(strong.pull, 680.0f / 1200);
  EXPECT_FLOAT_EQ(strong.brake, 4000.0f / 1200);
  EXPECT_NEAR(strong.grip / stock.grip, 1.5f, 1e-5f) << "the tyres' hold, all four";
  EXPECT_GT(stock.pull, 0);
  EXPECT_GT(stock.brake, 0);
}

TEST_F(RivalPaceTest, ARivalIsBroughtUpToItsShareOfThePlayersClassAndNoFurther) {
  nlohmann::json scene = carscene::track("flat.json", {at("Rival", 0), at("Player", 10)});
  strengthen(scene["objects"].back());
  load(scene);
  CarController& rival = car("Rival");
  Figures before = figuresOf(rival);
  float along = rival.frontLeftWheel->forwardFriction().stiffness;
  Figures player = figuresOf(car("Player"));
  raiseTo(player, 0.9f, rival);
  Figures after = figuresOf(rival);
  EXPECT_FLOAT_EQ(after.topSpeed, 0.9f * player.topSpeed);
  EXPECT_NEAR(after.pull, 0.9f * player.pull, 1e-4f);
  EXPECT_NEAR(after.brake, 0.9f * player.brake, 1e-4f);
  EXPECT_NEAR(after.grip, 0.9f * player.grip, 1e-4f);
  EXPECT_NEAR(rival.frontLeftWheel->forwardFriction().stiffness, along * after.grip / before.grip,
              1e-4f)
      << "the grip along the road rises with the grip across it";
  // A player's car weaker than the rival's takes nothing from it, figure by figure; and
  // bringing it up once more changes nothing.
  raiseTo(before, 1.0f, rival);
  Figures again = figuresOf(rival);
  EXPECT_FLOAT_EQ(again.topSpeed, after.topSpeed);
  EXPECT_FLOAT_EQ(again.pull, after.pull);
  EXPECT_FLOAT_EQ(again.grip, after.grip);
  raiseTo(player, 0.9f, rival);
  EXPECT_NEAR(figuresOf(rival).topSpeed, after.topSpeed, 1e-3f);
}

TEST(RivalDriving, ARivalAsksAsMuchMoreOfItsCarAsTheChosenCarLetsTheAutopilot) {
  // A rival at 0.9 of the autopilot's pace in the free model (150 km/h, 6 m/s squared).
  auto rival = [] {
    auto d = std::make_unique<engine::vehicles::CarAIDriver>();
    d->maxSpeed = 135;
    d->cornerGrip = 4.86f;
    return d;
  };
  engine::vehicles::CarFigures chosen;
  chosen.driverSpeed = 195;
  chosen.driverGrip = 7.2f;
  chosen.driverRoughSpeed = 156;
  auto fast = rival();
  rival_pace::followDriving(&chosen, *fast);
  EXPECT_FLOAT_EQ(fast->maxSpeed, 135 * 195.0f / 150);
  EXPECT_FLOAT_EQ(fast->cornerGrip, 4.86f * 7.2f / 6);
  EXPECT_FLOAT_EQ(fast->roughShare, 156.0f / 195) << "over rough road as the autopilot would";
  // Figures a car leaves at 0 keep the driver's own; no figures at all change nothing.
  engine::vehicles::CarFigures bare;
  auto same = rival();
  rival_pace::followDriving(&bare, *same);
  rival_pace::followDriving(nullptr, *same);
  EXPECT_FLOAT_EQ(same->maxSpeed, 135);
  EXPECT_FLOAT_EQ(same->cornerGrip, 4.86f);
  EXPECT_FLOAT_EQ(same->roughShare, 1);
}
