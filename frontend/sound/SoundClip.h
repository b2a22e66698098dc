#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

/// A decoded clip: 16-bit samples, interleaved when there are two channels, and the loop
/// its file asks for.
struct SoundClip {
  /// Samples per second of one channel, Hz.
  int sampleRate = 0;
  /// 1 (mono) or 2 (stereo).
  int channels = 1;
  std::vector<std::int16_t> samples;
  /// The part that repeats when the clip loops, in frames: [loopStart, loopEnd). Without a
  /// loop in the file it is the whole clip.
  std::size_t loopStart = 0, loopEnd = 0;
  /// The file names its loop (a clip made to repeat).
  bool namedLoop = false;

  std::size_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
  /// Length, seconds.
  double seconds() const { return sampleRate > 0 ? double(frameCount()) / sampleRate : 0; }

  /// Reads an uncompressed WAV file (8- or 16-bit PCM, mono or stereo); a "smpl" chunk
  /// gives the loop. Nullopt with a reason for anything else or a damaged file.
  static std::optional<SoundClip> parse(std::string_view bytes, std::string* why);
  static std::optional<SoundClip> load(const std::filesystem::path& file, std::string* why);

  /// Files larger than this are refused: no clip of the game comes near it.
  static constexpr std::size_t kMaxFileBytes = 32u << 20;
};

}  // namespace frontend
