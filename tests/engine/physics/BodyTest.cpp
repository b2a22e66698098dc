/*
 * Checks how bodies move, spin and keep their state in a PhysicsWorld, mostly against answers
 * worked out by hand. Each test builds its own world, adds bodies, changes them through their
 * handles, then reads pose and velocity back, in most cases after steps of kStep. Worlds made with
 * a zero vector have no gravity, so that one force or velocity can be measured alone; the others
 * fall at the default 9.81. Expected positions use the new velocity, since a step updates velocity
 * before position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsRigs.h"

namespace engine::physics {
namespace {

using rigs::kStep;

// Dynamic boxes take the rig's path, with a mass of 2 kg and no angular drag, and the expected
// values below count on both. Static and kinematic boxes keep the descriptor's defaults, apart
// from type and position.
BodyId addBox(PhysicsWorld& world, Vector3 at, BodyType type = BodyType::Dynamic) {
  if (type == BodyType::Dynamic) return rigs::addBody(world, at, 2.0f, BoxShape{}).body;
  BodyDesc d;
  d.type = type;
  d.pose.position = at;
  BodyId body = world.createBody(d);
  ColliderDesc c;
  c.body = body;
  world.createCollider(c);
  return body;
}

struct ModeCase {
  ForceMode mode;
  float expected;  // velocity change from an input of 10 on a 2 kg body with inertia 2
};

class ForceModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ForceModes, ChangeLinearAndAngularVelocityAsDocumented) {
  PhysicsWorld world({{0, 0, 0}});
  BodyId body = addBox(world, {0, 0, 0});
  // Inertia is set to the same number as the mass, so one expected value serves for both the push
  // and the twist.
  world.setInertiaTensor(body, {2, 2, 2});
  world.addForce(body, {10, 0, 0}, GetParam().mode);
  world.addTorque(body, {0, 10, 0}, GetParam().mode);
  world.step(kStep);
  EXPECT_NEAR(world.velocity(body).x, GetParam().expected, 1e-4f);
  EXPECT_NEAR(world.angularVelocity(body).y, GetParam().expected, 1e-4f);
  // The position already moves with the new velocity in the same step: an impulse of 10 gives 5
  // m/s and so 0.1 m after 0.02 s.
  EXPECT_NEAR(world.pose(body).position.x, GetParam().expected * kStep, 1e-5f);
  // Forces last one step only.
  world.step(kStep);
  EXPECT_NEAR(world.velocity(body).x, GetParam().expected, 1e-4f);
}

// Force and Impulse are divided by the mass, Force and Acceleration are scaled by the step time.
// An input of 10 gives 0.1, 0.2, 5 and 10 in the order listed.
INSTANTIATE_TEST_SUITE_P(All, ForceModes,
                         ::testing::Values(ModeCase{ForceMode::Force, 10.0f / 2 * kStep},
                                           ModeCase{ForceMode::Acceleration, 10.0f * kStep},
                                           ModeCase{ForceMode::Impulse, 10.0f / 2},
                                           ModeCase{ForceMode::VelocityChange, 10.0f}));

TEST(Body, ForceAtAnOffsetPointAlsoSpins) {
  PhysicsWorld world({{0, 0, 0}});
  BodyId body = addBox(world, {0, 0, 0});
  world.setInertiaTensor(body, {2, 2, 2});
  world.addForceAtPosition(body, {0, 0, 10}, {1, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(world.velocity(body).z, 5.0f, 1e-5f);
  // r × F = (1,0,0) × (0,0,10) = (0,-10,0), over inertia 2.
  EXPECT_NEAR(world.angularVelocity(body).y, -5.0f, 1e-5f);
}

TEST(Body, RotationRoundTripsWithOurConventions) {
  PhysicsWorld world;
  BodyId body = addBox(world, {0, 5, 0});
  world.setRotation(body, Quaternion::euler(0, 90, 0));
  Vector3 f = world.pose(body).rotation * Vector3::forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
  EXPECT_NEAR(f.z, 0.0f, 1e-5f);
  // The second look comes after a step, so a rotation altered on its way through the simulation
  // would show too.
  world.step(kStep);
  f = world.pose(body).rotation * Vector3::forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
}

TEST(Body, DynamicFallsStaticStaysKinematicPushes) {
  PhysicsWorld world;
  rigs::addGround(world);
  BodyId falling = addBox(world, {-5, 10, 0});
  BodyId fixed = addBox(world, {0, 3, 0}, BodyType::Static);
  BodyId pusher = addBox(world, {5, 0.5f, 0}, BodyType::Kinematic);
  BodyId pushed = addBox(world, {6.5f, 0.5f, 0});
  // After 25 steps the drop is 9.81 × 0.0004 × 325, about 1.28 m, so the falling box is still well
  // above the ground and has touched nothing.
  for (int i = 0; i < 25; ++i) world.step(kStep);
  // Semi-implicit Euler: after n steps the drop is g dt² n (n + 1) / 2.
  EXPECT_NEAR(world.pose(falling).position.y, 10 - 9.81f * kStep * kStep * 25 * 26 / 2, 1e-3f);
  world.addForce(fixed, {1000, 0, 0}, ForceMode::Impulse);
  Pose p = world.pose(pusher);
  for (int i = 0; i < 100; ++i) {
    p.position.x += 0.04f;  // 2 m/s
    // A kinematic target holds for one step, so the loop sets it anew before each one. 100 moves
    // of 0.04 m take the pusher from x = 5 to 9, shoving the other box ahead of it.
    world.moveKinematic(pusher, p);
    world.step(kStep);
  }
  EXPECT_EQ(world.pose(fixed).position, Vector3(0, 3, 0));
  EXPECT_NEAR(world.pose(pusher).position.x, 9.0f, 1e-4f);
  EXPECT_GT(world.pose(pushed).position.x, 9.8f);
  world.step(kStep);
  EXPECT_NEAR(world.velocity(pusher).x, 0.0f, 1e-4f);  // no target, no motion
}

TEST(Body, DragAndFrozenRotation) {
  PhysicsWorld world({{0, 0, 0}});
  BodyId body = addBox(world, {0, 0, 0});
  world.setDrag(body, 2.0f);
  world.setVelocity(body, {10, 0, 0});
  // The zero locks the X axis; without it the torque below would set the body spinning at 100
  // rad/s.
  world.setAngularFactor(body, {0, 1, 1});
  world.addTorque(body, {100, 0, 0}, ForceMode::VelocityChange);
  world.step(kStep);
  // Drag divides the velocity by 1 + drag × dt: 10 / 1.04 is about 9.615.
  EXPECT_NEAR(world.velocity(body).x, 10.0f / (1 + 2.0f * kStep), 1e-4f);
  EXPECT_EQ(world.angularVelocity(body).x, 0.0f);
}

TEST(Body, CentreOfMassMovesWithoutMovingTheBody) {
  PhysicsWorld world({{0, 0, 0}});
  BodyDesc d;
  d.mass = 10;
  d.pose = {{1, 2, 3}, Quaternion::euler(0, 90, 0)};
  BodyId body = world.createBody(d);
  // Two equal boxes, one twice the volume: the automatic centre sits a third of the way over.
  ColliderDesc c;
  c.body = body;
  c.shape = BoxShape{{}, {1, 1, 1}};
  c.pose.position = {-1, 0, 0};
  world.createCollider(c);
  c.shape = BoxShape{{}, {2, 1, 1}};
  c.pose.position = {2, 0, 0};
  world.createCollider(c);
  EXPECT_NEAR(world.centerOfMass(body).x, (-1 * 1 + 2 * 2) / 3.0f, 1e-5f);
  // With the body spinning, its points move at different velocities, so a centre moved without
  // adjusting the linear velocity would change the velocity at the root.
  world.setAngularVelocity(body, {0, 1, 0});
  for (Vector3 com : {Vector3{0, -0.5f, 0}, Vector3{0.3f, 0.2f, -0.1f}}) {
    Pose before = world.pose(body);
    Vector3 rootVelocity = world.pointVelocity(body, before.position);
    world.setCenterOfMass(body, com);
    EXPECT_EQ(world.centerOfMass(body), com);
    Pose after = world.pose(body);
    EXPECT_NEAR(Vector3::distance(before.position, after.position), 0.0f, 1e-5f);
    EXPECT_NEAR(Quaternion::angle(before.rotation, after.rotation), 0.0f, 0.1f);  // degrees
    // Moving the mass point doesn't change how the body moves.
    EXPECT_NEAR(Vector3::distance(world.pointVelocity(body, before.position), rootVelocity), 0,
                1e-4f);
    Vector3 expectedWorld = after.position + after.rotation * com;
    EXPECT_NEAR(Vector3::distance(world.worldCenterOfMass(body), expectedWorld), 0.0f, 1e-5f);
  }
}

TEST(Body, AutomaticInertiaFollowsTheColliders) {
  PhysicsWorld world;
  BodyDesc d;
  d.mass = 12;
  BodyId body = world.createBody(d);
  ColliderDesc c;
  c.body = body;
  c.shape = BoxShape{{}, {1, 2, 3}};
  world.createCollider(c);
  // Solid box: I = m (b² + c²) / 12 per axis (Bullet's margin makes it a hair bigger).
  Vector3 i = world.inertiaTensor(body);
  EXPECT_NEAR(i.x, 12 * (4 + 9) / 12.0f, 0.3f);
  EXPECT_NEAR(i.y, 12 * (1 + 9) / 12.0f, 0.3f);
  EXPECT_NEAR(i.z, 12 * (1 + 4) / 12.0f, 0.3f);
  world.setInertiaTensor(body, {1, 2, 3});
  EXPECT_EQ(world.inertiaTensor(body), Vector3(1, 2, 3));
}

TEST(Body, DisabledBodyLeavesTheWorldAndComesBackAsItWas) {
  PhysicsWorld world({{0, 0, 0}});
  BodyId body = addBox(world, {0, 0, 5});
  world.setVelocity(body, {0, 0, 1});
  world.setBodyEnabled(body, false);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 10));
  // Ten steps at 1 m/s would carry an enabled body 0.2 m; a disabled one has to stay at z = 5 and
  // still keep its velocity for later.
  for (int i = 0; i < 10; ++i) world.step(kStep);
  EXPECT_EQ(world.pose(body).position, Vector3(0, 0, 5));
  world.setBodyEnabled(body, true);
  EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 10));
  EXPECT_EQ(world.velocity(body), Vector3(0, 0, 1));
  world.step(kStep);
  EXPECT_NEAR(world.pose(body).position.z, 5 + kStep, 1e-5f);
}

TEST(Body, SwitchedOffFloorLetsABoxFallThrough) {
  PhysicsWorld world;
  ColliderId floor = rigs::addStaticBox(world, {0, -0.5f, 0}, {10, 1, 10});
  BodyId box = addBox(world, {0, 0.5f, 0});
  for (int i = 0; i < 50; ++i) world.step(kStep);
  EXPECT_NEAR(world.pose(box).position.y, 0.5f, 0.02f);
  world.setColliderEnabled(floor, false);
  for (int i = 0; i < 50; ++i) world.step(kStep);
  EXPECT_LT(world.pose(box).position.y, -2.0f);
  world.setColliderEnabled(floor, true);
  EXPECT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}, 10).has_value());
}

// Track pieces arrive and move while the world runs (a level streamed in, a lift set by the
// game); a box falling towards where they end up must land on them.
TEST(Body, FallingBoxLandsOnAPieceAddedOrMovedUnderItMidRun) {
  for (bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "moved under" : "added under");
    PhysicsWorld world;
    BodyId box = addBox(world, {0, 3.0f, 0});
    ColliderId piece = ColliderId::None;
    // Far enough to the side, x 25 to 35, that the box would miss it if the move had no effect.
    if (moved) piece = rigs::addStaticBox(world, {30, -0.5f, 0}, {10, 1, 10});
    // These steps lower the box by only about 0.22 m, so it is in mid-fall when the piece arrives.
    for (int i = 0; i < 10; ++i) world.step(kStep);
    if (moved)
      world.setColliderPose(piece, {{0, -0.5f, 0}, {}});
    else
      rigs::addStaticBox(world, {0, -0.5f, 0}, {10, 1, 10});
    for (int i = 0; i < 100; ++i) world.step(kStep);
    EXPECT_NEAR(world.pose(box).position.y, 0.5f, 0.02f);
  }
}

TEST(Body, CompoundChildColliderCarriesTheBody) {
  PhysicsWorld world;
  rigs::addGround(world);
  // Root floats: the only collider sits on a child object 1 m below it.
  auto [body, child] = rigs::addBody(world, {0, 3, 0}, 50, SphereShape{{}, 0.5f}, {0, -1, 0});
  for (int i = 0; i < 150; ++i) world.step(kStep);
  // The sphere's centre rests at its radius, 0.5, and the root is 1 m above that.
  EXPECT_NEAR(world.pose(body).position.y, 1.5f, 0.02f);
  auto hit = world.raycast({0, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, child);
  EXPECT_EQ(hit->body, body);
}

TEST(Body, InterpolatedPoseBlendsTheLastTwoSteps) {
  PhysicsWorld world({{0, 0, 0}});
  BodyId body = addBox(world, {0, 0, 0});
  world.setInterpolation(body, Interpolation::Interpolate);
  world.setVelocity(body, {1, 0, 0});
  world.step(kStep);
  // The fraction blends from the previous pose, x = 0, to the latest, x = 0.02, so 0.5 gives 0.01.
  // With interpolation off the fraction is ignored and the latest pose comes back.
  EXPECT_NEAR(world.interpolatedPose(body, 0.5f).position.x, 0.5f * kStep, 1e-6f);
  EXPECT_NEAR(world.interpolatedPose(body, 1.0f).position.x, kStep, 1e-6f);
  world.setInterpolation(body, Interpolation::None);
  EXPECT_NEAR(world.interpolatedPose(body, 0.5f).position.x, kStep, 1e-6f);
}

TEST(Body, DestroyedHandlesAreInvalidAndHarmless) {
  PhysicsWorld world;
  BodyId body = addBox(world, {0, 0, 0});
  world.destroyBody(body);
  EXPECT_FALSE(world.isValid(body));
  EXPECT_EQ(world.colliderCount(), 0);
  // The dead handle is used on purpose: the call must neither fail nor bring the body back.
  world.setVelocity(body, {1, 1, 1});
  world.step(kStep);
  EXPECT_EQ(world.bodyCount(), 0);
}

}  // namespace
}  // namespace engine::physics
