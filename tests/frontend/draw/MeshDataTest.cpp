// The meshes made in code: every named mesh is well formed (unit normals, faces turned the
// way their normals point), closed shapes have the triangle counts their build implies, and
// meshes stretched to a collider fill the collider's footprint.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/draw/Matrix4.h"
#include "frontend/draw/MeshCatalog.h"
#include "frontend/draw/MeshData.h"

using engine::Vector3;
using frontend::MeshData;
using frontend::Paint;

namespace {

// Meshes are built here either by name through the catalogue or piece by piece with MeshData's own
// calls, and most then go through one shared check, expectWellFormed. Other tests add what that
// check cannot see: triangle counts, open edges, the extent of a mesh and the effect of a
// placement. The helpers at and normalAt turn a vertex's loose floats into vectors for this
// arithmetic.
std::vector<std::string> everyMeshName() {
  // This part of the list is kept by hand, so a new mesh with a fixed name is checked once it is
  // added here. The car meshes below follow carKinds() by themselves.
  std::vector<std::string> names = {"wheel",
                                    "crate_piece",
                                    "flag_pole",
                                    "flag_cloth",
                                    "barrel",
                                    "enemy_block",
                                    "spikes",
                                    "rider_limb",
                                    "rider_head",
                                    "lift_gate",
                                    "hammer",
                                    "booster_glow",
                                    "box",
                                    "bump",
                                    "bike_wheel",
                                    "bike_swing_arm",
                                    "bike_handlebar",
                                    "bike_fork_upper",
                                    "bike_fork_lower",
                                    "bike_body",
                                    "platform",
                                    "finish_arch",
                                    "skid_mark",
                                    "signpost",
                                    "needle",
                                    "dial",
                                    "pillar"};
  for (const std::string& kind : frontend::meshes::carKinds()) {
    names.push_back("car_body_" + kind);
    names.push_back("car_cabin_" + kind);
  }
  return names;
}

Vector3 at(const MeshData& m, std::uint32_t i) {
  return {m.vertices[i].px, m.vertices[i].py, m.vertices[i].pz};
}
Vector3 normalAt(const MeshData& m, std::uint32_t i) {
  return {m.vertices[i].nx, m.vertices[i].ny, m.vertices[i].nz};
}

/// Fails on a normal that is not of unit length or a triangle turned against its normals.
void expectWellFormed(const MeshData& m, const std::string& name) {
  // The ASSERTs leave this helper but not the calling test, so a loop over many meshes still
  // reaches the next one.
  ASSERT_FALSE(m.empty()) << name;
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  for (const auto& v : m.vertices)
    EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-4f) << name;
  int against = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    // Must come before at() and normalAt(), which index the vertices without a check of their own.
    ASSERT_LT(std::max({a, b, c}), m.vertices.size()) << name;
    // The order of the corners decides which way the cross product points: (0,0,0), (1,0,0),
    // (0,1,0) gives +z, so those corners need normals leaning toward +z. The three normals are
    // summed because they differ on a rounded surface. A triangle without area gives zero and is
    // not counted.
    Vector3 face = Vector3::cross(at(m, b) - at(m, a), at(m, c) - at(m, a));
    Vector3 wanted = normalAt(m, a) + normalAt(m, b) + normalAt(m, c);
    if (Vector3::dot(face, wanted) < 0) ++against;
  }
  EXPECT_EQ(against, 0) << name << ": triangles turned against their normals";
}

TEST(Meshes, EveryNamedMeshIsWellFormed) {
  for (const std::string& name : everyMeshName()) {
    MeshData m;
    ASSERT_TRUE(frontend::meshes::build(name, m)) << name;
    expectWellFormed(m, name);
  }
  MeshData unknown;
  EXPECT_FALSE(frontend::meshes::build("no_such_mesh", unknown));
  // A known prefix is not enough: the kind after car_body_ has to exist as well.
  EXPECT_FALSE(frontend::meshes::build("car_body_tractor", unknown));
}

TEST(Meshes, ClosedShapesHaveTheTrianglesTheirBuildImplies) {
  struct Case {
    const char* what;
    std::function<void(MeshData&)> build;
    size_t triangles;
  };
  // A cylinder of 12 has two triangles per side panel and a fan of 12 on each end: 24 + 24 = 48.
  // The ellipsoid's two end rings have 10 triangles each and its four middle rings 20, which makes
  // 100. The pentagon's ends take five triangles each, not the three a fan from one corner would
  // need.
  const std::vector<Case> cases = {
      {"box",
       [](MeshData& m) {
         m.addBox({0, 0, 0}, {1, 2, 3}, Paint::own());
       },
       12},
      {"cylinder of 12",
       [](MeshData& m) {
         m.addCylinder({0, 0, 0}, 1, 0.5f, 1, 12, Paint::own());
       },
       4 * 12},
      {"cone of 8",
       [](MeshData& m) {
         // The last argument shrinks one end to a point. The count stays that of a cylinder, 4 per
         // segment, so the triangles that collapse at the tip are still in the mesh.
         m.addCylinder({0, 0, 0}, 2, 0.5f, 1, 8, Paint::own(), 0.0f);
       },
       4 * 8},
      {"ellipsoid 6 x 10",
       [](MeshData& m) {
         m.addEllipsoid({0, 0, 0}, {1, 2, 1}, 6, 10, Paint::own());
       },
       2 * 10 * (6 - 1)},
      {"extruded pentagon",
       [](MeshData& m) {
         m.addExtrusion({{0.5f, 0}, {0.2f, 0.5f}, {-0.4f, 0.4f}, {-0.5f, -0.3f}, {0.1f, -0.5f}},
                        0.5f, Paint::own());
       },
       2 * 5 + 2 * 5},
  };
  for (const Case& c : cases) {
    MeshData m;
    c.build(m);
    EXPECT_EQ(m.triangleCount(), c.triangles) << c.what;
    expectWellFormed(m, c.what);
    // Closed: every edge is shared by exactly two triangles, once each way round.
    std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int>
        edges;
    // Faces that meet at a corner can hold separate vertices there, each with its own normal, so
    // edges are matched by place and not by index. Rounding to four decimals makes 0.50001 and 0.5
    // the same place.
    auto key = [&](std::uint32_t i) {
      Vector3 p = at(m, i);
      auto q = [](float f) { return std::round(f * 1e4f) / 1e4f; };
      return std::tuple{q(p.x), q(p.y), q(p.z)};
    };
    for (size_t i = 0; i < m.indices.size(); i += 3)
      for (int e = 0; e < 3; ++e) {
        auto from = key(m.indices[i + e]), to = key(m.indices[i + (e + 1) % 3]);
        if (from == to) continue;  // a cone's tip
        // A triangle adds one for the way it walks an edge and takes one from the opposite way. A
        // neighbour walking it backwards brings both entries to zero; a missing neighbour leaves
        // +1 and -1, and one turned the wrong way leaves +2 and -2.
        edges[{from, to}] += 1;
        edges[{to, from}] -= 1;
      }
    for (const auto& [edge, balance] : edges) EXPECT_EQ(balance, 0) << c.what << ": an open edge";
  }
}

// A mesh that is scaled by its collider's size has to span -0.5 to 0.5, or the picture and the
// solid shape part ways. The tolerance grows with the scale: 0.03 on a collider 12 wide is 0.36 a
// side. The height of the top is left free; in y just the floor is checked.
TEST(Meshes, MeshesStretchedToAColliderFillItsFootprint) {
  std::vector<std::string> stretched = {"box",  "platform", "barrel", "enemy_block",
                                        "bump", "pillar",   "spikes"};
  for (const std::string& kind : frontend::meshes::carKinds())
    stretched.push_back("car_body_" + kind);
  for (const std::string& name : stretched) {
    MeshData m;
    ASSERT_TRUE(frontend::meshes::build(name, m));
    Vector3 min, max;
    m.bounds(min, max);
    for (auto [low, high, axis] : {std::tuple{min.x, max.x, "x"}, std::tuple{min.z, max.z, "z"}}) {
      EXPECT_NEAR(low, -0.5f, 0.03f) << name << " along " << axis;
      EXPECT_NEAR(high, 0.5f, 0.03f) << name << " along " << axis;
    }
    EXPECT_NEAR(min.y, -0.5f, 0.03f) << name << " stands on its collider's floor";
  }
}

// A car model's body shape comes from the car list; the front end must have a look for each
// one the gameplay scene names, or the car would be drawn without a body.
TEST(Meshes, EveryCarMeshTheGameplaySceneNamesIsBuilt) {
  std::ifstream in(std::string(SKYWAY_ASSETS) + "/scenes/Stunt_GamePlay.json");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const std::string scene = text.str();
  std::set<std::string> named;
  // The scene is searched as plain text, and the group keeps the name without its quotes. It
  // matches lower-case letters and underscores, so a car mesh with a digit in its name would pass
  // unnoticed.
  const std::regex mesh("\"mesh\":\\s*\"(car_[a-z_]+)\"");
  for (auto it = std::sregex_iterator(scene.begin(), scene.end(), mesh);
       it != std::sregex_iterator(); ++it)
    named.insert((*it)[1]);
  // Without this, a pattern that matched nothing would leave the loop below empty and the test
  // green.
  EXPECT_GE(named.size(), 2u) << "the scene names no car bodies and cabins";
  for (const std::string& name : named) {
    MeshData m;
    EXPECT_TRUE(frontend::meshes::buildCar(name, m)) << name;
    EXPECT_FALSE(m.empty()) << name;
  }
  MeshData unknown;
  EXPECT_FALSE(frontend::meshes::buildCar("car_body_hovercraft", unknown));
}

TEST(Meshes, PlacingAMeshMovesItsNormalsWithIt) {
  MeshData box;
  box.addBox({0, 0, 0}, {1, 1, 1}, Paint::own());
  MeshData placed;
  // Stretched along x, turned a quarter about y, moved: +x faces now face -z... or +z.
  placed.append(
      box, frontend::Matrix4::fromPose({5, 0, 0}, engine::Quaternion::euler(0, 90, 0), {4, 1, 1}));
  // The box's x side, stretched to 4, ends up along z as -2 to 2, while its z side of 1 lies along
  // x around 5. Turning before stretching would give other bounds.
  Vector3 min, max;
  placed.bounds(min, max);
  EXPECT_NEAR(min.x, 4.5f, 1e-4f);
  EXPECT_NEAR(max.x, 5.5f, 1e-4f);
  EXPECT_NEAR(min.z, -2.0f, 1e-4f);
  EXPECT_NEAR(max.z, 2.0f, 1e-4f);
  expectWellFormed(placed, "placed box");
  // A mirroring placement keeps the faces turned outward.
  MeshData mirrored;
  // One negative factor reverses the turn of each triangle, so the check holds only if append
  // turns the corner order back as well as mirroring the normals.
  mirrored.append(box, frontend::Matrix4::scaling({-1, 1, 1}));
  expectWellFormed(mirrored, "mirrored box");
}

}  // namespace
