/*
 * Turns clip names into OpenAL buffers on first request, by way of a decoded SoundClip. A name
 * ends up either in loaded_ with its buffer and length or in failed_, and both are checked before
 * any file is touched, so repeated requests stay cheap and a failure is not retried.
 */
#include "frontend/sound/ClipBank.h"

#include <AL/al.h>
#include <AL/alext.h>

#include "engine/core/Log.h"
#include "frontend/sound/SoundClip.h"

namespace frontend {

ClipBank::ClipBank(std::filesystem::path folder, bool loopPoints)
    : folder_(std::move(folder)), loopPoints_(loopPoints) {}

// Sources must have let go of these buffers first, as OpenAL will not delete one that is in use.
ClipBank::~ClipBank() {
  for (auto& [name, clip] : loaded_) alDeleteBuffers(1, &clip.buffer);
}

bool ClipBank::isPlainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

double ClipBank::seconds(const std::string& name) const {
  auto it = loaded_.find(name);
  return it == loaded_.end() ? 0 : it->second.seconds;
}

// The name check comes before the path is built, because the name goes straight into it.
unsigned ClipBank::buffer(const std::string& name) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.buffer;
  if (failed_.count(name)) return 0;
  auto refuse = [&](const std::string& why) {
    failed_.insert(name);
    engine::Log::error("sound clip '" + name + "' not played: " + why);
    return 0u;
  };
  if (!isPlainName(name)) return refuse("not a plain clip name");
  std::string why;
  auto clip = SoundClip::load(folder_ / (name + ".wav"), &why);
  if (!clip) return refuse(why);

  // Clears any earlier error, so the checks below speak only of these calls.
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return refuse("no room for another sound buffer");
  // The size is in bytes, two for each 16-bit sample, counting both channels.
  alBufferData(id, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * 2),
               clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return refuse("the sound device refused its samples");
  }
  // The loop named in the file (a whole clip loops anyway, so only a part needs telling).
  if (loopPoints_ && (clip->loopStart > 0 || clip->loopEnd < clip->frameCount())) {
    // Given in frames with the end excluded, the same convention as SoundClip.
    const ALint points[2] = {static_cast<ALint>(clip->loopStart),
                             static_cast<ALint>(clip->loopEnd)};
    alBufferiv(id, AL_LOOP_POINTS_SOFT, points);
    // Drops a refusal of the loop points: the clip still plays, and the stale error does not
    // mislead a later check.
    alGetError();
  }
  loaded_[name] = {id, clip->seconds()};
  return id;
}

}  // namespace frontend
