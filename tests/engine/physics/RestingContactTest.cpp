// Known answers for every body collider shape on static road pieces: long and short, boxes and
// meshes, at the piece's centre and far from it. Resting stays on the surface; sliding moves
// along it without sinking and loses speed to friction as the textbook says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsRigs.h"

namespace engine::physics {
namespace {

using rigs::kStep;

constexpr float kGravity = 9.81f;
constexpr float kFriction = 0.6f;  // both sides, so the combined coefficient too
constexpr float kSlideSpeed = 5;   // m/s along the piece

enum class Piece { LongBox, ShortBox, LongMesh, ShortMesh };
enum class Body { Box, Sphere, Capsule };

const char* name(Piece p) {
  switch (p) {
    case Piece::LongBox:
      return "LongBox";
    case Piece::ShortBox:
      return "ShortBox";
    case Piece::LongMesh:
      return "LongMesh";
    default:
      return "ShortMesh";
  }
}
const char* name(Body b) {
  return b == Body::Box ? "Box" : (b == Body::Sphere ? "Sphere" : "Capsule");
}

bool isLong(Piece p) {
  return p == Piece::LongBox || p == Piece::LongMesh;
}

// A road piece whose top face is at y = 0, centred on `centre` (x, z): 400 m x 6,000 m, or
// 20 m x 20 m. The mesh version is the top face as two triangles, as imported slabs are.
void addPiece(PhysicsWorld& world, Piece p, Vector3 centre) {
  Vector3 size = isLong(p) ? Vector3{400, 1, 6000} : Vector3{20, 1, 20};
  ColliderDesc d;
  d.friction = kFriction;
  if (p == Piece::LongBox || p == Piece::ShortBox) {
    d.shape = BoxShape{{}, size};
    d.pose.position = centre - Vector3{0, 0.5f, 0};
  } else {
    float w = size.x / 2, l = size.z / 2;
    d.shape = MeshShape{{{-w, 0, -l}, {-w, 0, l}, {w, 0, l}, {w, 0, -l}}, {0, 1, 2, 0, 2, 3}};
    d.pose.position = centre;
  }
  ASSERT_NE(world.createCollider(d), ColliderId::None);
}

// The body's shape and the root height at which it rests on y = 0.
float addShape(PhysicsWorld& world, BodyId body, Body kind) {
  ColliderDesc c;
  c.body = body;
  c.friction = kFriction;
  float rest = 0.5f;
  if (kind == Body::Box) c.shape = BoxShape{{}, {1, 1, 1}};
  if (kind == Body::Sphere) c.shape = SphereShape{{}, 0.5f};
  // Lying along the road, so sliding along it cannot turn into rolling.
  if (kind == Body::Capsule) c.shape = CapsuleShape{{}, 0.5f, 2.0f, Axis::Z};
  EXPECT_NE(world.createCollider(c), ColliderId::None);
  return rest;
}

struct Case {
  Piece piece;
  Body body;
  float offset;  // m from the piece's centre (long pieces) or of the piece from the origin
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(name(info.param.piece)) + name(info.param.body) +
         std::to_string(static_cast<int>(info.param.offset));
}

class OnAPiece : public ::testing::TestWithParam<Case> {
 protected:
  // Where the body starts (x, z) and which way along the road it slides: towards the centre.
  Vector3 start() const {
    const Case& c = GetParam();
    return {isLong(c.piece) ? 37.0f : 0.0f, 0, c.offset};
  }
  Vector3 pieceCentre() const {
    const Case& c = GetParam();
    return isLong(c.piece) ? Vector3{} : Vector3{0, 0, c.offset};
  }

  BodyId dropBody(PhysicsWorld& world, Vector3 at, float* rest) {
    BodyDesc d;
    d.mass = 10;
    d.angularDrag = 0;
    d.pose.position = at + Vector3{0, 0.55f, 0};
    BodyId body = world.createBody(d);
    *rest = addShape(world, body, GetParam().body);
    return body;
  }
};

TEST_P(OnAPiece, RestsOnTheSurfaceForAMinute) {
  PhysicsWorld world;
  addPiece(world, GetParam().piece, pieceCentre());
  float rest = 0;
  BodyId body = dropBody(world, start(), &rest);
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 3000; ++i) {
    world.step(kStep);
    if (i < 50) continue;  // the drop of 5 cm and its settling
    float y = world.pose(body).position.y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  EXPECT_NEAR(lowest, rest, 0.01f);
  EXPECT_NEAR(highest, rest, 0.01f);
  Vector3 moved = world.pose(body).position - (start() + Vector3{0, rest, 0});
  EXPECT_LT(std::hypot(moved.x, moved.z), 0.05f) << "crept along the surface";
}

TEST_P(OnAPiece, SlidesAlongWithoutSinkingAndSlowsByFriction) {
  PhysicsWorld world;
  addPiece(world, GetParam().piece, pieceCentre());
  float rest = 0;
  Vector3 from = start() + Vector3{0, 0, 4};
  BodyId body = dropBody(world, from, &rest);
  for (int i = 0; i < 25; ++i) world.step(kStep);  // settled before it is pushed
  world.setVelocity(body, {0, 0, -kSlideSpeed});
  float lowest = 1e9f;
  float startZ = world.pose(body).position.z;
  for (int i = 0; i < 100; ++i) {
    world.step(kStep);
    lowest = std::min(lowest, world.pose(body).position.y);
  }
  EXPECT_NEAR(lowest, rest, 0.01f);
  float travelled = startZ - world.pose(body).position.z;
  float speed = -world.velocity(body).z;
  if (GetParam().body == Body::Sphere) {
    // Friction turns the slide into rolling: a solid ball keeps 5/7 of its speed, then rolls on.
    EXPECT_NEAR(speed, kSlideSpeed * 5 / 7, 0.15f);
  } else {
    // Sliding to a stop at mu g: v² / (2 mu g) along the road.
    EXPECT_NEAR(speed, 0.0f, 0.05f);
    EXPECT_NEAR(travelled, kSlideSpeed * kSlideSpeed / (2 * kFriction * kGravity), 0.1f);
  }
  EXPECT_NEAR(world.pose(body).position.x, from.x, 0.05f) << "drifted sideways";
}

std::vector<Case> allCases() {
  std::vector<Case> out;
  for (Piece p : {Piece::LongBox, Piece::ShortBox, Piece::LongMesh, Piece::ShortMesh})
    for (Body b : {Body::Box, Body::Sphere, Body::Capsule})
      for (float offset : {0.0f, 300.0f, 2900.0f}) out.push_back({p, b, offset});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Shapes, OnAPiece, ::testing::ValuesIn(allCases()), caseName);

// The same contacts between two bodies: each shape resting on a crate that rests on the ground.
TEST(OnAPiece, EveryShapeRestsOnABodyResting) {
  for (Body kind : {Body::Box, Body::Sphere, Body::Capsule}) {
    PhysicsWorld world;
    addPiece(world, Piece::ShortBox, {});
    rigs::BodyWithCollider crate = rigs::addBody(world, {0, 0.5f, 0}, 50, BoxShape{{}, {2, 1, 2}});
    BodyDesc d;
    d.mass = 10;
    d.angularDrag = 0;
    d.pose.position = {0, 1.52f, 0};
    BodyId top = world.createBody(d);
    float rest = 1 + addShape(world, top, kind);
    for (int i = 0; i < 500; ++i) world.step(kStep);
    EXPECT_NEAR(world.pose(crate.body).position.y, 0.5f, 0.01f) << name(kind);
    EXPECT_NEAR(world.pose(top).position.y, rest, 0.01f) << name(kind);
    Vector3 p = world.pose(top).position;
    EXPECT_LT(std::hypot(p.x, p.z), 0.05f) << name(kind);
  }
}

// Free fall, the answer the contact checks stand beside: with the step's semi-implicit Euler a
// body dropped from rest is g dt² n (n + 1) / 2 lower after n steps, whatever its shape.
TEST(OnAPiece, EveryShapeFallsFreelyByTheStepFormula) {
  for (Body kind : {Body::Box, Body::Sphere, Body::Capsule}) {
    PhysicsWorld world;
    BodyDesc d;
    d.angularDrag = 0;
    d.pose.position = {0, 100, 0};
    BodyId body = world.createBody(d);
    addShape(world, body, kind);
    const int steps = 150;
    for (int i = 0; i < steps; ++i) world.step(kStep);
    float drop = kGravity * kStep * kStep * steps * (steps + 1) / 2;
    EXPECT_NEAR(world.pose(body).position.y, 100 - drop, 1e-3f) << name(kind);
  }
}

// Bullet cannot simulate triangle meshes, so a body does not take one as a collider.
TEST(OnAPiece, AMeshIsRefusedAsABodyCollider) {
  PhysicsWorld world;
  BodyId body = world.createBody({});
  ColliderDesc c;
  c.body = body;
  c.shape = MeshShape{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}};
  EXPECT_EQ(world.createCollider(c), ColliderId::None);
  EXPECT_EQ(world.colliderCount(), 0);
}

}  // namespace
}  // namespace engine::physics
