#pragma once

#include <filesystem>
#include <memory>
#include <string>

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

  /// Opens the default device and loads the clips; false with a reason (the game then
  /// runs silent). With `mute` no device is opened.
  bool init(const std::filesystem::path& packagedDir, bool mute, std::string* why);
  /// Follows the sources and the listener once per drawn frame.
  void update(engine::World& world, double realSeconds);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace frontend
