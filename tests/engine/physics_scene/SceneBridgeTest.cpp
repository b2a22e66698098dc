#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics_scene/Collider.h"
#include "engine/physics_scene/Collision.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/physics_scene/WheelCollider.h"
#include "support/ProcessState.h"

using namespace engine;

namespace {

/// Counts the physics notices its object receives.
class ContactLog : public Component {
  SKYWAY_COMPONENT_DECL(ContactLog)
 public:
  // Notices in order of arrival. Tests compare the whole list, so a repeated, missing or
  // misordered notice fails them.
  std::vector<std::string> seen;
  void onTriggerEnter(Collider& other) override { seen.push_back("enter:" + other.name()); }
  void onTriggerExit(Collider& other) override { seen.push_back("exit:" + other.name()); }
  // Names the object the collision reports, while the trigger notices name the collider. The
  // crate's box sits on its child, so the gate logs "enter:Shell" but the ground logs "hit:Crate".
  void onCollisionEnter(const Collision& c) override {
    seen.push_back("hit:" + c.gameObject->name());
  }
};
SKYWAY_COMPONENT(ContactLog, Component) {}

class SceneBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    ContactLog::staticType();  // the scenes below name it
  }
  void load(const char* text) {
    std::string why;
    ASSERT_TRUE(world.loadSceneFromJson(nlohmann::json::parse(text), "test", &why)) << why;
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 50 + 0.5f); ++i) world.runFrame(0.02);
  }
  World world;
  PhysicsSystem physics{world};
};

// The ground's top lies at y 0 (-0.5 plus half of 1). The gate fills y 0 to 2 and x -2 to 2, and
// the crate's box starts with its underside at 5.5, so it enters the gate before it lands.
const char* kDropScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "size": [40, 1, 40]}, {"type": "ContactLog"}]},
  {"name": "Gate", "position": [0, 1, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
     {"type": "ContactLog", "enabled": false}]},
  {"name": "Crate", "position": [0, 6, 0], "components": [
     {"type": "Rigidbody", "mass": 10}, {"type": "ContactLog"}],
   "children": [{"name": "Shell", "position": [0, 0, 0], "components": [
     {"type": "BoxCollider", "size": [1, 1, 1]}]}]}
]})";

}  // namespace

TEST_F(SceneBridgeTest, BodiesFollowTheirObjectsAndNoticesArriveOncePerContact) {
  load(kDropScene);
  GameObject* crate = world.findObject("Crate");
  seconds(3);
  // At rest the centre sits half a box above the ground: 0 + 0.5.
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  auto* gate = world.findObject("Gate")->getComponent<ContactLog>();
  // The gate's log is disabled and still hears; the child collider reports to the body's object.
  EXPECT_EQ(gate->seen, (std::vector<std::string>{"enter:Shell"}));
  auto* crateLog = crate->getComponent<ContactLog>();
  EXPECT_EQ(crateLog->seen, (std::vector<std::string>{"enter:Gate", "hit:Ground"}));
  auto* ground = world.findObject("Ground")->getComponent<ContactLog>();
  EXPECT_EQ(ground->seen, (std::vector<std::string>{"hit:Crate"}));

  // Moving the object by hand teleports the body; leaving the gate is told once.
  crate->transform().setPosition({10, 0.5f, 0});
  seconds(0.5f);
  // x 10 is past the gate's edge at 2 but still over the ground, which reaches to 20, so the crate
  // stays up.
  EXPECT_NEAR(crate->transform().position().x, 10, 0.05f);
  EXPECT_EQ(gate->seen, (std::vector<std::string>{"enter:Shell", "exit:Shell"}));
}

TEST_F(SceneBridgeTest, SwitchedOffObjectsLeaveTheWorldAndComeBack) {
  load(kDropScene);
  GameObject* crate = world.findObject("Crate");
  seconds(2);
  world.findObject("Ground")->setActive(false);
  seconds(1);
  EXPECT_LT(crate->transform().position().y, -2);
  auto hit = Physics::raycast({0, 10, 20}, {0, -1, 0}, 50);
  EXPECT_FALSE(hit.has_value());
  // Ground is switched off here, so the lookup needs the false argument to return it.
  world.findObject("Ground", false)->setActive(true);
  // No frame runs between switching the ground on and this ray, so the query itself must see the
  // change. At z 15 the ray clears the gate and meets the ground's top at y 0, 10 below its start.
  hit = Physics::raycast({0, 10, 15}, {0, -1, 0}, 50);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->name(), "Ground");
  EXPECT_NEAR(hit->distance, 10, 1e-3);
}

// A 1.5 t body on four wheels of 0.35 m radius and 0.3 m travel, over a wide floor.
constexpr const char* kWheeledCar = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
    {"name": "Car", "position": [0, 1, 0], "components": [
       {"type": "Rigidbody", "mass": 1500, "centerOfMass": [0, -0.3, 0]},
       {"type": "BoxCollider", "size": [1.8, 0.6, 4], "center": [0, 0.3, 0]}],
     "children": [
       {"name": "FL", "position": [-0.8, 0, 1.3], "components": [{"type": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
       {"name": "FR", "position": [0.8, 0, 1.3], "components": [{"type": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
       {"name": "RL", "position": [-0.8, 0, -1.3], "components": [{"type": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
       {"name": "RR", "position": [0.8, 0, -1.3], "components": [{"type": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]}]}
  ]})";

TEST_F(SceneBridgeTest, AWheeledBodyRestsOnItsWheelsAndDrives) {
  load(kWheeledCar);
  seconds(2);
  GameObject* car = world.findObject("Car");
  float rest = car->transform().position().y;
  EXPECT_GT(rest, 0.2f);
  EXPECT_LT(rest, 1.0f);
  auto wheels = car->getComponentsInChildren<WheelCollider>();
  ASSERT_EQ(wheels.size(), 4u);
  for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
  EXPECT_EQ(wheels[0]->getGroundHit()->collider->name(), "Ground");
  for (auto* w : {wheels[2], wheels[3]}) w->setMotorTorque(800);
  seconds(3);
  EXPECT_GT(car->transform().position().z, 5);
  EXPECT_GT(wheels[2]->rpm(), 50);
}

// The slip alone (what the engine sound reads) is the full contact's slip, wheel by wheel,
// spinning or rolling, and nothing once the wheel has left the ground.
TEST_F(SceneBridgeTest, AWheelsSlipIsItsContactsSlipAndNoneInTheAir) {
  load(kWheeledCar);
  seconds(2);
  GameObject* car = world.findObject("Car");
  auto wheels = car->getComponentsInChildren<WheelCollider>();
  ASSERT_EQ(wheels.size(), 4u);
  for (auto* w : {wheels[2], wheels[3]}) w->setMotorTorque(3000);
  seconds(0.5f);
  bool spun = false;
  for (auto* w : wheels) {
    std::optional<WheelGroundHit> hit = w->getGroundHit();
    std::optional<Vector2> slip = w->slip();
    ASSERT_TRUE(hit.has_value());
    ASSERT_TRUE(slip.has_value());
    EXPECT_EQ(slip->x, hit->forwardSlip);
    EXPECT_EQ(slip->y, hit->sidewaysSlip);
    spun = spun || std::fabs(slip->x) > 0.01f;
  }
  EXPECT_TRUE(spun);  // the driven wheels slip along the road, so the case is not all zeros
  car->getComponent<Rigidbody>()->teleport(car->transform().position() + Vector3{0, 20, 0},
                                           car->transform().rotation(), true);
  seconds(0.1f);
  for (auto* w : wheels) EXPECT_FALSE(w->slip().has_value());
}

// The anti-roll bar and a loop's bump stops act on the car as it stands when its fixed update
// runs, one integration after the step that found the contact: the wheel measures its travel
// against the body's pose now, not the pose the step cast from.
TEST_F(SceneBridgeTest, AWheelReportsItsTravelAgainstTheBodyAsItStandsNow) {
  load(kWheeledCar);
  seconds(2);
  GameObject* car = world.findObject("Car");
  auto wheels = car->getComponentsInChildren<WheelCollider>();
  ASSERT_EQ(wheels.size(), 4u);
  Vector3 rest = car->transform().position();
  struct Case {
    float lift;  // the body moved up after the step, m
    float travelChange;
    float extensionAtLeast, extensionAtMost;
  };
  // At rest the springs sit part way; lifted 1 m the wheels hang free, pressed 0.5 m the
  // contact reaches past the top of the travel.
  const Case cases[] = {
      {0, 0, 0.01f, 0.99f}, {0.1f, 0.1f, 0.01f, 1}, {1, 1, 1, 1}, {-0.5f, -0.5f, 0, 0}};
  std::vector<float> restTravel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lift);
    car->transform().setPosition(rest + Vector3{0, c.lift, 0});
    for (size_t i = 0; i < wheels.size(); ++i) {
      std::optional<WheelGroundHit> hit = wheels[i]->getGroundHit();
      ASSERT_TRUE(hit.has_value());  // still the last step's contact
      Vector3 top = wheels[i]->transform().transformPoint(wheels[i]->center());
      float expected = Vector3::dot(top - hit->point, car->transform().up()) - 0.35f;
      EXPECT_NEAR(hit->travel, expected, 1e-5f);
      // A car hands over its object and up, read once for its four wheels: the same measure.
      std::optional<WheelGroundHit> handed =
          wheels[i]->getGroundHit(car->transform(), car->transform().up());
      ASSERT_TRUE(handed.has_value());
      EXPECT_EQ(handed->travel, hit->travel);
      EXPECT_EQ(handed->extension, hit->extension);
      if (c.lift == 0) restTravel.push_back(hit->travel);
      EXPECT_NEAR(hit->travel - restTravel[i], c.travelChange, 1e-4f);
      EXPECT_NEAR(hit->extension, mathf::clamp01(hit->travel / 0.3f), 1e-6f);
      EXPECT_GE(hit->extension, c.extensionAtLeast);
      EXPECT_LE(hit->extension, c.extensionAtMost);
    }
  }
}

TEST_F(SceneBridgeTest, AStaticColliderMovedByTheGameIsFoundAtItsNewPlace) {
  // The finish volume is a static trigger that the level set-up moves to the level's end.
  load(R"({"objects": [
    {"name": "Finish", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
    {"name": "Road", "static": true, "position": [0, -5, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]}
  ]})");
  world.findObject("Finish")->transform().setPosition({50, 0, 0});
  seconds(0.02f);
  auto hit = Physics::raycast({50, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->name(), "Finish");
  // The ray ends at y 0. A box left behind at the old place would be hit at y 1, while Road's top
  // at y -4 is out of reach.
  EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 10).has_value());
  // Pieces marked static are still solid where the scene put them.
  hit = Physics::raycast({0, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->name(), "Road");
}

TEST_F(SceneBridgeTest, SwitchingAColliderOffInsideATriggerIsToldAsAnExit) {
  load(kDropScene);
  seconds(3);
  auto* gate = world.findObject("Gate")->getComponent<ContactLog>();
  ASSERT_EQ(gate->seen, (std::vector<std::string>{"enter:Shell"}));
  // Switches off the collider alone. Its object and the body above it stay active, so the exit has
  // to come from the lost shape and not from movement.
  world.findObject("Shell")->getComponent<BoxCollider>()->setEnabled(false);
  seconds(0.1f);
  EXPECT_EQ(gate->seen, (std::vector<std::string>{"enter:Shell", "exit:Shell"}));
}
