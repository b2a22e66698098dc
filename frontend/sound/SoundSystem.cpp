#include "frontend/sound/SoundSystem.h"

#include <AL/al.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Tags.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/audio/AudioSource.h"
#include "engine/scene/render/Camera.h"
#include "engine/scene/ui/Button.h"
#include "engine/services/Store.h"
#include "frontend/FrontEndSettings.h"
#include "frontend/sound/ClipBank.h"
#include "frontend/sound/SoundDevice.h"
#include "frontend/sound/SourceMirror.h"
#include "frontend/sound/VoicePool.h"

namespace frontend {

namespace {

/// More sounds than the game ever plays at once, fewer than OpenAL's own limit.
constexpr int kMaxVoices = 64;
/// Clicks heard from one frame at most (a script may press many buttons in one frame).
constexpr int kMaxClicksPerFrame = 2;

/// The camera the player looks through, chosen as the drawing chooses it: the one tagged
/// "MainCamera", else the deepest running camera.
engine::Camera* listeningCamera(engine::World& world) {
  engine::Camera* deepest = nullptr;
  for (engine::Component* c : world.findComponents(engine::Camera::staticType(), true)) {
    if (!c->isActiveAndEnabled()) continue;
    auto* camera = static_cast<engine::Camera*>(c);
    if (c->gameObject().compareTag(engine::tags::kMainCamera)) return camera;
    if (!deepest || camera->depth > deepest->depth) deepest = camera;
  }
  return deepest;
}

}  // namespace

struct SoundSystem::Impl {
  std::unique_ptr<SoundDevice> device;
  std::unique_ptr<VoicePool> voices;
  std::unique_ptr<ClipBank> clips;
  std::unordered_map<const engine::AudioSource*, SourceMirror> mirrors;
  std::vector<unsigned> clickVoices;
  int pendingClicks = 0;
  long long round = 0;
  bool lostLogged = false;

  void start(std::unique_ptr<SoundDevice> opened, const std::filesystem::path& packagedDir) {
    device = std::move(opened);
    voices = std::make_unique<VoicePool>(kMaxVoices);
    clips = std::make_unique<ClipBank>(packagedDir / "sounds", device->hasLoopPoints());
    engine::Button::setClickObserver([this](const engine::Button&) { ++pendingClicks; });
  }

  ~Impl() {
    if (!device) return;
    engine::Button::setClickObserver(nullptr);
    // Sources go before the buffers they play, and both before the context.
    for (auto& [source, mirror] : mirrors) mirror.release(*voices);
    for (unsigned v : clickVoices) voices->release(v);
    voices.reset();
    clips.reset();
    device.reset();
  }

  void placeListener(engine::World& world) {
    float volume = engine::Store::has(settings::kVolume)
                       ? engine::Store::getFloat(settings::kVolume)
                       : settings::kDefaultVolume;
    // The game mutes through the listener volume; the player's own volume comes on top.
    alListenerf(AL_GAIN, std::clamp(engine::AudioListener::volume() * volume, 0.0f, 1.0f));
    engine::Vector3 position, forward{0, 0, 1}, up{0, 1, 0};
    if (engine::Camera* camera = listeningCamera(world)) {
      position = camera->transform().position();
      forward = camera->transform().forward();
      up = camera->transform().up();
    }
    engine::Vector3 p = SourceMirror::toDevice(position);
    engine::Vector3 f = SourceMirror::toDevice(forward), u = SourceMirror::toDevice(up);
    const float orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
    listener.position = position;
  }

  void followSources() {
    ++round;
    for (engine::AudioSource* source : engine::AudioSource::running()) {
      if (!source->isActiveAndEnabled() || source->isDestroyed()) continue;
      SourceMirror& mirror = mirrors[source];
      // An address can be reused by a new source after the old one was freed.
      if (mirror.owner.lock().get() != source) {
        mirror.release(*voices);
        mirror.owner = source->sharedFromThisBase();
      }
      mirror.seen = round;
      mirror.follow(*source, listener, *clips, *voices);
    }
    // Sources that stopped running (disabled, their object switched off, destroyed, or
    // gone with their scene) fall silent and give their voices back.
    for (auto it = mirrors.begin(); it != mirrors.end();) {
      if (it->second.seen == round) {
        ++it;
        continue;
      }
      it->second.release(*voices);
      it = mirrors.erase(it);
    }
  }

  void playClicks() {
    std::erase_if(clickVoices, [&](unsigned v) {
      ALint state = AL_STOPPED;
      alGetSourcei(v, AL_SOURCE_STATE, &state);
      if (state != AL_STOPPED) return false;
      voices->release(v);
      return true;
    });
    int clicks = std::min(pendingClicks, kMaxClicksPerFrame);
    pendingClicks = 0;
    for (int i = 0; i < clicks; ++i) {
      unsigned buffer = clips->buffer(kClickClip);
      unsigned v = buffer ? voices->acquire() : 0;
      if (!v) break;
      // Heard where the listener is, like the rest of the UI.
      engine::Vector3 p = SourceMirror::toDevice(listener.position);
      alSource3f(v, AL_POSITION, p.x, p.y, p.z);
      alSourcei(v, AL_BUFFER, static_cast<ALint>(buffer));
      alSourcePlay(v);
      clickVoices.push_back(v);
    }
  }

  ListenerPlace listener;
};

SoundSystem::SoundSystem() : impl_(std::make_unique<Impl>()) {}
SoundSystem::~SoundSystem() = default;

bool SoundSystem::init(const std::filesystem::path& packagedDir, bool mute, std::string* why) {
  if (mute) {
    engine::Log::info("sound off (--mute)");
    return true;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(packagedDir / "sounds", ec)) {
    if (why) *why = "no sounds folder in " + packagedDir.string() + ": playing silent";
    return false;
  }
  std::string reason;
  auto device = SoundDevice::openDefault(&reason);
  if (!device) {
    engine::Log::info("no sound device: playing silent (" + reason + ")");
    return true;
  }
  engine::Log::info("sound through " + device->name());
  impl_->start(std::move(device), packagedDir);
  return true;
}

bool SoundSystem::initLoopback(const std::filesystem::path& packagedDir, int sampleRate,
                               std::string* why) {
  auto device = SoundDevice::openLoopback(sampleRate, why);
  if (!device) return false;
  impl_->start(std::move(device), packagedDir);
  return true;
}

void SoundSystem::update(engine::World& world, double) {
  Impl& s = *impl_;
  if (!s.device) {
    // Silent: nothing plays, but one-shots must not pile up on the sources.
    for (engine::AudioSource* source : engine::AudioSource::running()) source->takeOneShots();
    return;
  }
  if (!s.device->connected()) {
    if (!s.lostLogged) engine::Log::info("sound device lost: playing silent");
    s.lostLogged = true;
    for (engine::AudioSource* source : engine::AudioSource::running()) source->takeOneShots();
    return;
  }
  s.placeListener(world);
  s.followSources();
  s.playClicks();
}

bool SoundSystem::hasDevice() const {
  return impl_->device != nullptr;
}

int SoundSystem::voicesInUse() const {
  return impl_->voices ? impl_->voices->inUse() : 0;
}

std::vector<float> SoundSystem::renderLoopback(std::size_t frames) {
  return impl_->device ? impl_->device->render(frames) : std::vector<float>{};
}

}  // namespace frontend
