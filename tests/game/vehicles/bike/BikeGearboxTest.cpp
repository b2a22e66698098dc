/*
 * Checks the gearbox arithmetic on plain numbers, without a world or a bike. engineRpm() turns
 * wheel speed and a gear's ratio into engine speed, and shift() takes that result and picks the
 * gear for the next step. The order matters: the shift is judged by the speed of the old gear, and
 * the new ratio shows only in the following reading.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/vehicles/bike/BikeGearbox.h"

namespace {

const std::vector<float> kRatios{3, 2, 1};
constexpr float kMax = 6000, kMin = 2000, kRedline = 8000;

struct ShiftCase {
  const char* what;
  float wheelRpm;
  int gear;
  float engineRpm;
  int next;
};

TEST(BikeGearbox, ShiftsByTheEngineSpeedOfTheStep) {
  const ShiftCase cases[] = {
      {"up from first: 2500 x 2 = 5000 < 6000", 2500, 0, 7500, 1},
      {"down from third past second (1800) to first (2700)", 900, 2, 900, 0},
      {"every gear over the limit: stays", 7000, 0, kMax, 0},
      {"between the limits: stays", 1500, 1, 3000, 1},
      {"up stops at the lowest gear that fits", 4000, 0, kMax, 2},
      {"standing still in top gear: nothing qualifies, first gear", 0, 2, 0, 0},
      {"crawling in second: even first is below the minimum, first gear", 500, 1, 1000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // For 4000 at the wheel in first, 4000 x 3 = 12000 is cut to 6000, which still counts as
    // reaching the shift point. Second would give 8000, so third with 4000 is chosen.
    float rpm = bike_gearbox::engineRpm(c.wheelRpm, kRatios[c.gear], kRedline, kMax);
    EXPECT_FLOAT_EQ(rpm, c.engineRpm);
    EXPECT_EQ(bike_gearbox::shift(kRatios, c.gear, rpm, c.wheelRpm, kMax, kMin), c.next);
  }
}

TEST(BikeGearbox, TheRedLineCutsToTheShiftPoint) {
  // 8100 is over the red line and reads as the shift point; 7998 is not.
  EXPECT_FLOAT_EQ(bike_gearbox::engineRpm(2700, 3, kRedline, kMax), kMax);
  EXPECT_FLOAT_EQ(bike_gearbox::engineRpm(2666, 3, kRedline, kMax), 7998);
}

TEST(BikeGearbox, TheNextStepReadsTheNewGear) {
  // 2500 rpm at the wheel in first: 7500 now, the shift to second, 5000 in the next step.
  int gear = bike_gearbox::shift(kRatios, 0, 7500, 2500, kMax, kMin);
  EXPECT_FLOAT_EQ(bike_gearbox::engineRpm(2500, kRatios[gear], kRedline, kMax), 5000);
}

TEST(BikeGearbox, WithoutGearsTheIndexStays) {
  // An engine speed of 9000 would ask for a higher gear, but an empty ratio list must not be
  // indexed.
  EXPECT_EQ(bike_gearbox::shift({}, 0, 9000, 3000, kMax, kMin), 0);
}

}  // namespace
