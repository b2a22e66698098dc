#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/services/Application.h"
#include "game/flow/DriveKeys.h"
#include "game/flow/GamePlayHandler.h"
#include "game/outcomes/LevelDigest.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayRun.h"
#include "packages/vehicles/CarController.h"
#include "packages/vehicles/ConsoleCommands.h"
#include "tools/levels/ProveRunner.h"

namespace levels {
namespace {

constexpr int kModels = 27;

class ReplayRerun : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEchoToStandardError(false);
    settings_.packagedDir = SKYWAY_ASSETS;
  }
  ProveRunner runner() { return ProveRunner(settings_, folder_.path()); }
  /// The autopilot's drive of a level, recorded; the drive's outcome in `result`.
  replay::Replay recorded(const LevelId& level, ProveResult* result = nullptr) {
    replay::Replay r;
    ProveResult drove = runner().drive(level, &r);
    if (result) *result = drove;
    return r;
  }
  ProveSettings settings_;
  DriveFolder folder_;
};

TEST_F(ReplayRerun, AFileReadBackReRunsToTheRecordedStepTimeAndPlace) {
  ProveResult drove;
  const replay::Replay recording = recorded({4, 2}, &drove);  // a race: a place to keep
  ASSERT_TRUE(drove.finished) << drove.failure;
  EXPECT_EQ(recording.ending, replay::Ending::Finished);
  EXPECT_EQ(recording.endStep - recording.selectStep, drove.steps);
  EXPECT_EQ(recording.place, drove.rivalsAhead + 1);
  EXPECT_TRUE(recording.autopilot);
  replay::Replay back;
  std::string why;
  ASSERT_TRUE(replay::decode(replay::encode(recording), back, &why)) << why;
  EXPECT_EQ(replay::mismatch(back, kModels), "");
  RerunResult again = runner().rerun(back);
  EXPECT_TRUE(again.same) << again.verdict;
  EXPECT_EQ(again.steps, recording.endStep);
  EXPECT_EQ(again.verdict.rfind("same: finished at step", 0), 0u) << again.verdict;
}

TEST_F(ReplayRerun, OneChangedInputFailsAndNamesTheSecondItFirstDiffersIn) {
  const replay::Replay recording = recorded({0, 1});
  ASSERT_EQ(recording.ending, replay::Ending::Finished);
  struct Case {
    const char* what;
    long long step;  // after SELECT
    engine::vehicles::CarInput input;
  };
  const Case cases[] = {
      {"a hard left at speed", 900, {1, 0, -1, 0}},
      {"the brake for one step", 1400, {0, 1, 0, 0}},
      {"the handbrake, half on", 2210, {1, 0, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    replay::Replay tampered = recording;
    const auto at = static_cast<std::size_t>(recording.selectStep + c.step);
    ASSERT_LT(at, tampered.inputs.size());
    tampered.inputs[at] = c.input;
    RerunResult r = runner().rerun(tampered);
    EXPECT_FALSE(r.same) << c.what;
    // Step numbers count from 1: the changed input drives step at + 1, and the first pose
    // check after it sees the difference.
    const long long changed = static_cast<long long>(at) + 1;
    EXPECT_GE(r.firstDifference, changed) << c.what;
    EXPECT_LT(r.firstDifference, changed + replay::Replay::kCheckEvery) << c.what;
    EXPECT_NE(r.verdict.find("first differs at step " + std::to_string(r.firstDifference)),
              std::string::npos)
        << c.what << ": " << r.verdict;
  }
}

TEST_F(ReplayRerun, SaysPlainlyWhatNoLongerMatches) {
  engine::Application::setPaths(SKYWAY_ASSETS, folder_.path());
  replay::Replay good;
  good.mode = 1;
  good.level = 6;
  good.model = 3;
  good.version = replay::gameVersion();
  good.digest = level_digest::levelDigest(1, 6);
  ASSERT_EQ(replay::mismatch(good, kModels), "");
  struct Case {
    const char* what;
    void (*change)(replay::Replay&);
    const char* says;
  };
  const Case cases[] = {
      {"level data", [](replay::Replay& r) { r.digest[0] = r.digest[0] == '0' ? '1' : '0'; },
       "the level's data changed since the replay was recorded"},
      {"version", [](replay::Replay& r) { r.version = "0.0.1"; },
       "recorded by version 0.0.1 of the game"},
      {"model", [](replay::Replay& r) { r.model = kModels; }, "car model 27 is not in this game"},
      {"level", [](replay::Replay& r) { r.level = 40; }, "level 41) is not in this game"},
  };
  for (const Case& c : cases) {
    replay::Replay r = good;
    c.change(r);
    EXPECT_NE(replay::mismatch(r, kModels).find(c.says), std::string::npos)
        << c.what << ": " << replay::mismatch(r, kModels);
  }
}

// A player's drive in a window: frames of uneven length (some with two fixed steps, some
// with none), the input changing in the middle of frames' runs, and nobody else at the
// wheel. The frame lengths matter: the tyre grip helper counts air time by frames.
// Ramps 1: its straight way out of the showroom and the hop on it keep a weaving car on
// the road long enough, and put it in the air early.
TEST_F(ReplayRerun, APlayersDriveAtAnUnevenFrameRateReRunsExactly) {
  replay::Replay recording;
  {
    engine::World world;
    world.setWatched(false);
    engine::PhysicsSystem physics(world);
    replay::ReplayRecorder recorder(world);
    std::string why;
    ProveRunner prover = runner();
    ASSERT_TRUE(prover.start(world, {0, 0}, &why)) << why;
    ASSERT_TRUE(engine::vehicles::setAutopilot(world, false, &why)) << why;
    const double lengths[] = {1.0 / 60, 1.0 / 61, 0.031, 0.0042, 1.0 / 30};
    for (int frame = 0; frame < 700; ++frame) {
      if (auto* car = replay::findPlayerCar(world)) {
        const float s = static_cast<float>((frame / 40) % 5 - 2) * 0.03f;
        car->drive({frame % 200 < 170 ? 1.0f : 0.0f, frame % 200 < 170 ? 0.0f : 0.6f, s, 0});
      }
      world.runFrame(lengths[frame % 5]);
    }
    ASSERT_TRUE(recorder.latest());
    recording = *recorder.latest();
  }
  EXPECT_FALSE(recording.autopilot);
  EXPECT_EQ(recording.selectFrame, 2);
  ASSERT_GT(recording.inputs.size(), 700u);

  // However it ended (cut where it stands, or off the road), it re-runs the same way.
  engine::World world;
  world.setWatched(false);
  engine::PhysicsSystem physics(world);
  std::string why;
  ProveRunner prover = runner();
  ASSERT_TRUE(prover.load(world, {0, 0}, &why)) << why;
  replay::ReplayRun run(world, recording);
  ASSERT_TRUE(run.ready());
  run.runToEnd();
  EXPECT_EQ(run.firstDifference(), -1);
  EXPECT_EQ(run.ending(), recording.ending);
  EXPECT_EQ(run.steps(), recording.ending == replay::Ending::Running
                             ? static_cast<long long>(recording.inputs.size())
                             : recording.endStep);
  EXPECT_GE(recording.checks.size(), 14u);

  // The same inputs over other frame lengths are another drive, and the checks say so.
  replay::Replay evenFrames = recording;
  for (double& length : evenFrames.frames) length = 1.0 / 60;
  engine::World other;
  other.setWatched(false);
  engine::PhysicsSystem otherPhysics(other);
  ASSERT_TRUE(prover.load(other, {0, 0}, &why)) << why;
  replay::ReplayRun otherRun(other, evenFrames);
  otherRun.runToEnd();
  EXPECT_GT(otherRun.firstDifference(), 0);
}

// A player who looks at the showroom's cars before choosing one: the load shows the stored
// model, the one driven comes later, and the re-run shows each where the player did.
TEST_F(ReplayRerun, ADriveAfterBrowsingTheShowroomReRunsExactly) {
  replay::Replay recording;
  {
    engine::World world;
    world.setWatched(false);
    engine::PhysicsSystem physics(world);
    replay::ReplayRecorder recorder(world);
    std::string why;
    ProveRunner prover = runner();
    ASSERT_TRUE(prover.load(world, {3, 0}, &why)) << why;
    for (int frame = 0; frame < 40; ++frame) world.runFrame(1.0 / 60);
    GamePlayHandler* handler = GamePlayHandler::inst.get();
    ASSERT_TRUE(handler);
    handler->NextModleBtn();
    for (int frame = 0; frame < 90; ++frame) world.runFrame(1.0 / 60);
    ASSERT_EQ(handler->ModleNum, 1);
    handler->ModleSelctionBtn();  // as SELECT does, without the price check
    ASSERT_TRUE(engine::vehicles::setAutopilot(world, true, &why)) << why;
    for (int frame = 0; frame < 1500; ++frame) world.runFrame(1.0 / 60);
    ASSERT_TRUE(recorder.latest());
    recording = *recorder.latest();
  }
  EXPECT_EQ(recording.loadModel, 0);
  EXPECT_EQ(recording.model, 1);
  EXPECT_GT(recording.shownFrame, 40);
  EXPECT_EQ(recording.selectFrame, 130);
  replay::Replay back;
  ASSERT_TRUE(replay::decode(replay::encode(recording), back, nullptr));
  RerunResult again = runner().rerun(back);  // the runner's model 0 is the one at the load
  EXPECT_TRUE(again.same) << again.verdict;
  // Shown from the load instead, the car stands longer under physics: another drive.
  back.shownFrame = 0;
  settings_.model = 1;
  EXPECT_FALSE(runner().rerun(back).same);
}

// A drive paused twice under the pause panel (game time held, the window's frames going
// on) re-runs with its pauses where they were; without them it would be another drive.
TEST_F(ReplayRerun, ADrivePausedOnTheWayReRunsWithItsPauses) {
  replay::Replay recording;
  {
    engine::World world;
    world.setWatched(false);
    engine::PhysicsSystem physics(world);
    replay::ReplayRecorder recorder(world);
    std::string why;
    ProveRunner prover = runner();
    ASSERT_TRUE(prover.start(world, {1, 3}, &why)) << why;
    auto* keys = static_cast<DriveKeys*>(world.findComponent(DriveKeys::staticType(), true));
    ASSERT_TRUE(keys);
    for (int frame = 0; frame < 2400; ++frame) {
      if (frame == 500 || frame == 1300) {
        EXPECT_TRUE(keys->pause()) << frame;
      }
      if (frame == 537 || frame == 1420) {
        EXPECT_TRUE(keys->resume()) << frame;
      }
      world.runFrame(frame % 3 ? 1.0 / 60 : 1.0 / 45);
    }
    ASSERT_TRUE(recorder.latest());
    recording = *recorder.latest();
  }
  ASSERT_EQ(recording.heldToggles.size(), 4u);
  replay::Replay back;
  ASSERT_TRUE(replay::decode(replay::encode(recording), back, nullptr));
  EXPECT_EQ(back.heldToggles, recording.heldToggles);
  RerunResult again = runner().rerun(back);
  EXPECT_TRUE(again.same) << again.verdict;
  back.heldToggles.clear();
  EXPECT_FALSE(runner().rerun(back).same);
}

// Every level's autopilot drive, recorded as the game records a drive, re-runs from its
// replay to the same step, time and place; and recording it changed nothing of the drive.
TEST_F(ReplayRerun, EveryLevelsAutopilotDriveReRunsToTheStep) {
  ProveRunner plain = runner();
  for (const LevelId& level : everyLevel()) {
    ProveResult drove;
    const replay::Replay recording = recorded(level, &drove);
    const ProveResult unrecorded = plain.drive(level);
    EXPECT_EQ(drove.steps, unrecorded.steps) << level.name() << ": recording changed the drive";
    EXPECT_EQ(drove.seconds, unrecorded.seconds) << level.name();
    EXPECT_FALSE(recording.digest.empty()) << level.name() << ": its track file was not found";
    ASSERT_EQ(recording.ending, replay::Ending::Finished) << level.name() << drove.failure;
    EXPECT_EQ(recording.endStep - recording.selectStep, drove.steps) << level.name();
    RerunResult again = runner().rerun(recording);
    EXPECT_TRUE(again.same) << level.name() << ": " << again.verdict;
  }
}

}  // namespace
}  // namespace levels
