/*
 * Checks what a physics world reports to its callers: trigger and contact events, layer filtering,
 * and the answers of ray and sphere queries. The event tests build a small scene, step it with a
 * Tally that gathers the drained events, and compare the totals with what the motion must produce.
 * The query tests share a fixture whose pieces stand at known distances, so expected hits can be
 * worked out by hand. The last test instead uses raycast as the reference for rayMeetsAnything
 * while the scene changes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsRigs.h"

namespace engine::physics {
namespace {

using rigs::kStep;

rigs::BodyWithCollider dropBox(PhysicsWorld& world, Vector3 at) {
  return rigs::addBody(world, at, 1.0f, BoxShape{}, {}, 50);
}

// No body is set, so the zone stays fixed at its pose. The default user id 9 differs from the 50
// that dropBox gives its collider, which lets a test tell the two sides of an event apart.
ColliderId addTrigger(PhysicsWorld& world, Vector3 at, Vector3 size, std::uint64_t userId = 9) {
  ColliderDesc t;
  t.shape = BoxShape{{}, size};
  t.pose.position = at;
  t.isTrigger = true;
  t.userId = userId;
  return world.createCollider(t);
}

// Steps the world and adds up everything drained along the way.
struct Tally {
  PhysicsEvents all;
  // Drains after each step, so the totals cover the whole run and not just its last step.
  void run(PhysicsWorld& world, int steps) {
    for (int i = 0; i < steps; ++i) {
      world.step(kStep);
      take(world);
    }
  }
  // Works without a step too, which lets a test look at events raised directly by a call such as
  // setBodyEnabled or destroyCollider.
  void take(PhysicsWorld& world) {
    PhysicsEvents e = world.drainEvents();
    // Generic because the trigger lists and the collision lists hold different event types.
    auto append = [](auto& to, const auto& from) { to.insert(to.end(), from.begin(), from.end()); };
    append(all.triggerEnter, e.triggerEnter);
    append(all.triggerExit, e.triggerExit);
    append(all.collisionBegin, e.collisionBegin);
    append(all.collisionEnd, e.collisionEnd);
  }
};

// The box's underside starts at y = 2.5 and the zone spans y -0.5 to 0.5, so it enters after
// falling 2 m and has left after 4 m. Sixty steps drop it 9.81 * 0.02² * 60 * 61 / 2, about 7.2 m,
// so both events fall within the run. The final speed must equal free fall, about -11.77 m/s.
TEST(Triggers, ABoxFallingThroughEntersAndExitsOnceWithoutBeingSlowed) {
  PhysicsWorld world;
  ColliderId zone = addTrigger(world, {0, 0, 0}, {4, 1, 4});
  rigs::BodyWithCollider box = dropBox(world, {0, 3, 0});
  Tally t;
  t.run(world, 60);
  ASSERT_EQ(t.all.triggerEnter.size(), 1u);
  ASSERT_EQ(t.all.triggerExit.size(), 1u);
  EXPECT_EQ(t.all.triggerEnter[0].trigger, zone);
  EXPECT_EQ(t.all.triggerEnter[0].other, box.collider);
  EXPECT_EQ(t.all.triggerEnter[0].triggerUserId, 9u);
  EXPECT_EQ(t.all.triggerEnter[0].otherUserId, 50u);
  EXPECT_EQ(t.all.triggerExit[0].other, box.collider);
  EXPECT_TRUE(t.all.collisionBegin.empty());
  EXPECT_NEAR(world.velocity(box.body).y, -9.81f * 60 * kStep, 1e-3f);
}

TEST(Triggers, DisablingWhatIsInsideReportsAnExitAndReEnablingAnEnter) {
  PhysicsWorld world({{0, 0, 0}});
  ColliderId zone = addTrigger(world, {0, 0, 0}, {4, 4, 4});
  rigs::BodyWithCollider box = dropBox(world, {0, 0, 0});
  Tally t;
  t.run(world, 5);
  ASSERT_EQ(t.all.triggerEnter.size(), 1u);
  world.setBodyEnabled(box.body, false);
  t.take(world);  // the exit is due at once, not a step later
  ASSERT_EQ(t.all.triggerExit.size(), 1u);
  EXPECT_EQ(t.all.triggerExit[0].trigger, zone);
  // More steps with the body disabled must not repeat the exit already reported.
  t.run(world, 5);
  EXPECT_EQ(t.all.triggerExit.size(), 1u);
  world.setBodyEnabled(box.body, true);
  t.run(world, 5);
  EXPECT_EQ(t.all.triggerEnter.size(), 2u);
  // Destroying the trigger while the box is inside also owes an exit, read here without a step;
  // the steps after it check that it comes only once.
  world.destroyCollider(zone);
  t.take(world);
  EXPECT_EQ(t.all.triggerExit.size(), 2u);
  t.run(world, 3);
  EXPECT_EQ(t.all.triggerExit.size(), 2u);
}

// Gravity is zero, as 100 steps of it would drop the car almost 20 m, well below the wall. At 5
// m/s for 2 s the sensor's centre goes from z = 2 to z = 12. With its radius of 0.5 it touches the
// wall after 3 m of travel and clears it after 5 m, then clears the other trigger after 9.5 m.
TEST(Triggers, ATriggerRidingOnABodyFollowsIt) {
  PhysicsWorld world({{0, 0, 0}});
  addTrigger(world, {0, 0, 10}, {2, 2, 2}, 1);
  BodyDesc d;
  BodyId car = world.createBody(d);
  ColliderDesc sensor;
  sensor.body = car;
  sensor.isTrigger = true;
  sensor.shape = SphereShape{{}, 0.5f};
  sensor.pose.position = {0, 0, 2};
  ColliderId mine = world.createCollider(sensor);
  // Copied from the sensor, so the body and the trigger flag must both be reset. Without a body
  // the pose is a world position, no longer an offset from the car.
  ColliderDesc wall = sensor;
  wall.body = BodyId::None;
  wall.isTrigger = false;
  wall.shape = BoxShape{{}, {2, 2, 1}};
  wall.pose.position = {0, 0, 6};
  ColliderId solid = world.createCollider(wall);
  world.setVelocity(car, {0, 0, 5});
  Tally t;
  t.run(world, 100);
  // The sensor sweeps through the wall (z 5.5 to 6.5) and the other trigger (z 9 to 11) without
  // being pushed: one enter and one exit for the wall, none for trigger against trigger.
  ASSERT_EQ(t.all.triggerEnter.size(), 1u);
  EXPECT_EQ(t.all.triggerEnter[0].trigger, mine);
  EXPECT_EQ(t.all.triggerEnter[0].other, solid);
  ASSERT_EQ(t.all.triggerExit.size(), 1u);
  EXPECT_NEAR(world.velocity(car).z, 5.0f, 1e-4f);
}

TEST(Collisions, BeginIsReportedOnceForAContactThatLasts) {
  PhysicsWorld world;
  ColliderId ground = rigs::addGround(world, 1);
  rigs::BodyWithCollider box = dropBox(world, {0, 2, 0});
  // Static pieces overlapping each other never report.
  rigs::addStaticBox(world, {20, 0, 0}, {2, 2, 2});
  // Spans x 19.5 to 21.5 against the first box's 19 to 21, and both also reach into the ground
  // slab, so several static overlaps exist that must stay silent.
  rigs::addStaticBox(world, {20.5f, 0, 0}, {2, 2, 2});
  Tally t;
  t.run(world, 100);
  ASSERT_EQ(t.all.collisionBegin.size(), 1u);
  const CollisionEvent& e = t.all.collisionBegin[0];
  // Which collider comes first in the pair is not assumed. When the box is b, the normal and the
  // relative velocity are negated below to give the same view.
  bool boxFirst = e.a == box.collider;
  EXPECT_EQ(boxFirst ? e.b : e.a, ground);
  EXPECT_EQ(boxFirst ? e.userIdB : e.userIdA, 1u);
  // The normal points from b to a, and a hit the ground at ~ sqrt(2 g 1.5) m/s.
  Vector3 upFromGround = boxFirst ? e.normal : -e.normal;
  EXPECT_NEAR(upFromGround.y, 1.0f, 1e-3f);
  Vector3 boxVelocity = boxFirst ? e.relativeVelocity : -e.relativeVelocity;
  // The box falls 1.5 m before touching, giving about 5.42 m/s. One step changes the speed by
  // about 0.2 m/s, so the tolerance has to allow for contact landing on either side of the exact
  // moment.
  EXPECT_NEAR(boxVelocity.y, -std::sqrt(2 * 9.81f * 1.5f), 0.3f);
  EXPECT_NEAR(e.point.y, 0.0f, 0.05f);
  EXPECT_TRUE(t.all.collisionEnd.empty());
  // Lifting the box clear breaks the contact. Two steps of falling from y = 10 cover only about 1
  // cm, so no second begin can occur.
  world.setPosition(box.body, {0, 10, 0}, true);
  t.run(world, 2);
  ASSERT_EQ(t.all.collisionEnd.size(), 1u);
  EXPECT_EQ(t.all.collisionBegin.size(), 1u);
}

TEST(Collisions, LayersThatDontCollidePassThrough) {
  PhysicsWorld world;
  world.setLayerCollision(3, 0, false);
  // Set as (3, 0) and read as (0, 3): the rule has to hold in both orders.
  EXPECT_FALSE(world.layersCollide(0, 3));
  rigs::addGround(world);
  BodyDesc d;
  d.pose.position = {0, 2, 0};
  BodyId ghost = world.createBody(d);
  ColliderDesc c;
  c.body = ghost;
  c.layer = 3;
  world.createCollider(c);
  Tally t;
  t.run(world, 100);
  EXPECT_LT(world.pose(ghost).position.y, -5.0f);
  EXPECT_TRUE(t.all.collisionBegin.empty());
}

// Along +Z from the origin lie the trigger (z 4 to 6), nearBox (9 to 11) and farBox (19 to 21).
// The ball and the ramp stand aside at x = 5 and x = -5, so rays down the middle miss them.
struct RayWorld : ::testing::Test {
  PhysicsWorld world;
  ColliderId nearBox, farBox, trigger, ball, mesh;
  void SetUp() override {
    ColliderDesc d;
    d.shape = BoxShape{{}, {2, 2, 2}};
    d.pose.position = {0, 0, 10};
    d.layer = 1;
    d.userId = 10;
    nearBox = world.createCollider(d);
    d.pose.position = {0, 0, 20};
    d.layer = 2;
    d.userId = 20;
    farBox = world.createCollider(d);
    trigger = addTrigger(world, {0, 0, 5}, {2, 2, 2});
    // The shape's own centre adds to the pose: 9 + 1 puts the ball at z = 10. The descriptor is
    // reused, so fields not reassigned carry over, and the ball and mesh keep user id 20.
    d.shape = SphereShape{{0, 0, 1}, 1.0f};  // centre offset inside the collider
    d.pose.position = {5, 0, 9};
    d.layer = 0;
    ball = world.createCollider(d);
    // A two-triangle ramp rising along +Z under x = -5.
    MeshShape m;
    m.vertices = {{-6, 0, 0}, {-4, 0, 0}, {-6, 2, 10}, {-4, 2, 10}};
    // Both triangles are wound so that their normals face up the same way, along (0, 20, -4),
    // which normalises to the (0, 0.98058, -0.19612) expected of the ramp.
    m.indices = {0, 2, 1, 1, 2, 3};
    d.shape = m;
    d.pose.position = {};
    mesh = world.createCollider(d);
  }
};

TEST_F(RayWorld, RaycastsReturnTheFirstHitTheMaskAllows) {
  // Distances are in metres whatever the direction's length: {0, -2, 0} from y = 5 still gives 4
  // to the box top at y = 1. Mask 1u << 2 skips nearBox on layer 1 and reaches farBox at 19, and a
  // limit of 8 stops short of the face at 9. Halfway up the ramp, at z = 5, the surface is at y =
  // 1.
  struct Case {
    Vector3 origin, direction;
    float maxDistance;
    std::uint32_t mask;
    bool triggers;
    ColliderId expected;
    float distance;
    Vector3 normal;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 1}, 100, kAllLayers, false, nearBox, 9, {0, 0, -1}},
      {{0, 0, 0}, {0, 0, 1}, 100, kAllLayers, true, trigger, 4, {0, 0, -1}},
      {{0, 0, 0}, {0, 0, 1}, 100, 1u << 2, false, farBox, 19, {0, 0, -1}},
      {{0, 0, 0}, {0, 0, 1}, 8, kAllLayers, false, ColliderId::None, 0, {}},
      {{0, 0, 30}, {0, 0, -1}, 100, kAllLayers, false, farBox, 9, {0, 0, 1}},
      {{0, 5, 10}, {0, -2, 0}, 100, kAllLayers, false, nearBox, 4, {0, 1, 0}},
      {{5, 5, 10}, {0, -1, 0}, 100, kAllLayers, false, ball, 4, {0, 1, 0}},
      {{-5, 5, 5}, {0, -1, 0}, 100, kAllLayers, false, mesh, 4, {0, 0.98058f, -0.19612f}},
  };
  for (const Case& c : cases) {
    auto hit = world.raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
    SCOPED_TRACE(static_cast<int>(&c - cases));
    if (c.expected == ColliderId::None) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(Vector3::distance(hit->normal, c.normal), 0, 1e-3f);
    Vector3 expectedPoint = c.origin + c.direction.normalized() * c.distance;
    EXPECT_NEAR(Vector3::distance(hit->point, expectedPoint), 0, 1e-3f);
    EXPECT_EQ(hit->userId, world.colliderUserId(c.expected));
  }
}

// The distance is how far the centre travels, 9 - 0.5 = 8.5, while the point is on the box face at
// z = 9.
TEST_F(RayWorld, SphereCastStopsARadiusShort) {
  auto hit = world.sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, nearBox);
  EXPECT_NEAR(hit->distance, 8.5f, 0.02f);
  EXPECT_NEAR(hit->point.z, 9.0f, 0.02f);
  // Grazes past the box edge that a ray would miss.
  EXPECT_FALSE(world.raycast({1.3f, 0, 0}, {0, 0, 1}, 15));
  // The path runs 0.3 m outside the box edge at x = 1, less than the 0.5 radius.
  EXPECT_TRUE(world.sphereCast({1.3f, 0, 0}, 0.5f, {0, 0, 1}, 15));
}

TEST_F(RayWorld, DisabledCollidersAreNotHit) {
  world.setColliderEnabled(nearBox, false);
  EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100)->collider, farBox);
  world.setColliderEnabled(nearBox, true);
  EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 100)->collider, nearBox);
}

// The kept areas behind rayMeetsAnything answer as a ray through the whole world would,
// while pieces move in and out of them, come and go, and bodies fall through the rays.
TEST_F(RayWorld, MeetsAnythingAgreesWithRaycastWhilePiecesMoveComeAndGo) {
  rigs::BodyWithCollider box = dropBox(world, {0, 6, 10});
  ColliderDesc slider;
  slider.shape = BoxShape{{}, {3, 1, 3}};
  slider.pose.position = {60, 0, 0};
  ColliderId moving = world.createCollider(slider);
  ColliderId extra = ColliderId::None;
  int checked = 0, met = 0;
  // Each call tries 49 x 18 starting points with two masks and two directions, 3,528 rays. A
  // failed ASSERT leaves only this lambda, so the stepping loop carries on.
  auto compare = [&](const char* when) {
    SCOPED_TRACE(when);
    for (float x = -8; x <= 64; x += 1.5f)
      for (float z = -2; z <= 24; z += 1.5f)
        for (std::uint32_t mask : {kAllLayers, 1u << 2})
          for (Vector3 dir : {Vector3{0, -1, 0}, Vector3{0.3f, -1, 0.2f}}) {
            // A straight-down ray of length 6 from y = 4 ends at y = -2, below the tops of the
            // fixture's boxes and the ramp.
            Vector3 from{x, 4, z};
            bool expected = world.raycast(from, dir, 6, mask).has_value();
            ASSERT_EQ(world.rayMeetsAnything(from, dir, 6, mask), expected)
                << x << " " << z << " mask " << mask;
            ++checked;
            met += expected;
          }
  };
  compare("at the start");
  for (int step = 0; step < 40; ++step) {
    // The slider crosses the boxes' lane and back, as a hazard sweeping a track does.
    world.setColliderPose(moving, {{60.0f - 3.0f * static_cast<float>(step), 0, 10}, {}});
    // Present for the comparisons at steps 10, 15 and 20 and gone by the one at 25, so both its
    // arrival and its removal have to show in the answers.
    if (step == 10) extra = rigs::addStaticBox(world, {30, 0, 5}, {4, 1, 4});
    if (step == 25) world.destroyCollider(extra);
    world.step(kStep);
    if (step % 5 == 0) compare("while things move");
  }
  EXPECT_GT(world.pose(box.body).position.y, -1);  // the box came to rest on the one below
  // Agreement would prove little if each ray hit or each ray missed, so both outcomes must have
  // occurred.
  EXPECT_GT(met, 0);
  EXPECT_LT(met, checked);
}

}  // namespace
}  // namespace engine::physics
