#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace frontend {

/// An OpenAL output and its context, made current while it lives: the machine's default
/// output, or a loopback device whose mix the caller pulls (tests, recordings). One at a
/// time.
class SoundDevice {
 public:
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  /// The default output; nullptr with a reason when the machine has none. The sound
  /// libraries' own complaints about missing hardware are kept off the terminal: the
  /// caller says it once.
  static std::unique_ptr<SoundDevice> openDefault(std::string* why);
  /// A device that plays into memory at `sampleRate` Hz, stereo float; nullptr with a
  /// reason when OpenAL lacks the loopback extension.
  static std::unique_ptr<SoundDevice> openLoopback(int sampleRate, std::string* why);

  /// The output is still there (false once it was unplugged or its server went away).
  bool connected() const;
  /// The device honours loop points set on a clip.
  bool hasLoopPoints() const { return loopPoints_; }
  /// Name of the output, for the log.
  const std::string& name() const { return name_; }

  /// Loopback devices only: mixes the next `frames` frames, left and right interleaved.
  std::vector<float> render(std::size_t frames);

 private:
  SoundDevice() = default;
  bool makeContext(const int* attributes, std::string* why);

  struct Handles;
  std::unique_ptr<Handles> al_;
  std::string name_;
  bool loopPoints_ = false;
  bool canTellConnection_ = false;
};

}  // namespace frontend
