/*
 * Checks the step from parsed pieces to a laid-out road: where pieces end, how slabs join, how
 * turns tilt, and how the last piece finds its way to the finish. Most tests parse a short text
 * with parsed(), call layOut() with a finish position, yaw and road width, and measure the samples
 * and slabs that come back. The last test leaves the layout aside and checks the Dubins paths on
 * their own.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tools/levels/model/Dubins.h"
#include "tools/levels/model/TrackLayout.h"

namespace levels {
namespace {

LevelDescription parsed(const std::string& text) {
  std::vector<ParseError> errors;
  LevelDescription d = parseDescription("Test", text, errors);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].message);
  return d;
}

/// The samples of one piece's end: the last sample of that piece.
const Sample& endOfPiece(const TrackLayout& t, int piece) {
  const Sample* last = nullptr;
  for (const Sample& s : t.samples)
    if (s.piece == piece) last = &s;
  EXPECT_NE(last, nullptr);
  return *last;
}

// Yaw 0 looks along +Z and a positive yaw turns right, towards +X. A 90 degree curve of radius 50
// therefore ends 50 m ahead and 50 m to the right, and a half circle of radius 40 ends 80 m to the
// side, level with its start.
struct PieceCase {
  const char* piece;
  Vec3 end;  // relative to the common start
  double yaw;
};

TEST(TrackLayout, PiecesEndWhereTheirGeometrySays) {
  const PieceCase cases[] = {
      {"straight 100", {0, 0, 100}, 0},
      {"curve 90 r 50", {50, 0, 50}, 90},     // a right turn heads +X
      {"curve -90 r 50", {-50, 0, 50}, -90},  // a left one -X
      {"curve 180 r 40", {80, 0, 0}, 180},
      {"ramp 60 rise 6", {0, 6, 60}, 0},
      {"curve 90 r 50 rise -4", {50, -4, 50}, 90},
      {"beam 30 w 3 rise 2", {0, 2, 30}, 0},
      {"kicker 16 rise 1.5", {0, 1.5, 16}, 0},
  };
  for (const PieceCase& c : cases) {
    // The text must end with 'finish' to parse, and the finish is set far ahead so that its own
    // road has room. The piece under test is piece 0.
    TrackLayout t = layOut(parsed(std::string(c.piece) + "\nfinish\n"), {0, 0, 2000}, 0, 12);
    const Sample& e = endOfPiece(t, 0);
    Vec3 want = kStart + c.end;
    EXPECT_NEAR(e.p.x, want.x, 0.05) << c.piece;
    EXPECT_NEAR(e.p.y, want.y, 0.01) << c.piece;
    EXPECT_NEAR(e.p.z, want.z, 0.05) << c.piece;
    // Wrapping the difference makes 180 and -180 count as the same heading.
    EXPECT_NEAR(wrapDegrees(e.yaw - c.yaw), 0, 0.01) << c.piece;
  }
}

TEST(TrackLayout, RampsStartAndEndLevelAndStayUnderTheirPeakSlope) {
  TrackLayout t = layOut(parsed("ramp 60 rise 6\nfinish\n"), {0, 6, 2000}, 0, 12);
  // Both end slopes begin at 1, so the test fails if no sample of the ramp ever sets them.
  double steepest = 0, first = 1, last = 1;
  for (std::size_t k = 1; k < t.samples.size(); ++k) {
    // The finish piece has slopes of its own and must not count.
    if (t.samples[k].piece != 0) continue;
    double slope =
        (t.samples[k].p.y - t.samples[k - 1].p.y) / (t.samples[k].s - t.samples[k - 1].s);
    steepest = std::max(steepest, slope);
    if (k == 1) first = slope;
    last = slope;
  }
  EXPECT_LT(first, 0.01);
  EXPECT_LT(last, 0.01);
  // The mean slope is 6 / 60 = 0.1. A smooth S-curve that is level at both ends, such as 3t² -
  // 2t³, is steepest halfway at 1.5 times the mean, here 0.15.
  EXPECT_NEAR(steepest, 1.5 * 6 / 60, 0.01);
}

TEST(TrackLayout, SlabsMeetEndToEndExceptAcrossAGap) {
  TrackLayout t = layOut(parsed("straight 40\ncurve 70 r 40\nkicker 16 rise 1.6\ngap 9\n"
                                "bank -80 r 45 tilt 10\nfinish\n"),
                         {300, 0, 900}, 90, 12);
  ASSERT_GT(t.slabs.size(), 10u);
  ASSERT_EQ(t.gaps.size(), 1u);
  int breaks = 0;
  for (std::size_t k = 1; k < t.slabs.size(); ++k) {
    // Neighbouring slabs share an end point, so a distance between them marks a break, and that
    // break must match the recorded gap at both its ends.
    double miss = (t.slabs[k].a - t.slabs[k - 1].b).length();
    if (miss > 1e-6) {
      ++breaks;
      EXPECT_NEAR((t.gaps[0].from - t.slabs[k - 1].b).length(), 0, 1e-6);
      EXPECT_NEAR((t.gaps[0].to - t.slabs[k].a).length(), 0, 1e-6);
      EXPECT_NEAR((t.gaps[0].to - t.gaps[0].from).planLength(), 9, 0.01);
      // The landing lies the kicker's rise lower than the lip.
      EXPECT_NEAR(t.gaps[0].from.y - t.gaps[0].to.y, 1.6, 1e-6);
    }
  }
  // The checks inside the loop run only at a break, so without this count a track that skipped its
  // gap would pass.
  EXPECT_EQ(breaks, 1);
  EXPECT_NEAR((t.slabs.front().a - kStart).length(), 0, 1e-9);
}

TEST(TrackLayout, BankedTurnsLowerTheInsideEdge) {
  for (double angle : {90.0, -90.0}) {
    TrackLayout t = layOut(parsed("bank " + std::to_string(angle) + " r 50 tilt 12\nfinish\n"),
                           {0, 0, 3000}, 0, 12);
    const Slab* mid = nullptr;
    // Takes a slab tilted nearly the full 12 degrees, as one with little roll would say nothing
    // clear about the direction.
    for (const Slab& s : t.slabs)
      if (s.piece == 0 && std::fabs(s.roll) > 11) mid = &s;
    ASSERT_NE(mid, nullptr) << angle;
    Vec3 d = mid->b - mid->a;
    // The arguments are x then z because yaw is measured from +Z towards +X.
    double yaw = degrees(std::atan2(d.x, d.z));
    engine::Vector3 right =
        engine::Quaternion::euler(0, static_cast<float>(yaw), static_cast<float>(mid->roll)) *
        engine::Vector3{1, 0, 0};
    // Turning right, the right edge is the inside one.
    EXPECT_EQ(right.y<0, angle> 0) << angle;
  }
}

struct FinishCase {
  Vec3 finish;
  double yaw;
};

TEST(TrackLayout, TheFinishPieceMeetsTheFinishAlongItsYawAndRunsOn) {
  const FinishCase cases[] = {{{0, 12, 640}, 0},
                              {{722, -34, 1078}, 88.80768},
                              {{-506, 42.8, -177}, -1.301819},
                              {{2293, -15, -612}, 270},
                              {{375.2, -342, -1729.3}, -98.39221}};
  for (const FinishCase& c : cases) {
    TrackLayout t = layOut(parsed("straight 60\ncurve 45 r 60\nfinish\n"), c.finish, c.yaw, 12);
    // The road runs on beyond the finish, so its last sample is not the arrival; the nearest
    // sample stands for it.
    const Sample* nearest = &t.samples.front();
    for (const Sample& s : t.samples)
      if ((s.p - c.finish).length() < (nearest->p - c.finish).length()) nearest = &s;
    // Samples lie some distance apart, so the nearest one may miss the exact point by a little.
    EXPECT_LT((nearest->p - c.finish).length(), 0.6) << c.finish.x;
    // A finish yaw of 270 may come back as -90, which the wrapping treats as equal.
    EXPECT_NEAR(wrapDegrees(nearest->yaw - c.yaw), 0, 0.5) << c.finish.x;
    EXPECT_NEAR(t.length() - nearest->s, kRunOut, 1.0) << c.finish.x;
  }
}

TEST(TrackLayout, ALiftRaisesTheRoadByItsTagAndTheRouteGoesThroughTheMarker) {
  TrackLayout t =
      layOut(parsed("straight 50\nlift CarThoraAgy\nstraight 50\nfinish\n"), {0, 20, 3000}, 0, 10);
  ASSERT_EQ(t.lifts.size(), 1u);
  EXPECT_NEAR(t.lifts[0].at.z, kStart.z + 50, 1e-6);
  // Piece 2 is the straight after the lift, and its end must already be at the upper height.
  EXPECT_NEAR(endOfPiece(t, 2).p.y, 20, 1e-6);
  std::vector<Vec3> route = routePoints(t);
  bool below = false, above = false;
  for (Vec3 p : route) {
    // A low point within 3 m past the marker shows that the route drives into the lift at the
    // bottom, instead of climbing towards the upper road before it.
    below |= p.y < 1 && p.z > t.lifts[0].at.z && p.z < t.lifts[0].at.z + 3;
    above |= p.y > 20 && p.z > t.lifts[0].at.z;
  }
  EXPECT_TRUE(below);
  EXPECT_TRUE(above);
}

TEST(Dubins, EveryJoinLandsOnItsGoal) {
  // Five headings out, five headings in and four goals make 100 joins, among them a goal closer
  // than the turning diameter of 140 m.
  const double yaws[] = {0, 90, 180, -90, 33};
  const Vec3 goals[] = {{0, 0, 500}, {400, 0, -300}, {-250, 0, 60}, {1000, 0, 1000}};
  for (double from : yaws) {
    for (double to : yaws) {
      for (Vec3 g : goals) {
        DubinsPath p = shortestDubins({0, 0, 0}, from, g, to, 70);
        ASSERT_TRUE(p.valid);
        double yaw = 0;
        // Walking the path from its start gives the end position and heading independently of the
        // goal it was built for.
        Vec3 end = endOf(p, {0, 0, 0}, from, &yaw);
        EXPECT_LT(std::hypot(end.x - g.x, end.z - g.z), 0.05);
        EXPECT_NEAR(wrapDegrees(yaw - to), 0, 0.1);
        // No path can be shorter than the straight line: the goal at (400, -300) needs at least
        // 500 m.
        EXPECT_GE(p.length(), std::hypot(g.x, g.z) - 1e-6);
      }
    }
  }
}

}  // namespace
}  // namespace levels
