#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// The global listener: one volume for everything heard (0 mutes).
class AudioListener {
 public:
  static float volume();
  static void setVolume(float v);
};

/// A sound emitter. Its state is kept here; a sound device (when there is one) plays it.
class AudioSource : public Component {
  SKYWAY_COMPONENT_DECL(AudioSource)

 public:
  // Scene fields: each one's doc, unit included, is its string in the table in AudioSource.cpp.
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float spatialBlend = 0;

  ~AudioSource() override;

  bool isPlaying() const { return playing_; }
  void play();
  void stop();
  void pause() { playing_ = false; }
  /// Plays a clip once over whatever the source plays.
  void playOneShot(const std::string& oneShotClip, float volumeScale = 1);
  /// Clips started with playOneShot since the sound device last took them.
  std::vector<std::pair<std::string, float>> takeOneShots();
  /// Bumped on every play() so a device can restart the clip.
  unsigned playCount() const { return playCount_; }
  /// The device reports that a clip that does not loop has ended.
  void reportEnded() { playing_ = false; }

  void onEnable() override;
  void onDisable() override;

  /// The sources running now (enabled, on an active object), for the sound device.
  static const std::vector<AudioSource*>& running();

 private:
  bool playing_ = false;
  unsigned playCount_ = 0;
  std::vector<std::pair<std::string, float>> oneShots_;
};

}  // namespace engine
