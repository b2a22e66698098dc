#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/levels/ProveRunner.h"

namespace levels {
namespace {

std::string describe(const ProveResult& r) {
  return r.level.name() + (r.finished ? " finish " : " " + r.failure + " ") +
         std::to_string(r.seconds) + " s, resets " + std::to_string(r.resets) + ", rivals ahead " +
         std::to_string(r.rivalsAhead) + ", rival resets " + std::to_string(r.rivalResets);
}

// A runner parses the gameplay scene once and builds it again for each drive: whatever the
// drives before it did (a Multi race with its twelve rivals, the same level once more), each
// drive must end exactly as the first drive of a fresh runner does, to the physics step.
TEST(ProveRunner, ADriveAfterOtherDrivesEndsAsOnAFreshRunner) {
  engine::Log::setEchoToStandardError(false);
  ProveSettings settings;
  settings.packagedDir = SKYWAY_ASSETS;
  const LevelId multi{4, 10}, ramps{0, 1};
  DriveFolder folder;
  ProveRunner runner(settings, folder.path());
  std::vector<ProveResult> inARow;
  for (const LevelId& level : {multi, ramps, multi}) inARow.push_back(runner.drive(level));
  auto freshDrive = [&](const LevelId& level) {
    DriveFolder own;
    ProveResult first = ProveRunner(settings, own.path()).drive(level);
    EXPECT_TRUE(first.finished) << describe(first);
    return first;
  };
  const ProveResult freshMulti = freshDrive(multi), freshRamps = freshDrive(ramps);
  const ProveResult* expected[] = {&freshMulti, &freshRamps, &freshMulti};
  for (size_t i = 0; i < inARow.size(); ++i) {
    EXPECT_EQ(describe(inARow[i]), describe(*expected[i])) << "drive " << i;
    // Exactly: the same number of fixed steps gives the same sum of step times.
    EXPECT_EQ(inARow[i].seconds, expected[i]->seconds) << "drive " << i;
  }
}

}  // namespace
}  // namespace levels
