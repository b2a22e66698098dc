// What a frame draws: only active objects with enabled renderers, meshes stretched to their
// box collider, the road handed over whole, and the camera the game means.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/render/MeshRenderer.h"
#include "frontend/draw/DrawList.h"
#include "support/ProcessState.h"

using engine::Vector3;

namespace {

// Each test describes a small scene as JSON text, turns it into a World, lets DrawList::collect
// sort what it finds into lists and a view, and then reads those. The fixture's load() does both
// steps in one go, so the list shows the world as it stood at that moment. The camera test goes
// round load() and builds a World and a DrawList for each of its cases.
class DrawListRun : public ::testing::Test {
 public:
  void SetUp() override { test::resetProcessState(); }
  // Takes the inside of the "objects" array, without the brackets. A failed ASSERT here returns
  // from load() but not from the test, which goes on with an empty list; that is why the tests
  // assert a size before they index.
  void load(const std::string& objects) {
    std::string why;
    ASSERT_TRUE(world.loadSceneFromJson(nlohmann::json::parse("{\"objects\": [" + objects + "]}"),
                                        "List", &why))
        << why;
    list.collect(world);
  }
  engine::World world;
  frontend::DrawList list;
};

// The indexed checks also fix the order: the barrel comes before the wheel, as in the scene. The
// road has a MeshRenderer too, yet it must land in colliderShapes and not among the meshes.
TEST_F(DrawListRun, TakesOnlyActiveObjectsWithEnabledRenderers) {
  load(R"(
    {"name": "Shown", "components": [{"type": "MeshRenderer", "mesh": "barrel"}]},
    {"name": "Hidden", "components": [{"type": "MeshRenderer", "mesh": "barrel", "enabled": false}]},
    {"name": "Off", "active": false, "children": [
      {"name": "UnderOff", "components": [{"type": "MeshRenderer", "mesh": "barrel"}]}]},
    {"name": "Parent", "children": [
      {"name": "Child", "position": [0, 1, 0],
       "components": [{"type": "MeshRenderer", "mesh": "wheel"}]}]},
    {"name": "Pickup", "components": [{"type": "SpriteRenderer", "sprite": "fx/nitro"}]},
    {"name": "NoPicture", "components": [{"type": "SpriteRenderer", "sprite": ""}]},
    {"name": "Flame", "components": [{"type": "ParticleSystem", "effect": "nitro_flame"}]},
    {"name": "Road", "components": [{"type": "MeshRenderer", "mesh": "road_pieces"}]})");
  ASSERT_EQ(list.meshes.size(), 2u);
  EXPECT_EQ(list.meshes[0].renderer->mesh, "barrel");
  EXPECT_EQ(list.meshes[1].renderer->mesh, "wheel");
  EXPECT_EQ(list.sprites.size(), 1u);
  EXPECT_EQ(list.particles.size(), 1u);
  ASSERT_EQ(list.colliderShapes.size(), 1u);
  EXPECT_EQ(list.colliderShapes[0].object->name(), "Road");
  EXPECT_FALSE(list.view.found);
}

TEST_F(DrawListRun, StretchesAMeshToItsObjectsBoxCollider) {
  load(R"({"name": "Parent", "position": [100, 0, 0], "scale": [2, 2, 2], "children": [
      {"name": "Block", "position": [0, 10, 0], "rotation": [0, 90, 0],
       "components": [{"type": "BoxCollider", "size": [2, 4, 6], "center": [0, 1, 0]},
                      {"type": "MeshRenderer", "mesh": "enemy_block"}]}]})");
  ASSERT_EQ(list.meshes.size(), 1u);
  const frontend::Matrix4& model = list.meshes[0].model;
  engine::Transform& block = world.findObject("Block", false)->transform();
  // The unit box's corners land on the collider's corners in the world.
  for (Vector3 corner :
       {Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, 0.5f, 0.5f), Vector3(0.5f, -0.5f, 0.5f)}) {
    // The collider's size and centre applied by hand: corner (-0.5, -0.5, -0.5) becomes (-1, -1,
    // -3) in the block's space. The quarter turn, the offset of 10, the doubling and the parent's
    // 100 then bring it to (94, 18, 2).
    Vector3 want = block.transformPoint({corner.x * 2, 1 + corner.y * 4, corner.z * 6});
    Vector3 got = model.transformPoint(corner);
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
  }
}

TEST_F(DrawListRun, SeesThroughTheMainCameraElseTheDeepestEnabledOne) {
  struct Case {
    const char* objects;
    float fieldOfView;
  };
  // The first case has the tag beat a greater depth, the second has depth 5 beat 1 while a
  // switched-off camera at 9 is passed over, and the third falls back from an inactive tagged
  // camera.
  const Case cases[] = {
      {R"({"name": "A", "components": [{"type": "Camera", "fieldOfView": 40, "depth": 5}]},
          {"name": "B", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 70}]})",
       70},
      {R"({"name": "A", "components": [{"type": "Camera", "fieldOfView": 40, "depth": 5}]},
          {"name": "B", "components": [{"type": "Camera", "fieldOfView": 70, "depth": 1}]},
          {"name": "C", "components": [{"type": "Camera", "fieldOfView": 30, "depth": 9,
                                        "enabled": false}]})",
       40},
      {R"({"name": "B", "tag": "MainCamera", "active": false,
           "components": [{"type": "Camera", "fieldOfView": 70}]},
          {"name": "A", "components": [{"type": "Camera", "fieldOfView": 45}]})",
       45},
  };
  for (const Case& c : cases) {
    engine::World fresh;
    std::string why;
    ASSERT_TRUE(fresh.loadSceneFromJson(
        nlohmann::json::parse(std::string("{\"objects\": [") + c.objects + "]}"), "Cam", &why))
        << why;
    frontend::DrawList cameras;
    cameras.collect(fresh);
    ASSERT_TRUE(cameras.view.found) << c.objects;
    EXPECT_FLOAT_EQ(cameras.view.fieldOfView, c.fieldOfView) << c.objects;
  }
}

}  // namespace
