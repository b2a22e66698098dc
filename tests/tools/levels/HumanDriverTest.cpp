#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/replay/Replay.h"
#include "tools/levels/HumanDriver.h"
#include "tools/levels/ProveRunner.h"

namespace levels {
namespace {

struct Drive {
  ProveResult result;
  std::string recording;  // every step's input and pose checks, encoded
};

Drive driveOnce(ProveDriver driver, std::uint64_t seed, const LevelId& level) {
  engine::Log::setEchoToStandardError(false);
  ProveSettings settings;
  settings.packagedDir = SKYWAY_ASSETS;
  settings.driver = driver;
  settings.driverSeed = seed;
  DriveFolder folder;
  replay::Replay recorded;
  Drive out;
  out.result = ProveRunner(settings, folder.path()).drive(level, &recorded);
  out.recording = replay::encode(recorded);
  return out;
}

std::string summary(const ProveResult& r) {
  return r.level.name() + (r.finished ? " finish " : " " + r.failure + " ") +
         std::to_string(r.seconds) + " s, " + std::to_string(r.steps) + " steps, resets " +
         std::to_string(r.resets);
}

// Ramps 2 is one of the first levels: a fair middle player finishes it, later than the
// autopilot and without ever being put back on the road.
const LevelId kEasy{0, 1};

TEST(HumanDriver, TheSameSeedDrivesTheSameStepForStepAndAnotherSeedDoesNot) {
  Drive a = driveOnce(ProveDriver::Human, 7, kEasy);
  Drive b = driveOnce(ProveDriver::Human, 7, kEasy);
  Drive other = driveOnce(ProveDriver::Human, 8, kEasy);
  EXPECT_EQ(summary(a.result), summary(b.result));
  EXPECT_EQ(a.result.places, b.result.places);
  EXPECT_FALSE(a.recording.empty());
  EXPECT_EQ(a.recording, b.recording);
  EXPECT_NE(a.recording, other.recording);
}

TEST(HumanDriver, DrivesSlowerThanTheAutopilotWithoutRescues) {
  Drive clean = driveOnce(ProveDriver::Autopilot, 1, kEasy);
  Drive human = driveOnce(ProveDriver::Human, 1, kEasy);
  ASSERT_TRUE(clean.result.finished) << summary(clean.result);
  ASSERT_TRUE(human.result.finished) << summary(human.result);
  EXPECT_GT(human.result.seconds, clean.result.seconds * 1.05) << summary(human.result);
  EXPECT_EQ(human.result.resets, 0);
  // The player's car is in the places once, after the rivals that came in before it.
  ASSERT_FALSE(human.result.places.empty());
  EXPECT_EQ(human.result.places.back(), 0);
  EXPECT_EQ(static_cast<int>(human.result.places.size()), human.result.rivalsAhead + 1);
}

TEST(HumanDriver, TheDriversSeedLeavesTheAutopilotsDriveAsItWas) {
  Drive plain = driveOnce(ProveDriver::Autopilot, 1, kEasy);
  Drive seeded = driveOnce(ProveDriver::Autopilot, 12345, kEasy);
  EXPECT_EQ(plain.recording, seeded.recording);
  EXPECT_EQ(summary(plain.result), summary(seeded.result));
}

}  // namespace
}  // namespace levels
