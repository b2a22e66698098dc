// Physics values in a scene file are checked against sane ranges: a value outside fails the
// load with an error naming the object and the field, and the world keeps its scene.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "support/ProcessState.h"

using namespace engine;

namespace {

// One row of the table: a component whose JSON sets a single field to a value the load must
// refuse. The name becomes the test's suffix in gtest, so it has to be unique among the rows and
// made of letters, digits or underscores.
struct BadValue {
  const char* name;
  const char* component;  // JSON of the component on the object "Thing"
  const char* field;      // named in the error
};

class SceneValues : public ::testing::TestWithParam<BadValue> {
 protected:
  void SetUp() override { test::resetProcessState(); }
  // Must stay declared before physics, which is constructed with a reference to it; members are
  // destroyed in reverse order, so the world also outlives the system.
  World world;
  PhysicsSystem physics{world};
};

// Splices the text in unescaped, so it must be a complete JSON object. Malformed text throws from
// parse here and never reaches the loader, which keeps a typo in a row from passing as a refused
// value.
nlohmann::json sceneWith(const std::string& component) {
  return nlohmann::json::parse(R"({"objects": [{"name": "Thing", "components": [)" + component +
                               "]}]}");
}

TEST_P(SceneValues, OutOfRangeFailsTheLoadNamingObjectAndField) {
  std::string why;
  // A good scene goes in first, so that there is something for the failed load to leave in place;
  // its name is what the last check looks for.
  ASSERT_TRUE(world.loadSceneFromJson(sceneWith(R"({"type": "BoxCollider"})"), "ok", &why)) << why;
  EXPECT_FALSE(world.loadSceneFromJson(sceneWith(GetParam().component), "bad", &why));
  // No row's JSON contains "Thing", so finding it means the message took the name from the object.
  EXPECT_NE(why.find("Thing"), std::string::npos) << why;
  // The search is case-sensitive: "spring" does not match inside "suspensionSpring", so the Spring
  // row passes only if the inner key itself is named.
  EXPECT_NE(why.find(GetParam().field), std::string::npos) << why;
  EXPECT_EQ(world.sceneName(), "ok");
}

// Each row sets nothing but its type and the one bad field, so no other value in the row can be
// the cause of the failure. For nested settings the expected field is the inner key, such as
// "extremumSlip", not the block around it.
INSTANTIATE_TEST_SUITE_P(
    Fields, SceneValues,
    ::testing::Values(
        BadValue{"AbsurdBox", R"({"type": "BoxCollider", "size": [1e30, 1, 1]})", "size"},
        BadValue{"NegativeBox", R"({"type": "BoxCollider", "size": [1, -2, 1]})", "size"},
        BadValue{"FarCentre", R"({"type": "BoxCollider", "center": [0, 1e9, 0]})", "center"},
        BadValue{"SphereRadius", R"({"type": "SphereCollider", "radius": -1})", "radius"},
        BadValue{"CapsuleHeight", R"({"type": "CapsuleCollider", "height": 1e20})", "height"},
        BadValue{"CapsuleAxis", R"({"type": "CapsuleCollider", "direction": 5})", "direction"},
        BadValue{"Friction", R"({"type": "BoxCollider", "friction": -0.5})", "friction"},
        BadValue{"Bounciness", R"({"type": "BoxCollider", "bounciness": 3})", "bounciness"},
        BadValue{"MeshVertex", R"({"type": "MeshCollider", "vertices": [[0, 0, 1e12]]})",
                 "vertices"},
        BadValue{"MeshTriangles", R"({"type": "MeshCollider", "triangles": [0, 1]})", "triangles"},
        BadValue{"ZeroMass", R"({"type": "Rigidbody", "mass": 0})", "mass"},
        BadValue{"HugeMass", R"({"type": "Rigidbody", "mass": 1e20})", "mass"},
        BadValue{"Drag", R"({"type": "Rigidbody", "drag": -1})", "drag"},
        BadValue{"AngularDrag", R"({"type": "Rigidbody", "angularDrag": 1e9})", "angularDrag"},
        BadValue{"Interpolation", R"({"type": "Rigidbody", "interpolation": 7})", "interpolation"},
        BadValue{"Constraints", R"({"type": "Rigidbody", "constraints": 1})", "constraints"},
        BadValue{"CentreOfMass", R"({"type": "Rigidbody", "centerOfMass": [1e9, 0, 0]})",
                 "centerOfMass"},
        BadValue{"WheelRadius", R"({"type": "WheelCollider", "radius": 0})", "radius"},
        BadValue{"WheelMass", R"({"type": "WheelCollider", "mass": -20})", "mass"},
        BadValue{"Suspension", R"({"type": "WheelCollider", "suspensionDistance": -0.3})",
                 "suspensionDistance"},
        BadValue{"ForcePoint", R"({"type": "WheelCollider", "forceAppPointDistance": 1e6})",
                 "forceAppPointDistance"},
        BadValue{"Spring", R"({"type": "WheelCollider", "suspensionSpring": {"spring": -35000}})",
                 "spring"},
        BadValue{"Damper", R"({"type": "WheelCollider", "suspensionSpring": {"damper": 1e12}})",
                 "damper"},
        BadValue{"TargetPosition",
                 R"({"type": "WheelCollider", "suspensionSpring": {"targetPosition": 2}})",
                 "targetPosition"},
        BadValue{"FrictionCurve",
                 R"({"type": "WheelCollider", "forwardFriction": {"extremumSlip": 0}})",
                 "extremumSlip"},
        BadValue{"Stiffness", R"({"type": "WheelCollider", "sidewaysFriction": {"stiffness": -1}})",
                 "stiffness"}),
    [](const auto& info) { return std::string(info.param.name); });

// A mesh without triangles loads (the lists may come in any order) but builds no collider,
// and says why, instead of handing the physics an empty mesh.
TEST(SceneMesh, WithoutTrianglesBuildsNothingAndSaysSo) {
  // This test does not use the fixture, so it quiets the log itself before the scene produces its
  // expected notice.
  Log::setEchoToStandardError(false);
  World world;
  PhysicsSystem physics{world};
  std::string why;
  ASSERT_TRUE(world.loadSceneFromJson(
      sceneWith(R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]]})"),
      "mesh", &why))
      << why;
  // Five frames of 0.02 s, 0.1 s in all, so the checks below look at a world that has run and not
  // just loaded.
  for (int i = 0; i < 5; ++i) world.runFrame(0.02);
  EXPECT_EQ(physics.physicsWorld().colliderCount(), 0);
  // The ray would meet the plane of the vertices at distance 5 of its 10, and inside their
  // outline, since 0.2 + 0.2 is less than 1. A miss therefore means nothing was built, not that
  // the aim was off.
  EXPECT_FALSE(Physics::raycast({0.2f, 5, 0.2f}, {0, -1, 0}, 10).has_value());
}

}  // namespace
