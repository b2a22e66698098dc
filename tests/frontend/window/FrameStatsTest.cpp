// The frame-rate overlay's numbers over the last second, its F3 switch, and the whole run's
// frame-time figures the benchmark prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/window/FrameStats.h"

using namespace frontend;

namespace {

TEST(FrameStats, TheOverlayCountsOnlyTheLastSecond) {
  RecentFrames recent;
  // Two and a half seconds of slow frames (125 ms), then half a second of fast ones
  // (1/128 s); times a float holds exactly, so the one-second edge is sharp.
  double t = 0;
  for (int i = 0; i < 20; ++i) recent.add(t += 0.125, {5, 3, 2, 6});
  for (int i = 0; i < 64; ++i) recent.add(t += 1.0 / 128, {8, 1, 7, 9});
  const RecentFrames::Summary s = recent.summary();
  // Kept: the frames that ended within the last second (after 2.0 s): 4 slow, 64 fast.
  EXPECT_EQ(s.frames, 68);
  EXPECT_NEAR(s.maxMs, 125, 1e-9);
  EXPECT_NEAR(s.averageMs, 875.0 / 67, 1e-9);
  EXPECT_NEAR(s.fps, 67 / 0.875, 1e-9);
  EXPECT_NEAR(s.oursMs, (4 * 3 + 64 * 1) / 68.0, 1e-9);
  EXPECT_NEAR(s.driverMs, (4 * 2 + 64 * 7) / 68.0, 1e-9);
  EXPECT_NEAR(s.cpuMs, (4 * 6 + 64 * 9) / 68.0, 1e-9);

  const std::vector<std::string> lines = overlayLines(s);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "77 fps");
  EXPECT_EQ(lines[1], "frame 13.1 ms avg, 125.0 max");
  EXPECT_EQ(lines[2], "game 1.12 ms, driver 6.71 ms");
  EXPECT_EQ(lines[3], "CPU 8.8 ms, all threads");
  EXPECT_EQ(overlayLines(RecentFrames().summary()), std::vector<std::string>{"-- fps"});
}

TEST(FrameStats, F3TogglesTheOverlayAndItStartsAfreshEachTimeItComesOn) {
  FpsOverlay off;
  EXPECT_FALSE(off.shown());
  off.add(1, {10, 1, 1, 1});
  EXPECT_EQ(off.recent().summary().frames, 0) << "frames are not kept while it is hidden";

  FpsOverlay fromStart(/*shown=*/true);  // --show-fps
  EXPECT_TRUE(fromStart.shown());
  for (int i = 1; i <= 10; ++i) fromStart.add(i * 0.05, {50, 1, 1, 1});
  EXPECT_EQ(fromStart.recent().summary().frames, 10);
  fromStart.toggle();
  EXPECT_FALSE(fromStart.shown());
  fromStart.add(0.6, {50, 1, 1, 1});
  fromStart.toggle();
  EXPECT_TRUE(fromStart.shown());
  // Numbers from before it was hidden would show a stall that the player did not see.
  EXPECT_EQ(fromStart.recent().summary().frames, 0);
  fromStart.add(2.0, {16, 1, 1, 1});
  fromStart.add(2.016, {16, 1, 1, 1});
  EXPECT_NEAR(fromStart.recent().summary().maxMs, 16, 1e-6);
}

TEST(FrameStats, RunFiguresAreMinMedianNearestRankP99AndMax) {
  struct Case {
    const char* what;
    std::vector<double> ms;
    FrameTimeFigures expected;
  };
  std::vector<double> hundred;
  for (int i = 100; i >= 1; --i) hundred.push_back(i);  // any order
  std::vector<double> spike(1000, 2.0);
  spike[17] = 90;
  spike[500] = 40;
  const Case cases[] = {
      {"none", {}, {0, 0, 0, 0}},
      {"one frame", {7}, {7, 7, 7, 7}},
      {"two frames: the median between them", {4, 2}, {2, 3, 4, 4}},
      {"odd count", {5, 1, 3}, {1, 3, 5, 5}},
      {"1 to 100", hundred, {1, 50.5, 99, 100}},
      {"two spikes in 1000 frames stay out of the p99", spike, {2, 2, 2, 90}},
  };
  for (const Case& c : cases) {
    const FrameTimeFigures f = frameTimeFigures(c.ms);
    EXPECT_DOUBLE_EQ(f.minMs, c.expected.minMs) << c.what;
    EXPECT_DOUBLE_EQ(f.medianMs, c.expected.medianMs) << c.what;
    EXPECT_DOUBLE_EQ(f.p99Ms, c.expected.p99Ms) << c.what;
    EXPECT_DOUBLE_EQ(f.maxMs, c.expected.maxMs) << c.what;
  }
}

}  // namespace
