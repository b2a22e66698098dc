/*
 * Keeps playback state as plain data: requests set flags, a counter and a queue of one-shots,
 * which takeOneShots() hands over.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace engine {

namespace {
float listenerVolume = 1;
}

float AudioListener::volume() {
  return listenerVolume;
}
void AudioListener::setVolume(float v) {
  listenerVolume = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::play() {
  playing_ = true;
  // Counts up even when already playing, so a restart shows although playing_ stays true.
  ++playCount_;
}

void AudioSource::stop() {
  playing_ = false;
}

void AudioSource::playOneShot(const std::string& oneShotClip, float volumeScale) {
  // Holds at most 64 waiting one-shots; a 65th is dropped silently until takeOneShots() empties
  // the queue.
  if (oneShots_.size() < 64) oneShots_.emplace_back(oneShotClip, volumeScale);
}

std::vector<std::pair<std::string, float>> AudioSource::takeOneShots() {
  std::vector<std::pair<std::string, float>> out;
  // The swap leaves the queue empty, so each one-shot is handed out once.
  out.swap(oneShots_);
  return out;
}

void AudioSource::onEnable() {
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() {
  playing_ = false;
}

SKYWAY_COMPONENT(AudioSource, Component) {
  t.field("clip", &AudioSource::clip, "clip name");
  t.field("volume", &AudioSource::volume, "volume, 0..1");
  t.field("pitch", &AudioSource::pitch, "pitch factor");
  t.field("loop", &AudioSource::loop, "repeats");
  t.field("playOnAwake", &AudioSource::playOnAwake, "plays when first enabled");
  t.field("mute", &AudioSource::mute, "silenced");
}

}  // namespace engine
