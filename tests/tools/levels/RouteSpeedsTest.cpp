#include <gtest/gtest.h>

#include <string>

#include "tools/levels/model/RouteSpeeds.h"

namespace levels {
namespace {

TrackLayout laidOut(const std::string& text, double width) {
  std::vector<ParseError> errors;
  LevelDescription d = parseDescription("Test", text, errors);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].message);
  return layOut(d, {0, 0, 3000}, 0, width);
}

// Distance along the road of route point i.
double along(const TrackLayout& t, std::size_t i) {
  return t.samples[routeSamples(t)[i]].s;
}

constexpr const char* kJump = "straight 300\nkicker 16 rise 1.6\ngap 9\nstraight 300\nfinish\n";

TEST(RouteSpeeds, AJumpOntoANarrowRoadIsTakenAtTheJumpSpeedAndTheRestIsFree) {
  TrackLayout t = laidOut(kJump, 10);
  std::vector<float> limits = routeSpeedLimits(t);
  ASSERT_EQ(limits.size() + 1, routePoints(t).size());
  ASSERT_EQ(t.gaps.size(), 1u);
  // The lip's piece starts 300 m in and the landing is 25 m after that.
  bool lipLimited = false;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    double from = along(t, i), to = along(t, i + 1);
    if (to < 300 - 40 - 1 || from > 325 + 30 + 1) {
      EXPECT_EQ(limits[i], 0) << "segment from " << from << " m";
    } else if (from <= 316 && to >= 300) {
      EXPECT_FLOAT_EQ(limits[i], static_cast<float>(kJumpSpeed)) << "segment from " << from;
      lipLimited = true;
    }
  }
  EXPECT_TRUE(lipLimited);
}

TEST(RouteSpeeds, JumpsOntoWideRoadsKeepTheirSpeed) {
  for (float l : routeSpeedLimits(laidOut(kJump, 14))) EXPECT_EQ(l, 0);
}

TEST(RouteSpeeds, ALongerOrHigherGapNeedsMoreSpeed) {
  double base = jumpSpeed(0.1, 9, 1.6);
  EXPECT_GT(base, 5);
  EXPECT_GT(jumpSpeed(0.1, 20, 1.6), base);
  EXPECT_GT(jumpSpeed(0.1, 9, -1.0), base);  // landing above the lip
  EXPECT_LT(jumpSpeed(0.1, 9, 8.0), base);   // a deep drop carries the car further
}

}  // namespace
}  // namespace levels
