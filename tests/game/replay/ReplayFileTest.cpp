/*
 * Turns made-up drives into replay bytes and back, and checks that nothing is lost, that the size
 * stays small and that damaged input is refused. The drives come from one generator, whose
 * constants also appear as text in the encoded header. The damage cases search for that text, so a
 * changed constant there needs the same change in the cases. Values are compared by their bits
 * where a rounded or re-signed float would otherwise pass.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "game/replay/Replay.h"

namespace replay {
namespace {

using engine::vehicles::CarInput;

/// A drive of `steps` steps whose inputs move like a real driver's: the pedals held for
/// long stretches, the steering changing every step by odd amounts.
Replay sampleDrive(std::size_t steps) {
  Replay r;
  r.mode = 3;
  r.level = 1;
  r.digest = std::string(64, 'a');
  r.model = 7;
  r.seed = 123456789012345ull;
  r.version = gameVersion();
  r.autopilot = true;
  r.selectFrame = 4;
  r.selectStep = 5;
  for (std::size_t i = 0; i < steps; ++i) {
    float phase = static_cast<float>(i) * 0.013f;
    // The pedals go by blocks of 200 steps in a cycle of three: steps 0 to 199 brake at 0.35,
    // steps 200 to 599 hold full throttle, step 600 brakes again. The handbrake is on for a single
    // step at 0, 997, 1994 and so on.
    r.inputs.push_back({(i / 200) % 3 ? 1.0f : 0.0f, (i / 200) % 3 ? 0.0f : 0.35f,
                        std::sin(phase) * 0.8f, i % 997 == 0 ? 1.0f : 0.0f});
    r.frames.push_back(i % 3 ? 1.0 / 60 : 1.0 / 59.7);
    // One check follows each full run of kCheckEvery steps, so a drive of 300 steps carries the 6
    // that the damage cases look for. The product wraps round in 64 bits, which is well defined
    // for unsigned numbers.
    if ((i + 1) % Replay::kCheckEvery == 0) r.checks.push_back(0x9e3779b97f4a7c15ull * (i + 1));
  }
  r.ending = Ending::Finished;
  // The end may not lie past the recorded steps: with 300 of them, an end at 301 is refused.
  r.endStep = static_cast<long long>(steps);
  r.seconds = 119.98000335693359;
  r.place = 3;
  return r;
}

// Plain equality takes -0.0 for 0.0 and would miss a lost sign, so the bit patterns are compared.
bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

TEST(ReplayFile, ComesBackBitForBitAndATwoMinuteDriveStaysSmall) {
  // Two minutes of fixed steps, with a frame for each: a window at 60 frames a second runs
  // more frames than that, the level tool as many.
  const Replay drive = sampleDrive(6000);
  const std::string bytes = encode(drive);
  // Stored plainly, 6000 steps of four 4-byte floats take 96,000 bytes and their 8-byte frame
  // lengths another 48,000, so the 65,536 allowed here can only be met by packing them.
  EXPECT_LT(bytes.size(), 64u * 1024) << "a two-minute drive";
  Replay back;
  std::string why;
  ASSERT_TRUE(decode(bytes, back, &why)) << why;
  EXPECT_EQ(back.mode, drive.mode);
  EXPECT_EQ(back.level, drive.level);
  EXPECT_EQ(back.digest, drive.digest);
  EXPECT_EQ(back.model, drive.model);
  EXPECT_EQ(back.seed, drive.seed);
  EXPECT_EQ(back.version, drive.version);
  EXPECT_EQ(back.autopilot, drive.autopilot);
  EXPECT_EQ(back.selectFrame, drive.selectFrame);
  EXPECT_EQ(back.selectStep, drive.selectStep);
  EXPECT_EQ(back.ending, drive.ending);
  EXPECT_EQ(back.endStep, drive.endStep);
  EXPECT_EQ(back.seconds, drive.seconds);
  EXPECT_EQ(back.place, drive.place);
  EXPECT_EQ(back.checks, drive.checks);
  EXPECT_EQ(back.frames, drive.frames);
  ASSERT_EQ(back.inputs.size(), drive.inputs.size());
  for (std::size_t i = 0; i < drive.inputs.size(); ++i) {
    const CarInput &a = back.inputs[i], &b = drive.inputs[i];
    ASSERT_TRUE(sameBits(a.throttle, b.throttle) && sameBits(a.brake, b.brake) &&
                sameBits(a.steer, b.steer) && sameBits(a.handbrake, b.handbrake))
        << "step " << i;
  }
}

TEST(ReplayFile, AWindowsUnevenFramesComeBackExactlyAndStaySmall) {
  // Two minutes at about 60 frames a second of a window's clock: each frame a whole number
  // of nanoseconds with a millisecond or two of jitter, as std::chrono hands them over; a
  // few lengths from elsewhere (a console's 1/60, a long stall) among them.
  Replay drive = sampleDrive(6000);
  // Frames and steps are counted apart: 7200 frames at 60 a second cover the same 120 seconds as
  // the 6000 steps.
  drive.frames.clear();
  // A xorshift generator with a fixed start gives the same jitter on each run, so the size check
  // is repeatable. The start must not be 0, from which the shifts would never leave.
  std::uint64_t noise = 88172645463325252ull;
  for (int i = 0; i < 7200; ++i) {
    noise ^= noise << 13;
    noise ^= noise >> 7;
    noise ^= noise << 17;
    // The remainder runs from 0 to 4,000,000, so after the subtraction a frame lasts between
    // 14,666,667 and 18,666,667 ns.
    const long long ns = 16'666'667 + static_cast<long long>(noise % 4'000'001) - 2'000'000;
    // Frames 7, 1007 and so on up to 7007 last 1/60 s, which is no whole number of nanoseconds, so
    // an encoding that kept only nanosecond counts would fail here.
    drive.frames.push_back(i % 1000 == 7 ? 1.0 / 60 : static_cast<double>(ns) / 1e9);
  }
  drive.frames[5000] = 0.3333333333333333;
  drive.frames[5001] = 0;
  const std::string bytes = encode(drive);
  EXPECT_LT(bytes.size(), 64u * 1024) << "two minutes in a window";
  Replay back;
  ASSERT_TRUE(decode(bytes, back, nullptr));
  ASSERT_EQ(back.frames.size(), drive.frames.size());
  for (std::size_t i = 0; i < drive.frames.size(); ++i)
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back.frames[i]),
              std::bit_cast<std::uint64_t>(drive.frames[i]))
        << "frame " << i;
}

TEST(ReplayFile, KeepsValuesNoKeyboardMakesExactly) {
  // Negative zero, the smallest float and a pad's in-between values must come back as
  // they went in: the car would drive another line on any of them rounded.
  Replay drive = sampleDrive(120);
  drive.inputs[10] = {-0.0f, 1e-45f, -1.0f, 0.5f};
  // 0.99999994 is the last float below 1, so the slightest rounding upwards would turn it into
  // full throttle.
  drive.inputs[11] = {0.999999940f, 0.1f, 0.33333334f, 0};
  drive.ending = Ending::Failed;
  drive.place = 0;
  Replay back;
  ASSERT_TRUE(decode(encode(drive), back, nullptr));
  for (int i : {10, 11}) {
    EXPECT_TRUE(sameBits(back.inputs[static_cast<size_t>(i)].throttle,
                         drive.inputs[static_cast<size_t>(i)].throttle));
    EXPECT_TRUE(sameBits(back.inputs[static_cast<size_t>(i)].brake,
                         drive.inputs[static_cast<size_t>(i)].brake));
    EXPECT_TRUE(sameBits(back.inputs[static_cast<size_t>(i)].steer,
                         drive.inputs[static_cast<size_t>(i)].steer));
  }
  EXPECT_EQ(back.ending, Ending::Failed);
}

// Changes the first match only. Text that is not found gives an empty result, which the loop over
// the cases reports instead of letting it pass as a refused file.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) return "";
  return text.replace(at, from.size(), to);
}

TEST(ReplayFile, RefusesDamagedFilesSayingWhat) {
  const std::string good = encode(sampleDrive(300));
  const std::size_t body = good.find("\ndata ");
  ASSERT_NE(body, std::string::npos);
  // The packed bytes start right after the line that begins with "data". The search starts at body
  // + 1 because body itself is the newline before that line.
  const std::size_t packed = good.find('\n', body + 1) + 1;
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  // Most header edits include the newlines around a line, so they match that whole line and
  // nothing else. Putting a 1 before the data size makes, say, 900 read as 1900, more than the
  // data unpacks to.
  const Case cases[] = {
      {"empty", "", "not a replay file"},
      {"another file", "PNG\r\n\x1a\n", "not a replay file"},
      {"header cut short", good.substr(0, 60), "header is damaged"},
      {"mode not a number", replaced(good, "\nmode 3\n", "\nmode three\n"), "header is damaged"},
      {"negative level", replaced(good, "\nlevel 1\n", "\nlevel -1\n"), "header is damaged"},
      {"steps beyond the limit", replaced(good, "\nsteps 300\n", "\nsteps 99999999\n"),
       "header is damaged"},
      {"digest not hex", replaced(good, std::string(64, 'a'), std::string(64, 'z')),
       "not hexadecimal"},
      {"unknown ending", replaced(good, "\nending finished\n", "\nending won\n"), "is unknown"},
      {"time not a number", replaced(good, "\nseconds 119.98", "\nseconds nan9.98"),
       "not a number of seconds"},
      {"checks not matching the steps", replaced(good, "\nchecks 6\n", "\nchecks 5\n"),
       "checks do not match"},
      {"ends after its steps", replaced(good, "\nend_step 300\n", "\nend_step 301\n"),
       "does not fit"},
      {"compressed data cut short", good.substr(0, packed + (good.size() - packed) / 2),
       "does not decompress"},
      {"compressed data flipped",
       [&] {
         std::string b = good;
         // XOR with a value other than 0 is sure to change the byte. The work is done on a copy
         // because later cases still need the good bytes.
         b[packed + 20] = static_cast<char>(b[packed + 20] ^ 0x5a);
         return b;
       }(),
       "damaged"},
      {"data size larger than the data", replaced(good, "\ndata ", "\ndata 1"), "damaged"},
      {"trailing bytes", good + "x", "does not decompress"},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.bytes.empty() && std::string(c.what) != "empty") << c.what << ": no such text";
    Replay out;
    // The sample drives have mode 3, so a decoder that filled in the header before finding the
    // damage would leave 3 here instead of 42.
    out.mode = 42;
    std::string why;
    EXPECT_FALSE(decode(c.bytes, out, &why)) << c.what;
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    EXPECT_EQ(out.mode, 42) << c.what << ": a refused file leaves the replay as it was";
  }
}

}  // namespace
}  // namespace replay
