// Road slabs drawn from their box colliders meet at shared ends: banked bends, a bank coming
// in, a loop's short slabs and a straight each become one closed skin, and boxes that do
// not continue one another are left as they are.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "frontend/draw/ColliderMesh.h"
#include "frontend/draw/SlabJoints.h"

using engine::Vector3;
using frontend::slab_joints::Block;

namespace {

constexpr float kPi = 3.14159265f;

/// A road as the level tool lays it: one box per step of the centre line, its top through
/// both points, `up` leaning it, a little longer than the step at each end (more in a bend).
struct Road {
  std::vector<Vector3> line;
  std::vector<Vector3> ups;  // one per slab
  float width = 12;
  /// Round a loop the slabs meet at an angle about their cross axis and reach on by what
  /// that opens under them; in a bend, by what it opens at the edge.
  bool loop = false;
};

std::vector<Block> blocksOf(const Road& road) {
  std::vector<Block> out;
  for (size_t k = 0; k + 1 < road.line.size(); ++k) {
    Vector3 along = road.line[k + 1] - road.line[k];
    float length = along.magnitude();
    Block b;
    b.half = {road.width / 2, 0.5f, 0};
    b.axis[2] = along / length;
    Vector3 up = road.ups[k];
    b.axis[1] = (up - b.axis[2] * Vector3::dot(up, b.axis[2])).normalized();
    b.axis[0] = Vector3::cross(b.axis[1], b.axis[2]);
    float turn = 0;
    for (size_t m : {k - 1, k + 1}) {
      if (m >= road.line.size() - 1) continue;  // k - 1 wraps round below the first
      Vector3 other = (road.line[m + 1] - road.line[m]).normalized();
      turn = std::max(turn, std::acos(std::min(1.0f, Vector3::dot(other, b.axis[2]))));
    }
    float overlap = 0.25f + (road.loop ? 2 * b.half.y : road.width) * turn;
    b.half.z = (length + overlap) / 2;
    b.centre = (road.line[k] + road.line[k + 1]) * 0.5f - b.axis[1] * 0.5f;
    out.push_back(b);
  }
  return out;
}

/// A bend to the right of the given radius, in steps of `step` degrees, banked by the
/// rolls (degrees, one per slab; + lowers the right edge).
Road bend(float radius, float step, const std::vector<float>& rolls) {
  Road r;
  for (size_t k = 0; k <= rolls.size(); ++k) {
    float a = static_cast<float>(k) * step * kPi / 180;
    r.line.push_back({radius - radius * std::cos(a), 0, radius * std::sin(a)});
  }
  for (size_t k = 0; k < rolls.size(); ++k) {
    float mid = (static_cast<float>(k) + 0.5f) * step * kPi / 180;
    Vector3 right(std::cos(mid), 0, -std::sin(mid));
    float roll = rolls[k] * kPi / 180;
    r.ups.push_back(Vector3::up() * std::cos(roll) - right * std::sin(roll));
  }
  return r;
}

/// A quarter of a vertical loop of the given radius, slabs of about a metre.
Road loopQuarter(float radius) {
  Road r;
  r.width = 10;
  r.loop = true;
  int n = static_cast<int>(radius * kPi / 2);
  for (int k = 0; k <= n; ++k) {
    float a = static_cast<float>(k) / static_cast<float>(n) * kPi / 2;
    r.line.push_back({0, radius - radius * std::cos(a), radius * std::sin(a)});
  }
  for (int k = 0; k < n; ++k) {
    float a = (static_cast<float>(k) + 0.5f) / static_cast<float>(n) * kPi / 2;
    r.ups.push_back({0, std::cos(a), -std::sin(a)});  // into the loop
  }
  return r;
}

/// Distance from p to the line through `at` along `dir` (a unit vector).
float offLine(Vector3 p, Vector3 at, Vector3 dir) {
  Vector3 d = p - at;
  return (d - dir * Vector3::dot(d, dir)).magnitude();
}

TEST(SlabJoints, SlabsThatContinueOneAnotherShareTheirEnds) {
  std::vector<float> bankIn;
  for (int k = 0; k < 8; ++k) bankIn.push_back(1.4f * static_cast<float>(k));
  // Name, road, how far a shared corner may lie off a box's own edge (m), how far the joint
  // may lie off the line's point (m), whether the boxes are placed to the centimetre as a
  // scene file keeps them.
  const std::vector<std::tuple<const char*, Road, float, float, bool>> cases = {
      {"flat bend", bend(63, 7.27f, {0, 0, 0, 0, 0}), 0.001f, 0.01f, false},
      {"banked bend", bend(63, 7.27f, {10, 10, 10, 10, 10}), 0.001f, 0.01f, false},
      // Each box leans 1.4 degrees more: its raised edge stands 15 cm over the last one's.
      {"bank coming in", bend(63, 1.3f, bankIn), 0.08f, 0.01f, false},
      {"loop", loopQuarter(12), 0.001f, 0.01f, false},
      {"straight", bend(1e5f, 0.002f, {0, 0, 0}), 0.001f, 0.01f, false},
      // Short boxes turning less than a degree each: rounding moves where their lines cross.
      {"gentle bend as stored", bend(80, 0.8f, {5, 6, 7, 8, 9}), 0.08f, 0.2f, true},
  };
  for (const auto& [name, road, lean, along, rounded] : cases) {
    SCOPED_TRACE(name);
    std::vector<Block> blocks = blocksOf(road);
    if (rounded)
      for (Block& b : blocks)
        for (float* v : {&b.centre.x, &b.centre.y, &b.centre.z}) *v = std::round(*v * 100) / 100;
    auto ends = frontend::slab_joints::find(blocks);
    ASSERT_EQ(ends.size(), blocks.size());
    for (size_t k = 0; k < blocks.size(); ++k) {
      EXPECT_EQ(ends[k][0].joined, k > 0) << k;
      EXPECT_EQ(ends[k][1].joined, k + 1 < blocks.size()) << k;
      if (k + 1 >= blocks.size()) continue;
      const auto& front = ends[k][1];
      const auto& back = ends[k + 1][0];
      EXPECT_EQ(front.other, static_cast<int>(k + 1));
      EXPECT_EQ(back.other, static_cast<int>(k));
      // Where the two top centre lines cross: the line's own point.
      EXPECT_LT((front.joint - road.line[k + 1]).magnitude(), along) << k;
      for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) {
          // One corner for both, on (or, where the lean changes, next to) each box's own edge.
          EXPECT_LT((front.corner[x][y] - back.corner[x][y]).magnitude(), 1e-4f);
          for (size_t m : {k, k + 1}) {
            const Block& b = blocks[m];
            Vector3 edge = b.centre + b.axis[0] * ((x ? 1.0f : -1.0f) * b.half.x) +
                           b.axis[1] * ((y ? 1.0f : -1.0f) * b.half.y);
            EXPECT_LT(offLine(front.corner[x][y], edge, b.axis[2]), lean) << k << " " << m;
          }
        }
    }
  }
}

TEST(SlabJoints, BoxesThatDoNotContinueOneAnotherKeepTheirEnds) {
  Road straight = bend(1e5f, 0.002f, {0, 0});
  std::vector<Block> two = blocksOf(straight);
  auto moved = [&](Vector3 by, Vector3 half, float turnDegrees) {
    std::vector<Block> b = two;
    b[1].centre += by;
    b[1].half = half;
    engine::Quaternion q = engine::Quaternion::euler(0, turnDegrees, 0);
    for (Vector3& a : b[1].axis) a = q * a;
    return b;
  };
  Vector3 half = two[1].half;
  const std::vector<std::tuple<const char*, std::vector<Block>>> cases = {
      {"a narrower road", moved({}, {half.x - 1, half.y, half.z}, 0)},
      {"a thicker slab", moved({}, {half.x, half.y + 0.5f, half.z}, 0)},
      {"a step half a metre up", moved({0, 0.5f, 0}, half, 0)},
      {"beside it", moved({14, 0, 0}, half, 0)},
      {"across it", moved({0, 0, 0}, half, 90)},
      {"a sharp corner", moved({0, 0, 0}, half, 45)},
      {"a gap of a metre", moved({0, 0, 1.3f}, half, 0)},
  };
  for (const auto& [name, blocks] : cases) {
    SCOPED_TRACE(name);
    for (const auto& e : frontend::slab_joints::find(blocks))
      EXPECT_TRUE(!e[0].joined && !e[1].joined);
  }
}

TEST(SlabJoints, MarkingsRunOnAcrossJoints) {
  std::vector<Block> blocks = blocksOf(bend(63, 7.27f, {10, 10, 10, 10}));
  auto ends = frontend::slab_joints::find(blocks);
  std::vector<float> start = frontend::slab_joints::textureStarts(blocks, ends);
  ASSERT_EQ(start.size(), blocks.size());
  for (size_t k = 0; k + 1 < blocks.size(); ++k) {
    Vector3 joint = ends[k][1].joint;
    float here = start[k] + Vector3::dot(joint - blocks[k].centre, blocks[k].axis[2]);
    float there = start[k + 1] + Vector3::dot(joint - blocks[k + 1].centre, blocks[k + 1].axis[2]);
    // The same place in the markings, which repeat every road width.
    float period = 2 * blocks[k].half.x;
    float apart = std::fmod(std::fabs(here - there) + period / 2, period) - period / 2;
    EXPECT_NEAR(apart, 0, 1e-3f) << k;
  }
}

/// The scene object of each block, the way the level tool writes a slab.
nlohmann::json sceneOf(const std::vector<Block>& blocks) {
  nlohmann::json children = nlohmann::json::array();
  for (size_t k = 0; k < blocks.size(); ++k) {
    const Block& b = blocks[k];
    Vector3 e = engine::Quaternion::lookRotation(b.axis[2], b.axis[1]).eulerAngles();
    children.push_back(
        {{"name", "R" + std::to_string(k)},
         {"static", true},
         {"position", {b.centre.x, b.centre.y, b.centre.z}},
         {"rotation", {e.x, e.y, e.z}},
         {"components",
          {{{"type", "BoxCollider"}, {"size", {2 * b.half.x, 2 * b.half.y, 2 * b.half.z}}}}}});
  }
  return {{"objects",
           {{{"name", "Road"},
             {"components", {{{"type", "MeshRenderer"}, {"mesh", "road_pieces"}}}},
             {"children", children}}}}};
}

/// How many edges of the asphalt tops' triangles belong to one triangle only.
size_t openTopEdges(const frontend::MeshData& mesh) {
  using Corner = std::tuple<long, long, long>;
  auto key = [](const frontend::Vertex& v) {
    auto r = [](float f) { return static_cast<long>(std::lround(f * 1000)); };
    return Corner{r(v.px), r(v.py), r(v.pz)};
  };
  std::map<std::pair<Corner, Corner>, int> edges;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    if (mesh.vertices[mesh.indices[t]].fixed < 0.5f) continue;  // only the asphalt
    for (size_t e = 0; e < 3; ++e) {
      Corner a = key(mesh.vertices[mesh.indices[t + e]]);
      Corner b = key(mesh.vertices[mesh.indices[t + (e + 1) % 3]]);
      ++edges[a < b ? std::pair{a, b} : std::pair{b, a}];
    }
  }
  size_t open = 0;
  for (const auto& [edge, count] : edges) {
    EXPECT_LE(count, 2);
    open += count == 1 ? 1 : 0;
  }
  return open;
}

TEST(SlabJoints, ABankedBendIsDrawnAsOneClosedTop) {
  engine::Log::setEchoToStandardError(false);
  std::vector<Block> blocks = blocksOf(bend(63, 7.27f, {1.4f, 2.8f, 4.2f, 5.6f, 7, 8.4f, 9.8f}));
  engine::World world;
  std::string why;
  ASSERT_TRUE(world.loadSceneFromJson(sceneOf(blocks), "Road", &why)) << why;
  frontend::MeshData mesh = frontend::collider_mesh::build(*world.findObject("Road", false));
  // Each box draws its slab and two kerbs (12 triangles a box); the six inner ends, each a
  // slab's end face and two kerbs' ends, are not drawn.
  size_t n = blocks.size();
  EXPECT_EQ(mesh.triangleCount(), n * 36 - (n - 1) * 2 * 6);
  // The asphalt tops: an edge either lies between two top triangles or along the road's
  // outline: both sides of every box and the two ends of the whole road.
  EXPECT_EQ(openTopEdges(mesh), 2 * n + 2);
}

/// Slabs as scene files keep them (centimetres, hundredths of a degree): short boxes whose
/// lines cross at a shallow angle, where that rounding moves the crossing out of the overlap.
TEST(SlabJoints, SlabsAsStoredAreDrawnAsOneClosedTop) {
  engine::Log::setEchoToStandardError(false);
  const std::vector<std::tuple<const char*, const char*>> cases = {
      {"a bank coming in on short boxes", R"([
        [[-0.04, -0.5, 99.43], [0.0, -2.69, 5.19], [14.0, 1.0, 1.42]],
        [[-0.07, -0.5, 100.41], [0.0, -3.46, 7.06], [14.0, 1.0, 1.42]],
        [[-0.13, -0.49, 101.39], [0.0, -4.23, 8.65], [14.0, 1.0, 2.17]],
        [[-0.77, -0.49, 106.25], [0.0, -8.08, 9.85], [14.0, 1.0, 10.76]]])"},
      {"a short box between two bends", R"([
        [[179.12, -6.5, 333.03], [0.0, 115.54, 0.0], [12.0, 1.0, 10.69]],
        [[183.57, -6.5, 330.87], [0.0, 119.59, 0.0], [12.0, 1.0, 2.09]],
        [[184.87, -6.5, 330.13], [0.0, 119.03, 0.48], [12.0, 1.0, 2.55]],
        [[186.18, -6.5, 329.41], [0.0, 117.58, 1.62], [12.0, 1.0, 1.55]]])"},
      {"a crest", R"([
        [[0.0, -0.5, 81.0], [0.0, 0.0, 0.0], [12.0, 1.0, 30.25]],
        [[0.0, -0.17, 102.53], [-2.94, 0.0, 0.0], [12.0, 1.0, 13.27]],
        [[0.0, 1.38, 121.55], [-5.52, 0.0, 0.0], [12.0, 1.0, 25.37]],
        [[0.0, 2.69, 137.52], [-1.76, 0.0, 0.0], [12.0, 1.0, 7.25]]])"},
  };
  for (const auto& [name, slabs] : cases) {
    SCOPED_TRACE(name);
    nlohmann::json children = nlohmann::json::array();
    for (const auto& s : nlohmann::json::parse(slabs))
      children.push_back({{"name", "R" + std::to_string(children.size())},
                          {"static", true},
                          {"position", s[0]},
                          {"rotation", s[1]},
                          {"components", {{{"type", "BoxCollider"}, {"size", s[2]}}}}});
    nlohmann::json scene = {
        {"objects",
         {{{"name", "Road"},
           {"components", {{{"type", "MeshRenderer"}, {"mesh", "road_pieces"}}}},
           {"children", children}}}}};
    engine::World world;
    std::string why;
    ASSERT_TRUE(world.loadSceneFromJson(scene, "Road", &why)) << why;
    frontend::MeshData mesh = frontend::collider_mesh::build(*world.findObject("Road", false));
    EXPECT_EQ(openTopEdges(mesh), 2 * children.size() + 2);
  }
}

}  // namespace
