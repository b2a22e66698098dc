#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/math/Quaternion.h"
#include "game/outcomes/GhostTrace.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

const std::string kDigest(64, 'a');

/// A drive along +Z at `speed` m/s, turning `turn` degrees a second about Y.
GhostTrace straightDrive(int poses, float speed = 10, float turn = 0) {
  GhostTrace trace;
  trace.levelDigest = kDigest;
  trace.mode = 3;
  trace.level = 7;
  for (int k = 0; k < poses; ++k) {
    float t = static_cast<float>(k) / GhostTrace::kSampleRate;
    trace.poses.push_back({{1, 2, speed * t}, Quaternion::euler(0, turn * t, 0)});
  }
  trace.finishSeconds = static_cast<float>(poses - 1) / GhostTrace::kSampleRate + 0.01f;
  return trace;
}

void expectNear(Vector3 a, Vector3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(GhostTrace, RoundTripKeepsEveryPoseAndTheHeader) {
  struct Case {
    const char* what;
    GhostTrace trace;
  };
  GhostTrace far = straightDrive(3);
  far.poses[1].position = {-12345.5f, 4000.25f, 1e6f};
  far.poses[2].rotation = Quaternion::euler(170, -90, 45);
  const Case cases[] = {{"one pose", straightDrive(1)},
                        {"two minutes, turning", straightDrive(2400, 40, 33)},
                        {"far out and upside down", far},
                        {"the longest kept", straightDrive(GhostTrace::kMaxPoses)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = c.trace.encode();
    // Twenty bytes a pose and a fixed header: a two-minute drive stays under 64 KiB.
    EXPECT_LE(bytes.size(), 100 + 20 * c.trace.poses.size());
    std::string why;
    std::optional<GhostTrace> back = GhostTrace::decode(bytes, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->levelDigest, kDigest);
    EXPECT_EQ(back->mode, 3);
    EXPECT_EQ(back->level, 7);
    EXPECT_EQ(back->finishSeconds, c.trace.finishSeconds);
    ASSERT_EQ(back->poses.size(), c.trace.poses.size());
    for (size_t k = 0; k < back->poses.size(); ++k) {
      EXPECT_EQ(back->poses[k].position.x, c.trace.poses[k].position.x);
      EXPECT_EQ(back->poses[k].position.y, c.trace.poses[k].position.y);
      EXPECT_EQ(back->poses[k].position.z, c.trace.poses[k].position.z);
      // Rotations in 16 bits a component: a tenth of a degree off at most (the angle
      // itself, from a float dot product near 1, is no finer than that).
      EXPECT_LT(Quaternion::angle(back->poses[k].rotation, c.trace.poses[k].rotation), 0.1f) << k;
    }
  }
}

TEST(GhostTrace, PoseAtInterpolatesBetweenKeptPoses) {
  GhostTrace trace = straightDrive(5, 20, 90);  // poses at 0, 0.05 .. 0.2 s
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float seconds;
    float z;    // 20 m/s along Z, held before the first and after the last pose
    float yaw;  // 90 degrees a second
  };
  const Case cases[] = {
      {0, 0, 0},     {0.025f, 0.5f, 2.25f}, {0.05f, 1, 4.5f}, {0.0625f, 1.25f, 5.625f},
      {0.2f, 4, 18}, {0.5f, 4, 18},         {-3, 0, 0},       {nan, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    std::optional<GhostPose> pose = trace.poseAt(c.seconds);
    ASSERT_TRUE(pose);
    expectNear(pose->position, {1, 2, c.z}, 1e-4f);
    EXPECT_NEAR(Quaternion::angle(pose->rotation, Quaternion::euler(0, c.yaw, 0)), 0, 0.1f);
  }
  EXPECT_FALSE(GhostTrace{}.poseAt(1)) << "an empty trace has no pose";
  // The shorter way round between two rotations either side of north.
  GhostTrace turn = straightDrive(2);
  turn.poses[0].rotation = Quaternion::euler(0, 350, 0);
  turn.poses[1].rotation = Quaternion::euler(0, 10, 0);
  EXPECT_NEAR(Quaternion::angle(turn.poseAt(0.025f)->rotation, Quaternion::identity()), 0, 0.1f);
}

TEST(GhostTrace, DamagedOrForeignBytesAreRefused) {
  const std::string whole = straightDrive(40).encode();
  auto flipped = [&](size_t at) {
    std::string bytes = whole;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    return bytes;
  };
  auto withHeader = [](const std::function<void(GhostTrace&)>& edit) {
    GhostTrace t = straightDrive(40);
    edit(t);
    return t.encode();
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"another file", "PNG\r\n\x1a\n and more bytes than a header holds, to be sure of it"},
      {"only the magic", whole.substr(0, 8)},
      {"cut in the header", whole.substr(0, 40)},
      {"cut in the poses", whole.substr(0, whole.size() / 2)},
      {"cut before the checksum", whole.substr(0, whole.size() - 4)},
      {"one byte short", whole.substr(0, whole.size() - 1)},
      {"padded", whole + std::string(20, '\0')},
      {"a version byte changed", flipped(8)},
      {"the rate changed", flipped(10)},
      {"a digest byte changed", flipped(30)},
      {"a pose byte changed", flipped(200)},
      {"the checksum changed", flipped(whole.size() - 2)},
      {"no digest", withHeader([](GhostTrace& t) { t.levelDigest.clear(); })},
      {"finish before the last pose", withHeader([](GhostTrace& t) { t.finishSeconds = 1; })},
      {"finish long after the last pose", withHeader([](GhostTrace& t) { t.finishSeconds = 9; })},
      {"finish not a number",
       withHeader([](GhostTrace& t) { t.finishSeconds = std::numeric_limits<float>::infinity(); })},
      {"a place not a number",
       withHeader([](GhostTrace& t) { t.poses[3].position.y = std::nanf(""); })},
      {"no rotation", withHeader([](GhostTrace& t) {
         t.poses[5].rotation = {0, 0, 0, 0};
       })},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(GhostTrace::decode(c.bytes, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  // A count past the longest drive is refused before anything that large is read.
  std::string huge = whole;
  huge[96 - 4 + 3] = '\x7f';
  EXPECT_FALSE(GhostTrace::decode(huge, nullptr));
}

TEST(GhostRecorder, TakesPosesAtTheFixedRateOfTheClock) {
  GhostRecorder recorder;
  auto at = [](float z) { return GhostPose{{0, 0, z}, Quaternion::identity()}; };
  // Frames of 1/60 s, the car at 30 m/s: every third frame lands on a pose's time.
  float clock = 0;
  recorder.advance(clock, 0, at(0));
  for (int frame = 1; frame <= 60; ++frame) {
    clock = static_cast<float>(frame) / 60;
    recorder.advance(clock, 1.0f / 60, at(30 * clock));
  }
  GhostTrace trace;
  ASSERT_TRUE(recorder.finish(clock, trace));
  ASSERT_EQ(trace.poses.size(), 21u) << "0 to 1 s at 20 a second";
  for (size_t k = 0; k < trace.poses.size(); ++k)
    EXPECT_NEAR(trace.poses[k].position.z, 1.5f * static_cast<float>(k), 1e-3f) << k;
  EXPECT_EQ(trace.finishSeconds, clock);
  EXPECT_EQ(recorder.poseCount(), 0u) << "finishing hands the poses over";
}

TEST(GhostRecorder, FramesBetweenPosesAndJumpsOfTheClock) {
  auto at = [](float z) { return GhostPose{{0, 0, z}, Quaternion::identity()}; };
  {
    // Long frames (a slow machine): poses inside a frame come from the line across it.
    GhostRecorder recorder;
    recorder.advance(0, 0, at(0));
    recorder.advance(0.12f, 0.12f, at(12));
    GhostTrace trace;
    ASSERT_TRUE(recorder.finish(0.12f, trace));
    ASSERT_EQ(trace.poses.size(), 3u);
    EXPECT_NEAR(trace.poses[1].position.z, 5, 1e-3f);
    EXPECT_NEAR(trace.poses[2].position.z, 10, 1e-3f);
  }
  {
    // A reset's penalty puts 2 s on the clock in one frame: the car stays where it was until
    // the frame, then is at the reset place.
    GhostRecorder recorder;
    recorder.advance(0, 0, at(0));
    recorder.advance(0.5f, 0.5f, at(5));
    recorder.advance(2.5f + 0.05f, 0.05f, at(100));
    GhostTrace trace;
    ASSERT_TRUE(recorder.finish(2.55f, trace));
    ASSERT_EQ(trace.poses.size(), 52u);
    EXPECT_NEAR(trace.poses[10].position.z, 5, 1e-3f);
    EXPECT_NEAR(trace.poses[40].position.z, 5, 1e-3f) << "held through the penalty";
    EXPECT_NEAR(trace.poses[51].position.z, 100, 1e-3f);
  }
  {
    // The countdown: the clock stands at 0 while the car waits; one pose, at the start.
    GhostRecorder recorder;
    for (int frame = 0; frame < 30; ++frame) recorder.advance(0, 0, at(0));
    EXPECT_EQ(recorder.poseCount(), 1u);
    GhostTrace trace;
    EXPECT_FALSE(recorder.finish(0, trace)) << "no time on the clock, nothing kept";
  }
}

TEST(GhostRecorder, ADriveLongerThanTheLongestKeptIsNotKept) {
  GhostRecorder recorder;
  GhostPose still{{0, 0, 0}, Quaternion::identity()};
  float limit = static_cast<float>(GhostTrace::kMaxPoses) / GhostTrace::kSampleRate;
  recorder.advance(0, 0, still);
  recorder.advance(limit + 1, limit + 1, still);
  EXPECT_EQ(recorder.poseCount(), GhostTrace::kMaxPoses) << "it stops taking poses";
  GhostTrace trace;
  EXPECT_FALSE(recorder.finish(limit + 1, trace));
}
