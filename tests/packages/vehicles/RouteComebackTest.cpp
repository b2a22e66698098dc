#include <cmath>
#include <vector>

#include "CarFixture.h"
#include "packages/vehicles/RouteComeback.h"

using engine::Vector3;
using engine::vehicles::CarAIDriver;
using engine::vehicles::CarController;
using engine::vehicles::FallCounter;
using engine::vehicles::kFallsBeforeSkip;
using engine::vehicles::RoutePath;
using engine::vehicles::waypointPast;
using engine::vehicles::waypointReached;

namespace {

/// Waypoints along +Z at these distances, from z = 0.
RoutePath straight(const std::vector<float>& at, bool closed = false) {
  std::vector<Vector3> points;
  for (float z : at) points.push_back({0, 0, z});
  return RoutePath(points, closed);
}

}  // namespace

TEST(RouteComebackTest, TheComebackWaypointIsNeverAheadOfTheReach) {
  // Uneven spacing, so a waypoint "nearest" the reach is often the one ahead of it.
  RoutePath path = straight({0, 10, 40, 45, 100, 300, 310});
  struct Case {
    float reached;
    int waypoint;
  };
  const Case cases[] = {
      {-5, 0},  {0, 0},   {9.9f, 0}, {10, 1},  {39.5f, 1}, {44, 2},  {45, 3}, {99, 3},
      {100, 4}, {299, 4}, {300, 5},  {305, 5}, {310, 5},   {999, 5},  // the last point of an open
                                                                      // route is never a comeback
  };
  for (const Case& c : cases) {
    int w = waypointReached(path, c.reached);
    EXPECT_EQ(w, c.waypoint) << "reached " << c.reached;
    EXPECT_LE(path.startOf(w), std::max(c.reached, 0.0f)) << "reached " << c.reached;
  }
  // A closed route's reach counts on round the laps; the waypoint is the lap's own.
  RoutePath lap = straight({0, 50, 100}, /*closed=*/true);
  float len = lap.length();
  EXPECT_EQ(waypointReached(lap, 2 * len + 60), 1);
  EXPECT_EQ(waypointReached(lap, len - 1), 2);
}

TEST(RouteComebackTest, ThreeFallsInARowAtOneSpotAndNoMore) {
  FallCounter falls;
  EXPECT_EQ(falls.fellAt(100), 1);
  EXPECT_EQ(falls.fellAt(110), 2) << "within the spot's reach";
  EXPECT_EQ(falls.fellAt(95), kFallsBeforeSkip);
  EXPECT_FLOAT_EQ(falls.spot(), 100) << "the spot is where the first fall came";
  EXPECT_EQ(falls.fellAt(400), 1) << "another spot starts a new count";
  EXPECT_EQ(falls.fellAt(405), 2);
  falls.clear();
  EXPECT_EQ(falls.fellAt(405), 1) << "put down past it, the count starts again";
}

TEST(RouteComebackTest, PastTheSpotOnRoadAndBehindTheLeader) {
  RoutePath path = straight({0, 20, 40, 60, 80, 100, 120, 140});
  auto everywhere = [](int) { return true; };
  // The first waypoint at least 15 m past the spot.
  EXPECT_EQ(waypointPast(path, 30, INFINITY, everywhere), 3);
  EXPECT_EQ(waypointPast(path, 45, INFINITY, everywhere), 3) << "15 m on is on it";
  EXPECT_EQ(waypointPast(path, 46, INFINITY, everywhere), 4);
  // Not onto the gap's open air: waypoints 3 and 4 have no road under them.
  EXPECT_EQ(waypointPast(path, 30, INFINITY, [](int w) { return w != 3 && w != 4; }), 5);
  // Behind the leader by 15 m or none yet: the car waits.
  EXPECT_EQ(waypointPast(path, 30, 75, everywhere), 3);
  EXPECT_EQ(waypointPast(path, 30, 70, everywhere), -1);
  EXPECT_EQ(waypointPast(path, 30, 10, everywhere), -1) << "the leader is behind the spot";
  EXPECT_EQ(waypointPast(path, 30, 95, [](int w) { return w != 3 && w != 4; }), -1)
      << "the first road past the spot is ahead of the leader";
  // The end of an open route is no place to come back.
  EXPECT_EQ(waypointPast(path, 120, INFINITY, everywhere), -1);
  // Round a closed route's start, in the next lap's distances.
  RoutePath lap = straight({0, 50, 100}, /*closed=*/true);
  float len = lap.length();  // 200: back from 100 to 0 closes it
  EXPECT_EQ(waypointPast(lap, len + 110, INFINITY, everywhere), 0);
  EXPECT_EQ(waypointPast(lap, len + 110, 2 * len + 10, everywhere), -1);
  EXPECT_EQ(waypointPast(lap, len + 110, 2 * len + 15, everywhere), 0);
}

namespace {

/// A straight road on a deck 10 m up, broken by a 55 m gap no car makes from where this
/// one drives at it, the route running on over the gap to the far deck.
nlohmann::json gapScene(const std::vector<carscene::CarSpec>& cars) {
  nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [400, 1, 600]}]},
    {"name": "Near", "position": [0, 9, -47.5],
     "components": [{"type": "BoxCollider", "size": [14, 2, 105]}]},
    {"name": "Far", "position": [0, 9, 120],
     "components": [{"type": "BoxCollider", "size": [14, 2, 120]}]},
    {"name": "Route", "components": [{"type": "CarRoute", "closed": false}], "children": [
      {"name": "W0", "position": [0, 10, -90]}, {"name": "W1", "position": [0, 10, -60]},
      {"name": "W2", "position": [0, 10, -30]}, {"name": "W3", "position": [0, 10, 0]},
      {"name": "W4", "position": [0, 10, 30]}, {"name": "W5", "position": [0, 10, 65]},
      {"name": "W6", "position": [0, 10, 90]}, {"name": "W7", "position": [0, 10, 120]},
      {"name": "W8", "position": [0, 10, 175]}]}]})");
  for (const auto& c : cars) scene["objects"].push_back(carscene::car(c));
  return scene;
}

carscene::CarSpec onDeck(const std::string& name, float z, bool driver) {
  carscene::CarSpec s;
  s.name = name;
  s.position[1] = 11;
  s.position[2] = z;
  if (driver) s.extra.push_back({{"type", "CarAIDriver"}, {"maxSpeed", 60}});
  return s;
}

}  // namespace

TEST_F(CarFixture, AFallenCarComesBackBehindItsReachAndPastASpotItKeepsFallingAt) {
  load(gapScene({onDeck("Car", -90, true)}));
  CarController& c = car();
  auto* ai = c.getComponent<CarAIDriver>();
  float furthest = -1000;
  int seen = 0;
  std::vector<float> cameBackAt;
  for (int i = 0; i < 50 * 60 && position(c).z < 140; ++i) {
    float before = ai->reached;
    world.runFrame(0.02);
    if (ai->resets != seen) {
      seen = ai->resets;
      cameBackAt.push_back(position(c).z);
      if (seen < kFallsBeforeSkip) {
        EXPECT_LE(position(c).z + 90, before + 0.01f) << "reset " << seen << " came back ahead";
      }
    }
    furthest = std::max(furthest, position(c).z);
  }
  ASSERT_EQ(cameBackAt.size(), static_cast<size_t>(kFallsBeforeSkip));
  EXPECT_NEAR(cameBackAt[0], 0, 0.5f) << "the deck's last waypoint before the gap";
  EXPECT_NEAR(cameBackAt[1], 0, 0.5f);
  EXPECT_NEAR(cameBackAt[2], 65, 0.5f) << "the first road past the gap, not its open air";
  EXPECT_GT(position(c).z, 140) << "and drives on from there";
}

TEST_F(CarFixture, ACarThatKeepsFallingWaitsForTheLeaderBeforeComingBackPastTheSpot) {
  carscene::CarSpec leaderSpec = onDeck("Leader", -95, false);
  leaderSpec.position[0] = 4;  // beside the lane, behind the start
  load(gapScene({onDeck("Car", -90, true), leaderSpec}));
  CarController& c = car();
  auto* ai = c.getComponent<CarAIDriver>();
  seconds(45);
  EXPECT_EQ(ai->resets, kFallsBeforeSkip - 1) << "out of the race until the leader is by";
  EXPECT_LT(position(c).y, 5) << "still where it fell";
  // The leader gets across (by hand: it has no driver).
  auto* leader = car("Leader").getComponent<engine::Rigidbody>();
  leader->teleport({0, 11, 110}, engine::Quaternion::identity(), true);
  for (int i = 0; i < 50 && ai->resets < kFallsBeforeSkip; ++i) world.runFrame(0.02);
  EXPECT_EQ(ai->resets, kFallsBeforeSkip);
  EXPECT_NEAR(position(c).z, 65, 1) << "past the spot, behind the leader";
  EXPECT_GT(position(c).y, 9);
}
