/*
 * Opens OpenAL either on the default output or on a loopback device whose mix the program collects
 * itself. Both ways fill the device handle first and then share makeContext, which makes the new
 * context current and records what the device can do. If a step fails, the half-built object goes
 * out of scope and its destructor releases what was opened. Sound calls elsewhere depend on that
 * context staying current.
 */
#include "frontend/sound/SoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace frontend {

// Only openLoopback sets loopback and renderSamples; render tests the flag before using the
// pointer.
struct SoundDevice::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
};

namespace {

/// ALSA and OpenAL print several lines of their own when the machine has no sound card;
/// the game reports that itself, in one line. Standard error is pointed at /dev/null for
/// the duration of the open (the game's own log is not written meanwhile).
class QuietStandardError {
 public:
  // Flushing first sends text already buffered to the real output. The redirect affects the whole
  // process, so other threads lose their standard error as well. If either descriptor cannot be
  // had, the output is simply left alone.
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
    if (sink >= 0) close(sink);
  }
  // Flushes while still redirected, so text buffered during the open is dropped too, then puts the
  // saved descriptor back.
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

// The order is fixed by OpenAL: a context must stop being current before it is destroyed, and a
// device can close only once its contexts are gone.
SoundDevice::~SoundDevice() {
  if (!al_) return;
  if (al_->context) {
    if (alcGetCurrentContext() == al_->context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(al_->context);
  }
  if (al_->device) alcCloseDevice(al_->device);
}

std::unique_ptr<SoundDevice> SoundDevice::openDefault(std::string* why) {
  std::unique_ptr<SoundDevice> out(new SoundDevice);
  out->al_ = std::make_unique<Handles>();
  {
    // The inner scope restores standard error right after the open, before a failure is reported.
    QuietStandardError quiet;
    out->al_->device = alcOpenDevice(nullptr);
  }
  if (!out->al_->device) {
    if (why) *why = "no sound output could be opened";
    return nullptr;
  }
  if (!out->makeContext(nullptr, why)) return nullptr;
  return out;
}

std::unique_ptr<SoundDevice> SoundDevice::openLoopback(int sampleRate, std::string* why) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    if (why) *why = "OpenAL has no loopback device (ALC_SOFT_loopback)";
    return nullptr;
  }
  // Extension functions are fetched by name at run time, and all three are needed before anything
  // is opened.
  auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoop || !supported || !render) {
    if (why) *why = "OpenAL's loopback functions are missing";
    return nullptr;
  }
  std::unique_ptr<SoundDevice> out(new SoundDevice);
  out->al_ = std::make_unique<Handles>();
  out->al_->loopback = true;
  out->al_->renderSamples = render;
  out->al_->device = openLoop(nullptr);
  if (!out->al_->device) {
    if (why) *why = "the loopback device could not be opened";
    return nullptr;
  }
  // Asked before the context is made, because the attributes below request exactly this format and
  // render sizes its buffer for it.
  if (!supported(out->al_->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    if (why) *why = "the loopback device cannot mix stereo float samples";
    return nullptr;
  }
  // Key and value pairs, ended by a zero.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               0};
  if (!out->makeContext(attributes, why)) return nullptr;
  return out;
}

// Needs al_->device to be open. A null attribute list accepts the device's own defaults.
bool SoundDevice::makeContext(const int* attributes, std::string* why) {
  al_->context = alcCreateContext(al_->device, attributes);
  if (!al_->context || !alcMakeContextCurrent(al_->context)) {
    if (why) *why = "the sound output would not start mixing";
    return false;
  }
  const ALCchar* specifier = alcGetString(al_->device, ALC_DEVICE_SPECIFIER);
  name_ = specifier ? specifier : "sound output";
  // Asks about the current context, so it has to come after alcMakeContextCurrent.
  loopPoints_ = alIsExtensionPresent("AL_SOFT_loop_points");
  canTellConnection_ = alcIsExtensionPresent(al_->device, "ALC_EXT_disconnect");
  // Gain falls as the inverse of distance: with reference distance 10 and rolloff 1, a source 20
  // away plays at half gain. Nearer than the reference it gets no louder.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return true;
}

// Without the extension a lost device cannot be noticed, so the answer is then true. The starting
// value gives the same answer if the query writes nothing.
bool SoundDevice::connected() const {
  if (!canTellConnection_) return true;
  ALCint on = ALC_TRUE;
  alcGetIntegerv(al_->device, ALC_CONNECTED, 1, &on);
  return on == ALC_TRUE;
}

// Mixes the next stretch of sound on demand and returns interleaved left and right: 480 frames
// give 960 floats. Consecutive calls continue where the last one stopped. A device opened on a
// real output returns nothing.
std::vector<float> SoundDevice::render(std::size_t frames) {
  std::vector<float> out;
  if (!al_->loopback || frames == 0) return out;
  out.resize(frames * 2);
  al_->renderSamples(al_->device, out.data(), static_cast<ALCsizei>(frames));
  return out;
}

}  // namespace frontend
