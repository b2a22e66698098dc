#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "packages/vehicles/CarInput.h"

namespace replay {

/// The game's version as built; a replay from another version may not drive alike.
const char* gameVersion();

/// How a recorded drive ended.
enum class Ending { Running, Finished, Failed };

/// A drive as the player drove it: what it was driven on, the length of every frame and the
/// car's input at every fixed step from the gameplay scene's first frame (the showroom's
/// frames included: the cars stand on the track under physics while the player chooses),
/// the frame the showroom's SELECT was pressed in, and how the drive ended. Re-run from a
/// fresh load of the scene, the same frames, press and inputs drive the same drive to the
/// step: the engine is deterministic.
struct Replay {
  /// A pose check every this many steps (one a second of game time).
  static constexpr int kCheckEvery = 50;
  /// No drive keeps more steps than this (30 minutes of game time); a recording stops there.
  static constexpr std::size_t kMaxSteps = 90000;
  /// Frames are bounded alike: a window runs at most a few hundred a second.
  static constexpr std::size_t kMaxFrames = 8 * kMaxSteps;

  int mode = 0;
  /// Zero-based level number within the mode, as the menu stores it.
  int level = 0;
  /// The level's data fingerprint when recorded (levelDigest).
  std::string digest;
  /// The showroom model driven.
  int model = 0;
  std::uint64_t seed = 1;
  std::string version;
  /// The drive was the autopilot's: a re-run keeps it at the wheel for what it does beside
  /// steering (putting the car back on the route), while the recorded inputs drive.
  bool autopilot = false;
  /// The world's clock as the scene's first frame found it: the time scale and the scaled
  /// time left over for fixed steps, s (the frames' lengths alone would put a step into
  /// another frame than it ran in).
  float timeScale = 1;
  double fixedBudget = 0;
  /// The model the showroom showed at the load, and the frame before which it went over to
  /// `model` (0: it showed `model` from the load); the showroom's browsing in between
  /// leaves the driven car standing off the track.
  int loadModel = 0;
  long long shownFrame = 0;
  /// Frames of the showroom before SELECT was pressed (the press came after the last one).
  long long selectFrame = 0;
  /// Fixed steps run in those frames: the drive proper starts after them.
  long long selectStep = 0;
  /// Each frame's real length, s, from the scene's first frame.
  std::vector<double> frames;
  /// The frames at which game time started or stopped being held (the drive paused and
  /// resumed), in order; the first frame runs with time going.
  std::vector<long long> heldToggles;
  /// The car's input at each fixed step over those frames.
  std::vector<engine::vehicles::CarInput> inputs;
  /// A hash of the car's pose after every kCheckEvery-th step (after step kCheckEvery - 1,
  /// 2 kCheckEvery - 1 ...).
  std::vector<std::uint64_t> checks;
  Ending ending = Ending::Running;
  /// Steps from the scene's first frame to the end (finish or fail); endStep - selectStep
  /// is the drive's length exactly.
  long long endStep = 0;
  /// Game time of the drive, s.
  double seconds = 0;
  /// Place at the finish among the cars of the race (1 for a drive alone), 0 when failed.
  int place = 0;
};

/// The file: a few text lines anyone can read (what was driven and how it ended), then the
/// frames, inputs and checks, delta coded (each value's bits against the previous one's,
/// so a held key or a steady frame rate costs a zero byte) and compressed with zlib.
std::string encode(const Replay& replay);
/// Reads a file written by encode(). False with a plain reason for anything else (never a
/// crash, whatever the bytes).
bool decode(std::string_view bytes, Replay& out, std::string* why);

/// "finished", "failed" or "running".
const char* endingName(Ending ending);

}  // namespace replay
