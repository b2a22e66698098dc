#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

/// Where a car was at one moment of a drive: its body's position and rotation.
struct GhostPose {
  engine::Vector3 position;
  engine::Quaternion rotation;
};

/// The player's best finished drive of one level, kept as poses taken at a fixed rate of the
/// drive's clock from the start signal, and the clock's time at the finish. Small enough to
/// keep one per level: 20 bytes a pose on file, 20 poses a second.
struct GhostTrace {
  /// The file layout's version; a file of another version is not read.
  static constexpr std::uint16_t kVersion = 1;
  /// Poses per second of the drive's clock.
  static constexpr int kSampleRate = 20;
  /// The longest drive kept: 20 minutes of clock (480 KiB on file).
  static constexpr std::uint32_t kMaxPoses = 20 * 60 * kSampleRate;

  /// The level's digest when the drive was made (see LevelDigest.h).
  std::string levelDigest;
  int mode = 0;
  int level = 0;
  /// The drive's clock at the finish, seconds.
  float finishSeconds = 0;
  /// Pose k is the car at k / kSampleRate seconds of the clock.
  std::vector<GhostPose> poses;

  /// The car at `seconds` of the clock: between two kept poses, the straight line between
  /// their positions and the shorter turn between their rotations; before the first or
  /// after the last, that pose. None when there are no poses.
  std::optional<GhostPose> poseAt(float seconds) const;

  /// The file's bytes: a header (magic, version, mode, level, digest, finish time, pose
  /// count), the poses, and a checksum of all that comes before it.
  std::string encode() const;
  /// Reads `encode`'s bytes back; none, with the reason in `why`, when they are not a whole
  /// trace of this version (truncated, damaged, another file, too long, not a number).
  static std::optional<GhostTrace> decode(std::string_view bytes, std::string* why);
};

/// Collects a drive's poses at the fixed rate as its clock runs. It only reads what it is
/// given: the drive's car and clock are never touched.
class GhostRecorder {
 public:
  /// Forgets the drive so far.
  void clear();
  /// The clock moved from where it was at the last call to `clock`, the car now at `pose`.
  /// Poses due inside the frame's own `frameSeconds` are interpolated from the last pose
  /// given; a longer jump of the clock (a reset's penalty) holds the car where it was
  /// until the frame. The first call only notes where the drive begins.
  void advance(float clock, float frameSeconds, const GhostPose& pose);
  /// Ends the drive at `clock` (after its last `advance`), handing its poses to `out`; false
  /// (nothing kept) when the drive ran past `kMaxPoses` or had no time on its clock.
  bool finish(float clock, GhostTrace& out);
  size_t poseCount() const { return poses_.size(); }

 private:
  std::vector<GhostPose> poses_;
  std::optional<GhostPose> last_;
  float lastClock_ = 0;
  bool overflowed_ = false;
};
