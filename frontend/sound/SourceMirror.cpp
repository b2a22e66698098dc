#include "frontend/sound/SourceMirror.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/scene/audio/AudioSource.h"
#include "frontend/sound/ClipBank.h"
#include "frontend/sound/VoicePool.h"

namespace frontend {

namespace {

/// Within this distance a placed sound plays at full volume, m; beyond it fades as
/// reference / distance, and stops fading at the far limit.
constexpr float kFullVolumeDistance = 5;
constexpr float kFarDistance = 500;
/// OpenAL's mixer resamples at most this fast; the game's pitch stays well below.
constexpr float kHighestPitch = 8;

struct Settings {
  engine::Vector3 place;
  float gain = 1;
  float pitch = 1;
};

void apply(unsigned voice, const Settings& s, float volumeScale) {
  engine::Vector3 p = SourceMirror::toDevice(s.place);
  alSource3f(voice, AL_POSITION, p.x, p.y, p.z);
  alSourcef(voice, AL_GAIN, std::clamp(s.gain * volumeScale, 0.0f, 1.0f));
  // A pitch of 0 (or below) holds the sound still, as a stopped tape: nothing is heard.
  alSourcef(voice, AL_PITCH, std::clamp(s.pitch, 0.01f, kHighestPitch));
  ALint state = AL_STOPPED;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  if (s.pitch <= 0 && state == AL_PLAYING) alSourcePause(voice);
  // A voice held still from its start was never played: it waits in its initial state.
  if (s.pitch > 0 && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(voice);
}

unsigned startVoice(unsigned buffer, bool loop, const Settings& s, float volumeScale,
                    VoicePool& voices) {
  unsigned voice = voices.acquire();
  if (!voice) return 0;
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(voice, AL_REFERENCE_DISTANCE, kFullVolumeDistance);
  alSourcef(voice, AL_MAX_DISTANCE, kFarDistance);
  // Volume, pitch and place are set before it starts (apply starts it), so not one sample
  // plays without them.
  apply(voice, s, volumeScale);
  return voice;
}

bool finished(unsigned voice) {
  ALint state = AL_STOPPED;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED;
}

}  // namespace

engine::Vector3 SourceMirror::placeOf(engine::Vector3 object, engine::Vector3 listener,
                                      float blend) {
  float b = std::clamp(blend, 0.0f, 1.0f);
  return {listener.x + (object.x - listener.x) * b, listener.y + (object.y - listener.y) * b,
          listener.z + (object.z - listener.z) * b};
}

void SourceMirror::follow(engine::AudioSource& source, const ListenerPlace& listener,
                          ClipBank& clips, VoicePool& voices) {
  Settings s;
  s.place = placeOf(source.transform().position(), listener.position, source.spatialBlend);
  s.gain = source.mute ? 0 : source.volume;
  s.pitch = source.pitch;

  if (source.isPlaying() && !source.clip.empty()) {
    bool restart = !main_ || source.playCount() != playCount_;
    if (main_ && !restart && finished(main_)) {
      // The clip ran out (a clip that does not loop, or looping switched off mid-way).
      voices.release(main_);
      main_ = 0;
      source.reportEnded();
    } else if (restart) {
      playCount_ = source.playCount();
      if (main_) {
        voices.release(main_);
        main_ = 0;
      }
      if (unsigned buffer = clips.buffer(source.clip))
        main_ = startVoice(buffer, source.loop, s, 1, voices);
    } else {
      alSourcei(main_, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
      apply(main_, s, 1);
    }
  } else if (main_) {
    voices.release(main_);
    main_ = 0;
  }

  // One-shots play over the clip with the source's volume, pitch and place, each to its end.
  std::erase_if(shots_, [&](Shot& shot) {
    if (finished(shot.voice)) {
      voices.release(shot.voice);
      return true;
    }
    apply(shot.voice, s, shot.volumeScale);
    return false;
  });
  for (auto& [clip, scale] : source.takeOneShots()) {
    unsigned buffer = clips.buffer(clip);
    if (!buffer) continue;
    if (unsigned voice = startVoice(buffer, false, s, scale, voices))
      shots_.push_back({voice, scale});
  }
}

void SourceMirror::release(VoicePool& voices) {
  if (main_) voices.release(main_);
  main_ = 0;
  for (Shot& shot : shots_) voices.release(shot.voice);
  shots_.clear();
}

}  // namespace frontend
