/*
 * Builds drive results by hand and checks how they are gathered into one row for each model, with
 * its time set against that of the free car, model 0, and how a row reads as text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tools/levels/ProveCompare.h"

namespace levels {
namespace {

ProveResult drive(int model, int level, bool finished, double seconds) {
  ProveResult r;
  r.level = {0, level};
  r.model = model;
  r.finished = finished;
  r.seconds = seconds;
  return r;
}

// Each model's time is set against the free car's over the levels both finished: a level
// either of them failed says nothing about pace and stays out of both sums.
TEST(ProveCompare, SetsEachModelAgainstTheFreeCarOnTheLevelsBothFinished) {
  // Model 3 alone finished level 2, so its 70 s are left out: 90 + 45 = 135 against 100 + 50 =
  // 150. Model 5 failed level 1, which leaves 110 against 100.
  std::vector<ProveResult> drives = {
      drive(0, 0, true, 100), drive(0, 1, true, 50),  drive(0, 2, false, 600),
      drive(3, 0, true, 90),  drive(3, 1, true, 45),  drive(3, 2, true, 70),
      drive(5, 0, true, 110), drive(5, 1, false, 20),
  };
  std::vector<ModelComparison> out = compareWithFreeCar(drives);
  ASSERT_EQ(out.size(), 3u);
  struct Expected {
    int model, drives, finished, compared;
    // The saving is the share of the free car's time: 1 - 135 / 150 = 0.1, and below zero for a
    // slower model, 1 - 110 / 100 = -0.1.
    double seconds, freeSeconds, saving;
  };
  const Expected table[] = {
      {0, 3, 2, 2, 150, 150, 0},
      {3, 3, 3, 2, 135, 150, 0.1},
      {5, 2, 1, 1, 110, 100, -0.1},
  };
  for (size_t i = 0; i < 3; ++i) {
    const Expected& e = table[i];
    const ModelComparison& c = out[i];
    EXPECT_EQ(c.model, e.model);
    EXPECT_EQ(c.drives, e.drives) << e.model;
    EXPECT_EQ(c.finished, e.finished) << e.model;
    EXPECT_EQ(c.compared, e.compared) << e.model;
    EXPECT_DOUBLE_EQ(c.seconds, e.seconds) << e.model;
    EXPECT_DOUBLE_EQ(c.freeSeconds, e.freeSeconds) << e.model;
    EXPECT_NEAR(c.saving(), e.saving, 1e-12) << e.model;
  }
  // The sign of the saving turns into the word at the end; the percentage itself is printed
  // without one.
  EXPECT_EQ(comparisonLine(out[1]),
            "model 3: 3/3 finished, 135.0 s against 150.0 s of the free car on 2 levels, 10.0 % "
            "faster");
  EXPECT_EQ(comparisonLine(out[2]),
            "model 5: 1/2 finished, 110.0 s against 100.0 s of the free car on 1 levels, 10.0 % "
            "slower");
}

TEST(ProveCompare, WithoutAFreeCarDriveNothingIsCompared) {
  // The model still gets its row. Its saving must be exactly 0, where dividing by an empty sum
  // would not give a number.
  std::vector<ModelComparison> out = compareWithFreeCar({drive(4, 0, true, 80)});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].compared, 0);
  EXPECT_EQ(out[0].saving(), 0);
}

}  // namespace
}  // namespace levels
