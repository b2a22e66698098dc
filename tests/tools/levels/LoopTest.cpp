/*
 * Lays out short tracks with a loop in them and checks the result at three stages: the samples
 * along the road, the slabs built from them, and the level document written from both. The tests
 * take the loop to be piece 2 and the straight after it piece 3, which holds only as long as
 * loopTrack builds its text in that order. The last test checks that a track without a loop gets
 * none of the loop's extra fields.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "packages/vehicles/CarController.h"
#include "tools/levels/model/LevelDocument.h"
#include "tools/levels/model/TrackLayout.h"

namespace levels {
namespace {

double dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The track starts at heading 0, so the first piece alone turns the road to the heading at which
// it enters the loop. The pieces are numbered from 0: turn, straight, loop, straight, finish.
TrackLayout loopTrack(const std::string& loop, double yaw, double width) {
  std::vector<ParseError> errors;
  // The parser refuses a curve of 0 degrees, so a heading of 0 needs a straight instead.
  std::string turn = yaw == 0 ? "straight 20" : "curve " + std::to_string(yaw) + " r 200";
  std::string text = turn + "\nstraight 90\n" + loop + "\nstraight 100\nfinish\n";
  LevelDescription d = parseDescription("Test", text, errors);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].message);
  return layOut(d, {0, 0, 3000}, 0, width);
}

// Falls back to the first sample when the piece has none. The result points into the layout, which
// must outlive it.
const Sample& lastOf(const TrackLayout& t, int piece) {
  const Sample* found = &t.samples.front();
  for (const Sample& s : t.samples)
    if (s.piece == piece) found = &s;
  return *found;
}

// A slab with its own `up` is taken as part of the loop. The pointers lead into t.slabs, so the
// layout must stay alive and unchanged while they are used.
std::vector<const Slab*> loopSlabs(const TrackLayout& t) {
  std::vector<const Slab*> out;
  for (const Slab& s : t.slabs)
    if (s.up) out.push_back(&s);
  return out;
}

struct LoopCase {
  const char* piece;
  double yaw;    // heading into the loop, degrees
  double width;  // road width
  double shift;  // the way out beside the way in, m
  double radius;
};

// Where the text gives no shift, the one expected is the road's width plus 4: 14 for a width of 10
// and 16 for 12. The third case sets its own.
const LoopCase kCases[] = {
    {"loop 12", 0, 10, 14, 12},
    {"loop 16", 30, 12, 16, 16},
    {"loop 14 shift 20", -45, 10, 20, 14},
};

TEST(Loop, ComesBackDownBesideTheWayInOnTheSameHeading) {
  for (const LoopCase& c : kCases) {
    TrackLayout t = loopTrack(c.piece, c.yaw, c.width);
    const Sample* in = nullptr;
    const Sample* out = nullptr;
    double top = -1e9;
    for (std::size_t k = 1; k < t.samples.size(); ++k) {
      if (t.samples[k].piece != 2) continue;
      // The way in is the last sample before the loop, the end of the straight. Starting at k = 1
      // keeps k - 1 in range.
      if (!in) in = &t.samples[k - 1];
      out = &t.samples[k];
      top = std::max(top, t.samples[k].p.y);
    }
    ASSERT_TRUE(in && out) << c.piece;
    Vec3 moved = out->p - in->p;
    EXPECT_NEAR(moved.y, 0, 1e-9) << c.piece;
    EXPECT_NEAR(dot(moved, rightOf(c.yaw)), c.shift, 0.05) << c.piece;
    // The easing in and out carries the way out on a little past the way in.
    EXPECT_GT(dot(moved, forwardOf(c.yaw)), 0) << c.piece;
    EXPECT_LT(dot(moved, forwardOf(c.yaw)), 2 * c.radius) << c.piece;
    // Wrapped, so that headings a full turn apart count as the same.
    EXPECT_NEAR(wrapDegrees(out->yaw - c.yaw), 0, 1e-9) << c.piece;
    // Over the top and round: about the circle's width high.
    EXPECT_GT(top - in->p.y, 1.5 * c.radius) << c.piece;
    // For a radius of 12 the top must lie between 18 and 30 m above the way in, around the 24 m of
    // a plain circle.
    EXPECT_LT(top - in->p.y, 2.5 * c.radius) << c.piece;
    // The road out runs on along the heading, clear of the road in by more than its width.
    const Sample& end = lastOf(t, 3);
    EXPECT_GT(dot(end.p - in->p, rightOf(c.yaw)), c.width) << c.piece;
  }
}

TEST(Loop, SlabsJoinAndFaceTheInsideOfTheLoop) {
  for (const LoopCase& c : kCases) {
    TrackLayout t = loopTrack(c.piece, c.yaw, c.width);
    std::vector<const Slab*> slabs = loopSlabs(t);
    // Also makes sure that the division by the number of slabs below is not by zero.
    ASSERT_GT(slabs.size(), 50u) << c.piece;
    Vec3 middle;
    // The average of the slabs' midpoints lies inside the loop, so a normal that faces inwards has
    // a positive dot product with the way to it.
    for (const Slab* s : slabs) middle = middle + (s->a + s->b) * (0.5 / slabs.size());
    for (std::size_t k = 0; k < slabs.size(); ++k) {
      const Slab& s = *slabs[k];
      Vec3 along = s.b - s.a;
      EXPECT_NEAR(dot(*s.up, along), 0, 1e-6) << c.piece << " slab " << k;
      EXPECT_NEAR(s.up->length(), 1, 1e-9) << c.piece << " slab " << k;
      EXPECT_GT(dot(*s.up, middle - (s.a + s.b) * 0.5), 0) << c.piece << " slab " << k;
      if (k > 0) {
        // Each slab starts where the one before it ends; a gap here would be a step in the road.
        EXPECT_LT((slabs[k - 1]->b - s.a).length(), 1e-9) << c.piece << " slab " << k;
      }
    }
    // Upside down at the top.
    auto highest = std::max_element(slabs.begin(), slabs.end(),
                                    [](const Slab* a, const Slab* b) { return a->a.y < b->a.y; });
    EXPECT_LT((*highest)->up->y, -0.99) << c.piece;
  }
}

TEST(Loop, TheLevelFileTurnsEachSlabToItsNormalAndTheRouteFollows) {
  TrackLayout t = loopTrack("loop 14", 20, 10);
  LevelDescription d;
  d.name = "Test";
  nlohmann::ordered_json doc = levelDocument(1, d, t);
  // The road's slabs are the first child and the route is the second. The slabs are written one
  // for one in the layout's order, so the same index serves both lists.
  const auto& road = doc["objects"][0]["children"][0]["children"];
  ASSERT_EQ(road.size(), t.slabs.size());
  int looped = 0;
  for (std::size_t i = 0; i < t.slabs.size(); ++i) {
    const Slab& s = t.slabs[i];
    const auto& r = road[i]["rotation"];
    // Turning the local up axis by the written angles gives the way the slab faces in the level,
    // to be compared with the layout's normal.
    engine::Vector3 up =
        engine::Quaternion::euler(r[0].get<float>(), r[1].get<float>(), r[2].get<float>()) *
        engine::Vector3{0, 1, 0};
    if (!s.up) {
      EXPECT_FALSE(road[i].contains("tag"));
      continue;
    }
    ++looped;
    // Compared with the vehicle package's own constant, so that the tag written and the tag the
    // cars know cannot drift apart.
    EXPECT_EQ(road[i]["tag"], engine::vehicles::CarController::kLoopTag);
    EXPECT_NEAR(up.x, s.up->x, 2e-3);
    EXPECT_NEAR(up.y, s.up->y, 2e-3);
    EXPECT_NEAR(up.z, s.up->z, 2e-3);
  }
  // Without this the checks above would pass on a track with no looped slabs at all.
  EXPECT_GT(looped, 50);

  // The route goes round with the road's normals, and holds the cars to the loop's speed on
  // the way in only.
  const auto& route = doc["objects"][0]["children"][1]["components"][0];
  const auto& points = route["points"];
  const auto& normals = route["normals"];
  const auto& limits = route["speedLimits"];
  ASSERT_EQ(normals.size(), points.size());
  // A limit belongs to the stretch between two points, so there is one fewer than there are
  // points.
  ASSERT_EQ(limits.size() + 1, points.size());
  int over = 0, limited = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Counts the points where the road is all but upside down, which shows that the route goes
    // over the top.
    over += normals[i][1].get<double>() < -0.9;
    if (i + 1 < points.size() && limits[i].get<double>() > 0) {
      ++limited;
      EXPECT_NEAR(limits[i].get<double>(), std::round(loopEntrySpeed(14)), 1e-9);
      // Stretch i ends at point i + 1, where the road must still be level: the limit stops before
      // the loop begins to climb.
      EXPECT_GT(normals[i + 1][1].get<double>(), 0.999) << "a limit round the loop";
    }
  }
  EXPECT_GT(over, 2);
  EXPECT_GE(limited, 2);
}

TEST(Loop, LevelsWithoutLoopsKeepTheirRouteAsItWas) {
  std::vector<ParseError> errors;
  LevelDescription d = parseDescription("Test", "straight 90\ncurve 40 r 60\nfinish\n", errors);
  TrackLayout t = layOut(d, {0, 0, 3000}, 0, 10);
  nlohmann::ordered_json doc = levelDocument(1, d, t);
  const auto& route = doc["objects"][0]["children"][1]["components"][0];
  // The fields must be absent, not merely empty.
  EXPECT_FALSE(route.contains("normals"));
  EXPECT_FALSE(route.contains("speedLimits"));
  for (const auto& slab : doc["objects"][0]["children"][0]["children"])
    EXPECT_FALSE(slab.contains("tag"));
}

}  // namespace
}  // namespace levels
