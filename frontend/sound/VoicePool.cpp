#include "frontend/sound/VoicePool.h"

#include <AL/al.h>

namespace frontend {

VoicePool::~VoicePool() {
  for (unsigned v : made_) {
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, 0);
  }
  if (!made_.empty()) alDeleteSources(static_cast<ALsizei>(made_.size()), made_.data());
}

unsigned VoicePool::acquire() {
  if (!free_.empty()) {
    unsigned v = free_.back();
    free_.pop_back();
    return v;
  }
  if (static_cast<int>(made_.size()) >= capacity_) return 0;
  alGetError();
  ALuint v = 0;
  alGenSources(1, &v);
  // The device may hold fewer sources than we allow; then it is full.
  if (alGetError() != AL_NO_ERROR || v == 0) return 0;
  made_.push_back(v);
  return v;
}

void VoicePool::release(unsigned voice) {
  if (voice == 0) return;
  // Rewound, it waits in its initial state for its next clip.
  alSourceRewind(voice);
  alSourcei(voice, AL_BUFFER, 0);
  alSourcei(voice, AL_LOOPING, AL_FALSE);
  alSourcef(voice, AL_PITCH, 1);
  alSourcef(voice, AL_GAIN, 1);
  free_.push_back(voice);
}

}  // namespace frontend
