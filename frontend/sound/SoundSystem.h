#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace frontend {

/// Plays the scene's audio sources through OpenAL at the listener's place and volume.
/// Without a sound device it stays silent.
class SoundSystem {
 public:
  SoundSystem();
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  /// Opens the default device; clips load from `packagedDir`/sounds when first played.
  /// With `mute` no device is opened. A machine without sound is no failure: the game
  /// plays silent and the log says so in one line; true either way. False, with a reason,
  /// only when the packaged sounds folder is missing (the game still runs, silent).
  bool init(const std::filesystem::path& packagedDir, bool mute, std::string* why);
  /// Same, into a loopback device whose mix renderLoopback() returns (tests, recordings).
  /// False with a reason when this OpenAL has no loopback device.
  bool initLoopback(const std::filesystem::path& packagedDir, int sampleRate, std::string* why);
  /// Follows the sources and the listener once per drawn frame.
  void update(engine::World& world, double realSeconds);

  /// A device is open and playing.
  bool hasDevice() const;
  /// OpenAL sources taken by the scene's sounds now.
  int voicesInUse() const;
  /// Loopback only: the next `frames` frames of the mix, left and right interleaved.
  std::vector<float> renderLoopback(std::size_t frames);

  /// The clip played on every button click.
  static constexpr const char* kClickClip = "ui_click";

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace frontend
