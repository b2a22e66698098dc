/*
 * Keeps playback as state for a sound device to poll: a shared list of running sources and, in
 * each source, a playing flag, a play counter and a queue of one-shots. Enabling a source lists it
 * and may start it; disabling or destroying it takes it off, so the list keeps no pointer to a
 * destroyed source. The list and the listener volume are process-wide and have no locking.
 */
#include "engine/scene/audio/AudioSource.h"

#include <algorithm>

namespace engine {

namespace {
float listenerVolume = 1;

std::vector<AudioSource*>& runningSources() {
  // Never freed: a source destroyed during the program's exit still finds it.
  static auto* sources = new std::vector<AudioSource*>;
  return *sources;
}

// Fills the gap with the last entry and drops the tail, so the order of the list is not kept:
// removing A from A, B, C leaves C, B. A source that is not listed is ignored, which lets the
// destructor call this after onDisable already has.
void forget(AudioSource* source) {
  auto& sources = runningSources();
  auto it = std::find(sources.begin(), sources.end(), source);
  if (it == sources.end()) return;
  *it = sources.back();
  sources.pop_back();
}
}  // namespace

float AudioListener::volume() {
  return listenerVolume;
}
void AudioListener::setVolume(float v) {
  listenerVolume = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::play() {
  playing_ = true;
  ++playCount_;
}

void AudioSource::stop() {
  playing_ = false;
}

void AudioSource::playOneShot(const std::string& oneShotClip, float volumeScale) {
  // With 64 clips waiting, further ones are dropped, so the queue stays bounded when nothing takes
  // them.
  if (oneShots_.size() < 64) oneShots_.emplace_back(oneShotClip, volumeScale);
}

std::vector<std::pair<std::string, float>> AudioSource::takeOneShots() {
  std::vector<std::pair<std::string, float>> out;
  // The swap empties the queue as it hands it over, so each one-shot is delivered once.
  out.swap(oneShots_);
  return out;
}

AudioSource::~AudioSource() {
  forget(this);
}

const std::vector<AudioSource*>& AudioSource::running() {
  return runningSources();
}

void AudioSource::onEnable() {
  // Removed before it is added, so a repeated enable cannot list the source twice.
  forget(this);
  runningSources().push_back(this);
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() {
  forget(this);
  playing_ = false;
}

SKYWAY_COMPONENT(AudioSource, Component) {
  t.field("clip", &AudioSource::clip, "name of the clip under the packaged sounds folder");
  t.field("volume", &AudioSource::volume, "volume, 0..1");
  t.field("pitch", &AudioSource::pitch, "playback speed and pitch factor");
  t.field("loop", &AudioSource::loop, "repeats");
  t.field("playOnAwake", &AudioSource::playOnAwake,
          "starts playing when the component is first enabled");
  t.field("mute", &AudioSource::mute, "silenced");
  t.field("spatialBlend", &AudioSource::spatialBlend,
          "how far the sound is placed in the world: 0 heard flat wherever the listener is (music, "
          "the UI), 1 at the object's position, fading with distance");
}

}  // namespace engine
