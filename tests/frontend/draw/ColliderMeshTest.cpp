// The road drawn from its colliders: one mesh holding every solid box and mesh collider
// below the road object, placed where the colliders are, and nothing else.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "frontend/draw/ColliderMesh.h"
#include "support/ProcessState.h"

using engine::Vector3;

namespace {

/// A road object at (10, 5, 0) turned 90 degrees with pieces below it; `extra` adds more
/// children.
nlohmann::json road(const std::string& extra = "") {
  return nlohmann::json::parse(R"({"objects": [
    {"name": "Road", "position": [10, 5, 0], "rotation": [0, 90, 0],
     "components": [{"type": "MeshRenderer", "mesh": "road_pieces"}],
     "children": [
       {"name": "A", "static": true, "position": [0, 0, 20],
        "components": [{"type": "BoxCollider", "size": [12, 1, 40]}]},
       {"name": "B", "static": true, "position": [0, 2, 60], "rotation": [-10, 0, 0],
        "components": [{"type": "BoxCollider", "size": [12, 1, 40], "center": [0, 0.5, 0]}]},
       {"name": "Group", "children": [
         {"name": "C", "static": true, "position": [0, 0, 100],
          "components": [{"type": "BoxCollider", "size": [3, 2, 10]}]}]})" +
                               extra + R"(]}]})");
}

class ColliderMesh : public ::testing::Test {
 public:
  void SetUp() override { test::resetProcessState(); }
  engine::GameObject& load(const nlohmann::json& document) {
    std::string why;
    EXPECT_TRUE(world.loadSceneFromJson(document, "Road", &why)) << why;
    return *world.findObject("Road", false);
  }
  engine::World world;
};

/// The world-space bounds of a box collider's corners.
void cornersOf(engine::GameObject& object, Vector3 center, Vector3 size, Vector3& min,
               Vector3& max) {
  for (int i = 0; i < 8; ++i) {
    Vector3 local(center.x + ((i & 1) ? 0.5f : -0.5f) * size.x,
                  center.y + ((i & 2) ? 0.5f : -0.5f) * size.y,
                  center.z + ((i & 4) ? 0.5f : -0.5f) * size.z);
    Vector3 p = object.transform().transformPoint(local);
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
}

TEST_F(ColliderMesh, TheBatchIsThePiecesWhereTheyAre) {
  engine::GameObject& root = load(road());
  frontend::MeshData batch = frontend::collider_mesh::build(root);
  // A slab and two kerbs for each road-wide piece; the narrow one has no kerbs.
  EXPECT_EQ(batch.triangleCount(), 2u * 36u + 12u);

  // The batch is in the road's frame: put it back in the world and compare with the
  // colliders' own corners.
  Vector3 min(1e9f, 1e9f, 1e9f), max(-1e9f, -1e9f, -1e9f);
  cornersOf(*world.findObject("A", false), {0, 0, 0}, {12, 1, 40}, min, max);
  cornersOf(*world.findObject("B", false), {0, 0.5f, 0}, {12, 1, 40}, min, max);
  cornersOf(*world.findObject("C", false), {0, 0, 0}, {3, 2, 10}, min, max);
  Vector3 bmin(1e9f, 1e9f, 1e9f), bmax(-1e9f, -1e9f, -1e9f);
  for (const frontend::Vertex& v : batch.vertices) {
    Vector3 p = root.transform().transformPoint({v.px, v.py, v.pz});
    bmin = {std::min(bmin.x, p.x), std::min(bmin.y, p.y), std::min(bmin.z, p.z)};
    bmax = {std::max(bmax.x, p.x), std::max(bmax.y, p.y), std::max(bmax.z, p.z)};
  }
  // The kerbs stand 3 cm proud of the slabs' tops; nothing else leaves the colliders.
  for (auto [got, want, proud] : {std::tuple{bmin, min, 0.0f}, std::tuple{bmax, max, 0.03f}}) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y + proud, 0.01f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
  }
  // Tops are asphalt (a colour of their own), sides take the road's colour.
  int tops = 0, sides = 0;
  for (const frontend::Vertex& v : batch.vertices) (v.fixed > 0.5f ? tops : sides) += 1;
  EXPECT_EQ(tops, 3 * 4);
  EXPECT_EQ(sides, 3 * 20 + 2 * 2 * 24);  // kerbs: 2 pieces, 2 kerbs, 24 corners
}

TEST_F(ColliderMesh, LeavesOutTriggersSwitchedOffPiecesAndThingsThatDrawThemselves) {
  engine::GameObject& root = load(road(R"(,
    {"name": "Volume", "position": [0, 2, 5],
     "components": [{"type": "BoxCollider", "size": [12, 3, 2], "isTrigger": true}]},
    {"name": "Off", "active": false,
     "components": [{"type": "BoxCollider", "size": [12, 1, 10]}]},
    {"name": "Crate", "components": [{"type": "BoxCollider", "size": [2, 2, 2]},
                                     {"type": "MeshRenderer", "mesh": "crate_piece"}]})"));
  EXPECT_EQ(frontend::collider_mesh::build(root).triangleCount(), 2u * 36u + 12u);
}

TEST_F(ColliderMesh, MeshCollidersJoinTheBatchAndBadIndicesAreSkipped) {
  engine::GameObject& root = load(road(R"(,
    {"name": "Ramp", "static": true, "position": [0, 0, 130],
     "components": [{"type": "MeshCollider",
       "vertices": [[-6, 0, 0], [6, 0, 0], [6, 3, 10], [-6, 3, 10]],
       "triangles": [0, 2, 1, 0, 3, 2, 0, 1, 99]}]})"));
  frontend::MeshData batch = frontend::collider_mesh::build(root);
  EXPECT_EQ(batch.triangleCount(), 2u * 36u + 12u + 2u);
}

}  // namespace
