/*
 * Checks where a replay's trackside cameras stand along a route and how its clock is written. Each
 * camera found is measured against the nearest stretch of road, which bounds its distance without
 * fixing the side it stands on. The clock cases pair a time in seconds with its exact text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/replay/Playback.h"  // clockText
#include "game/replay/ReplayView.h"

namespace {

using engine::Vector3;

// Distance from p to the segment a-b, in the ground plane.
float besideBy(Vector3 p, Vector3 a, Vector3 b) {
  Vector3 ab = b - a, ap = p - a;
  // Projects p onto the line and clamps to the segment's ends. It divides by the squared length on
  // the ground, so the two ends must differ there; the caller leaves out repeated points for this
  // reason.
  float t = std::clamp((ap.x * ab.x + ap.z * ab.z) / (ab.x * ab.x + ab.z * ab.z), 0.0f, 1.0f);
  Vector3 on = a + ab * t;
  return std::hypot(p.x - on.x, p.z - on.z);
}

TEST(TracksideCameras, StandEvenlyBesideTheRoadAndAboveIt) {
  struct Case {
    const char* what;
    std::vector<Vector3> route;
    float spacing;
    std::size_t cameras;
  };
  // The corner is 50 + 100 = 150 m long, so its cameras come at 0, 70 and 140, the second 20 m
  // into the second leg. Starting afresh at each leg would not keep that spacing.
  const Case cases[] = {
      {"a straight", {{0, 0, 0}, {0, 0, 200}}, 70, 3},  // at 0, 70, 140
      {"a corner, the spacing carried round it", {{0, 0, 0}, {0, 0, 50}, {100, 0, 50}}, 70, 3},
      {"short legs", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 160}}, 70, 3},
      {"a repeated point", {{0, 0, 0}, {0, 0, 0}, {0, 0, 100}}, 70, 2},
      {"too short to space", {{0, 0, 0}}, 70, 0},
      {"no spacing", {{0, 0, 0}, {0, 0, 100}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Vector3> spots = replay::ReplayView::tracksideSpots(c.route, c.spacing);
    ASSERT_EQ(spots.size(), c.cameras);
    for (const Vector3& spot : spots) {
      EXPECT_GT(spot.y, 3.0f) << "above the road, to see over its barriers";
      float nearest = 1e9f;
      for (std::size_t i = 0; i + 1 < c.route.size(); ++i)
        if (Vector3::distance(c.route[i], c.route[i + 1]) > 0)
          nearest = std::min(nearest, besideBy(spot, c.route[i], c.route[i + 1]));
      EXPECT_GT(nearest, 8.0f) << "off the road";
      EXPECT_LT(nearest, 25.0f) << "close enough to show the car";
    }
  }
  // Along a straight, one every 70 m from its start.
  const std::vector<Vector3> straight =
      replay::ReplayView::tracksideSpots({{0, 0, 0}, {0, 0, 200}}, 70);
  for (std::size_t i = 0; i < straight.size(); ++i)
    EXPECT_FLOAT_EQ(straight[i].z, 70.0f * static_cast<float>(i));
}

TEST(ReplayClock, ShowsMinutesSecondsAndTenthsNeverAhead) {
  // Tenths are cut, not rounded: 59.95 shows 0:59.9, where rounding would show a full minute too
  // early. 106.3 must still end in .3 although its nearest double lies just below it.
  const std::pair<double, const char*> cases[] = {
      {0, "0:00.0"},     {-3, "0:00.0"}, {0.05, "0:00.0"},  {0.1, "0:00.1"},     {9.99, "0:09.9"},
      {59.95, "0:59.9"}, {60, "1:00.0"}, {106.3, "1:46.3"}, {600.04, "10:00.0"},
  };
  for (auto [seconds, text] : cases) EXPECT_EQ(replay::clockText(seconds), text) << seconds;
}

}  // namespace
