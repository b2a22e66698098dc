/*
 * Tests the route geometry on its own first, then computer-driven cars in a simulated world. The
 * route tests build RoutePath from hand-made points and compare projections, wrapping and turn
 * angles with known values or with a plain search. The car tests load a track with one or more
 * cars, run fixed 0.02 s frames and read the driver's laps, resets and progress next to the car's
 * own speed and position. Some of them edit the scene's JSON before loading, to open the route,
 * raise it or block it.
 */
#include <cmath>
#include <random>
#include <vector>

#include "CarFixture.h"
#include "engine/console/ConsoleExtensions.h"

using engine::Vector3;
using engine::vehicles::CarAIDriver;
using engine::vehicles::CarController;
using engine::vehicles::RoutePath;

namespace {

/// The lap of loop.json starts at (40, 0, -60) heading +Z.
carscene::CarSpec onLoop(const std::string& name, bool driver,
                         const std::string& tag = "Untagged") {
  carscene::CarSpec s;
  s.name = name;
  s.position[0] = 40;
  // One unit above the route's start, so the car drops onto the road in the first frames.
  s.position[1] = 1;
  s.position[2] = -60;
  s.tag = tag;
  if (driver) s.extra.push_back({{"type", "CarAIDriver"}});
  return s;
}

// NaN needs its own check: comparisons with it are false, so std::min and std::max below would
// pass over it in silence.
bool finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

TEST(RoutePathTest, MeasuresProjectsAndWrapsAClosedSquare) {
  // Four sides of 10, the last one added by closing the route from (10, 0, 0) back to the origin,
  // give 40 in all.
  RoutePath square({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, true);
  EXPECT_EQ(square.segmentCount(), 4);
  EXPECT_FLOAT_EQ(square.length(), 40);
  struct Case {
    Vector3 p;
    int segment;
    float along, distance;
  };
  // Each point lies outside a different side. For (11, 0, 1) that is the third side, which runs
  // from z = 10 down to z = 0: 20 for the sides before it plus 9 gives 29 along, at distance 1.
  for (Case k : {Case{{-1, 0, 5}, 0, 5, 1}, Case{{5, 0, 12}, 1, 15, 2}, Case{{11, 0, 1}, 2, 29, 1},
                 Case{{5, 0, -3}, 3, 35, 3}}) {
    auto spot = square.nearest(k.p);
    EXPECT_EQ(spot.segment, k.segment);
    EXPECT_NEAR(spot.along, k.along, 1e-4f);
    EXPECT_NEAR(spot.distance, k.distance, 1e-4f);
  }
  // A closed route wraps both ways: 45 becomes 5, and -5 becomes 35, halfway along the last side.
  EXPECT_EQ(square.pointAt(45), (Vector3{0, 0, 5}));
  EXPECT_EQ(square.pointAt(-5), (Vector3{5, 0, 0}));
  // The first point has a corner only because the route is closed: the last side arrives there at
  // a right angle, and acos(0) is that angle in radians.
  EXPECT_NEAR(square.turnAt(0), std::acos(0.0f), 1e-5f);
  // Tracking near the last segment finds the first one across the seam.
  EXPECT_EQ(square.nearestAround({-1, 0, 1}, 3, 1).segment, 0);

  RoutePath open({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, false);
  EXPECT_EQ(open.segmentCount(), 2);
  // An open route does not wrap: 50 is past its length of 20, so the last point is returned.
  EXPECT_EQ(open.pointAt(50), (Vector3{10, 0, 10}));
  // Nothing arrives at the start of an open route, so there is no turn to measure.
  EXPECT_EQ(open.turnAt(0), 0);
  // A single point makes no segment, even when the route is asked to close.
  EXPECT_EQ(RoutePath({{1, 2, 3}}, true).segmentCount(), 0);
}

// The search of the whole route passes over far segments by their bounds, and still finds
// what trying every segment in turn finds, to the bit, ties between neighbours included.
TEST(RoutePathTest, NearestIsTheFirstNearestOfEverySegment) {
  std::vector<Vector3> points;
  for (int i = 0; i < 240; ++i) {
    float a = static_cast<float>(i) * 0.11f;
    // A climbing spiral that comes back over itself, with a straight that doubles back.
    points.push_back({40 * std::cos(a) + (i % 60 < 5 ? 3.0f : 0.0f), 0.3f * static_cast<float>(i),
                      25 * std::sin(2 * a)});
  }
  for (bool closed : {true, false}) {
    RoutePath path(points, closed);
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-60, 60), up(-10, 90);
    // Route points are where ties arise: points[17] ends segment 16 and starts segment 17, and on
    // equal distances the lower index has to win.
    std::vector<Vector3> queries = {points[0], points[17], points[239], {0, 0, 0}};
    for (int i = 0; i < 400; ++i) queries.push_back({across(random), up(random), across(random)});
    for (Vector3 q : queries) {
      engine::vehicles::RouteSpot first;
      // Starts at infinity so that the first segment tried is taken.
      first.distance = INFINITY;
      for (int s = 0; s < path.segmentCount(); ++s) {
        // A reach of 0 limits the search to segment s alone, which turns this loop into the plain
        // one-by-one search to compare with.
        engine::vehicles::RouteSpot spot = path.nearestAround(q, s, 0);
        // Strictly less, so the earlier of two equally near segments is kept.
        if (spot.distance < first.distance) first = spot;
      }
      engine::vehicles::RouteSpot found = path.nearest(q);
      SCOPED_TRACE(testing::Message() << q.x << " " << q.y << " " << q.z << " closed " << closed);
      EXPECT_EQ(found.segment, first.segment);
      EXPECT_EQ(found.along, first.along);
      EXPECT_EQ(found.distance, first.distance);
    }
  }
}

TEST(RoutePathTest, ALoopsTurnOverIsNoCornerButABendOnItStillIs) {
  // A vertical circle drifting sideways, its normals toward its middle; then the same circle
  // seen as a level bend (normals up).
  std::vector<Vector3> points, normals;
  for (int i = 0; i <= 24; ++i) {
    float a = 2 * engine::mathf::kPi * static_cast<float>(i) / 24;
    // The circle has radius 12 around height 12. At i = 0 the point is at the bottom with its
    // normal up; at i = 12 it is at height 24 with its normal down. The sideways drift adds up to
    // 12, which keeps the end apart from the start.
    points.push_back({0.5f * static_cast<float>(i), 12 - 12 * std::cos(a), 12 * std::sin(a)});
    normals.push_back({0, std::cos(a), -std::sin(a)});
  }
  RoutePath loop(points, false, normals);
  RoutePath bare(points, false);
  ASSERT_TRUE(loop.hasNormals());
  EXPECT_FALSE(bare.hasNormals());
  for (int i = 1; i < 24; ++i) {
    // Each of the 24 steps turns by 15 degrees, about 0.26 rad, so the plain turn is above 0.2,
    // while the turn toward the normal must not count as a corner.
    EXPECT_GT(loop.turnAt(i), 0.2f) << i;
    EXPECT_LT(loop.cornerTurnAt(i), 0.01f) << i;
    // Without normals there is nothing to tell a loop from a bend, so the whole turn counts.
    EXPECT_FLOAT_EQ(bare.cornerTurnAt(i), bare.turnAt(i)) << i;
    EXPECT_NEAR(loop.normal(i).magnitude(), 1, 1e-5f);
  }
  std::vector<Vector3> flat, ups;
  for (Vector3 p : points) {
    // Height becomes z and the drift is dropped, which lays the circle flat. With normals up, its
    // turn is all sideways and counts in full.
    flat.push_back({p.z, 0, p.y});
    ups.push_back(Vector3::up());
  }
  RoutePath bend(flat, false, ups);
  for (int i = 1; i < 24; ++i) EXPECT_NEAR(bend.cornerTurnAt(i), bend.turnAt(i), 1e-4f) << i;
  // A route given no normals answers with straight up.
  EXPECT_EQ(bare.normal(3), Vector3::up());
}

TEST_F(CarFixture, ComputerDriverLapsAClosedRouteWithTurnsAndABump) {
  load("loop.json", {onLoop("Car", true)});
  CarController& c = car();
  auto* ai = c.getComponent<CarAIDriver>();
  float lowest = 1, fastest = 0, highest = 0;
  int i = 0;
  // 50 frames of 0.02 s make a second, so this gives up after 90 s if two laps are not done.
  for (; i < 50 * 90 && ai->laps < 2; ++i) {
    world.runFrame(0.02);
    ASSERT_TRUE(finite(position(c))) << "step " << i;
    lowest = std::min(lowest, upright(c));
    fastest = std::max(fastest, c.speed);
    highest = std::max(highest, position(c).y);
  }
  EXPECT_EQ(ai->laps, 2);
  EXPECT_EQ(ai->resets, 0);
  EXPECT_GT(lowest, 0.8f);
  EXPECT_GT(fastest, 60) << "km/h on the straights";
  EXPECT_GT(highest, 1.2f) << "over the bump";
  // 3500 frames. Two laps are about 980 m, so the car has to average at least 14 m/s, about 50
  // km/h.
  EXPECT_LT(i, 50 * 70) << "two laps of about 490 m in well under 70 s";
  EXPECT_LT(ai->route->path().nearest(position(c)).distance, 6) << "still on the route";
}

TEST_F(CarFixture, ComputerDriverPutsACarOnItsRoofBackOnTheRoute) {
  carscene::CarSpec upsideDown = onLoop("Car", true);
  // Ten units to the side of the route's start and lying on its roof, so the driver cannot simply
  // drive on.
  upsideDown.position[0] = 30;
  upsideDown.position[1] = 3;
  upsideDown.roll = 180;
  load("loop.json", {upsideDown});
  CarController& c = car();
  auto* ai = c.getComponent<CarAIDriver>();
  // The two waits bracket the delay: no reset after 2 s, exactly one by 4 s.
  seconds(2);
  EXPECT_EQ(ai->resets, 0) << "waits before putting it back";
  seconds(2);
  EXPECT_EQ(ai->resets, 1);
  EXPECT_GT(upright(c), 0.95f);
  // Taken after the reset, so being put back on the route does not count toward the 30.
  float before = ai->progress;
  seconds(5);
  EXPECT_GT(ai->progress - before, 30) << "drives on";
  EXPECT_EQ(ai->resets, 1);
}

TEST_F(CarFixture, ComputerDriverBacksOutWhenItCannotGetOn) {
  nlohmann::json scene = carscene::track("loop.json", {onLoop("Car", true)});
  // The wall is 1 deep around z = -55, so its near face is 4.5 ahead of the car's starting
  // position, and it spans x from 37 to 43 across the lane.
  scene["objects"].push_back(nlohmann::json::parse(
      R"({"name": "Wall", "position": [40, 1, -55], "components": [{"type": "BoxCollider", "size": [6, 2, 1]}]})"));
  load(scene);
  CarController& c = car();
  bool reversed = false;
  for (int i = 0; i < 50 * 4; ++i) {
    world.runFrame(0.02);
    // Asks for reverse gear and backward speed together, so a car that merely bounces off the wall
    // does not count. The result is kept, since the car may go forward again later.
    reversed = reversed || (c.currentGear == -1 && c.forwardSpeed() < -0.5f);
  }
  EXPECT_TRUE(reversed);
}

TEST_F(CarFixture, ComputerDriverStopsAtTheEndOfAnOpenRoute) {
  nlohmann::json scene = carscene::track("loop.json", {onLoop("Car", true)});
  for (auto& o : scene["objects"])
    if (o["name"] == "Route") {
      o["components"][0]["closed"] = false;
      // Keeps three waypoints of the first straight, so the route now ends near z = 60, where the
      // car is expected to stop.
      o["children"] = nlohmann::json::array({o["children"][0], o["children"][3], o["children"][6]});
    }
  load(scene);
  CarController& c = car();
  seconds(20);
  EXPECT_LT(c.speed, 1);
  EXPECT_NEAR(position(c).z, 60, 8) << "at the last waypoint";
  EXPECT_EQ(c.getComponent<CarAIDriver>()->laps, 0);
}

TEST_F(CarFixture, AutopilotDrivesThePlayersCarAndGivesItBack) {
  // The other car comes first and has no tag, so picking the first car found would fail. Neither
  // car has a driver component yet; switching the autopilot on must add it.
  load("loop.json", {onLoop("Npc", false), onLoop("Car", false, "Player")});
  CarController& c = car();
  c.canControl = true;
  auto& autopilot = engine::ConsoleExtensions::global().autopilot;
  ASSERT_TRUE(autopilot);
  std::string why;
  ASSERT_TRUE(autopilot(true, &why)) << why;
  auto* ai = c.getComponent<CarAIDriver>();
  ASSERT_NE(ai, nullptr);
  EXPECT_TRUE(ai->autopilot);
  EXPECT_EQ(car("Npc").getComponent<CarAIDriver>(), nullptr);
  for (int i = 0; i < 50 * 10; ++i) {
    c.canControl = true;  // the gameplay controller's grant does not take the wheel back
    world.runFrame(0.02);
  }
  EXPECT_GT(ai->progress, 100);
  ASSERT_TRUE(autopilot(false, &why)) << why;
  // Switching off disables the driver component but leaves it on the car.
  EXPECT_FALSE(ai->enabled());
  seconds(0.1f);
  EXPECT_EQ(c.throttleInput(), 0) << "back to the player, who presses nothing";
}

TEST_F(CarFixture, AutopilotWithoutAPlayerCarSaysSo) {
  load("loop.json", {onLoop("Car", false)});
  std::string why;
  EXPECT_FALSE(engine::ConsoleExtensions::global().autopilot(true, &why));
  EXPECT_EQ(why, "no player car in the scene");
}

TEST_F(CarFixture, ComputerDriverKeepsBehindACarStandingInItsLane) {
  // A car stands on the straight, 90 m down the route; the driver comes up behind it. Seeing
  // it from the start, it stops behind without touching it; without a follow distance it
  // runs into it.
  for (float follow : {100.0f, 0.0f}) {
    carscene::CarSpec standing = onLoop("Standing", false);
    standing.position[2] = 30;
    // Made without a driver because the entry added below carries its own followDistance.
    carscene::CarSpec driven = onLoop("Car", false);
    driven.extra.push_back({{"type", "CarAIDriver"}, {"followDistance", follow}});
    // A new world for each pass, so a car pushed in one pass cannot affect the next. The physics
    // system is attached before the scene is loaded.
    engine::World fresh;
    engine::PhysicsSystem freshPhysics(fresh);
    std::string why;
    ASSERT_TRUE(carscene::load(fresh, carscene::track("loop.json", {standing, driven}), &why))
        << why;
    auto find = [&](const char* name) {
      return fresh.findObject(name, false)->getComponent<CarController>();
    };
    for (int i = 0; i < 50; ++i) fresh.runFrame(0.02);  // both cars settle on the road
    // Measured after the settling second, so the drop onto the road is not taken for a push.
    Vector3 before = position(*find("Standing"));
    for (int i = 0; i < 15 * 50; ++i) fresh.runFrame(0.02);
    float pushed = (position(*find("Standing")) - before).magnitude();
    // Both cars point along +Z, so this is the gap between their positions, not between their
    // bumpers.
    float gap = position(*find("Standing")).z - position(*find("Car")).z;
    if (follow > 0) {
      EXPECT_LT(pushed, 0.2f);
      EXPECT_GT(gap, 5.0f) << "stopped behind, not against it";
      EXPECT_LT(find("Car")->speed, 2.0f);
    } else {
      EXPECT_GT(pushed, 1.0f) << "without a follow distance nothing holds it back";
    }
  }
}

TEST_F(CarFixture, ACarOnTheGridBehindAnOpenRoutesStartIsNotPutBack) {
  // 30 m behind the first waypoint: farther from the route than "off the route" allows, but
  // on its way to the start, as a rival on the starting grid is.
  carscene::CarSpec grid = onLoop("Car", true);
  grid.position[2] = -90;
  nlohmann::json scene = carscene::track("loop.json", {grid});
  for (auto& o : scene["objects"])
    if (o["name"] == "Route") {
      // The straight from (40, 0, -60) to (40, 0, 60), open.
      o["components"][0]["closed"] = false;
      o["children"] = nlohmann::json::array({o["children"][0], o["children"][3], o["children"][6]});
    }
  load(scene);
  seconds(10);
  auto* driver = car().getComponent<CarAIDriver>();
  EXPECT_EQ(driver->resets, 0);
  EXPECT_GT(driver->progress, 20) << "drove onto the route and along it";
}

// Over a rise in the route the driver keeps to its share of the top speed there; on flat
// road it drives at its own speed; a share of 1 drives the same everywhere, step for step.
TEST_F(CarFixture, ComputerDriverKeepsItsRoughRoadShareOverARiseOnly) {
  // Holds the highest speeds in km/h seen in two short strips of the lap, and where the car was at
  // the end.
  struct Drive {
    float overRise = 0, onFlat = 0;
    Vector3 end;
  };
  auto drive = [&](float share, bool rise) {
    nlohmann::json scene = carscene::track("loop.json", {onLoop("Car", true)});
    for (auto& o : scene["objects"])
      if (o["name"] == "Route" && rise) o["children"][3]["position"][1] = 1.0;  // over the bump
    load(scene);
    CarController& c = car();
    auto* ai = c.getComponent<CarAIDriver>();
    ai->maxSpeed = 150;
    ai->roughShare = share;
    Drive d;
    for (int i = 0; i < 50 * 40 && ai->laps < 1; ++i) {
      world.runFrame(0.02);
      Vector3 p = position(c);
      // Both strips are 8 long around z = 0: one on the straight at x = 40, where the rise is put,
      // the other on the far side of the loop.
      if (std::fabs(p.z) < 4 && p.x > 20) d.overRise = std::max(d.overRise, c.speed);
      if (std::fabs(p.z) < 4 && p.x < -20) d.onFlat = std::max(d.onFlat, c.speed);
    }
    d.end = position(c);
    return d;
  };
  Drive careful = drive(0.3f, true);
  // A share of 0.3 of 150 is 45 km/h, with 3 allowed on top. On the flat straight the same driver
  // has to pass 60.
  EXPECT_LT(careful.overRise, 0.3f * 150 + 3) << "km/h over the rise";
  EXPECT_GT(careful.onFlat, 0.3f * 150 + 15) << "km/h on the flat straight";
  Drive bold = drive(1, true);
  EXPECT_GT(bold.overRise, careful.overRise + 15);
  Drive flat = drive(0.3f, false), same = drive(1, false);
  // Compared exactly, which works because the same scene and the same frames give the same run.
  EXPECT_EQ(flat.end, same.end) << "no rise, nothing to slow down for";
}
