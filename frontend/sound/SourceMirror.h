#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class AudioSource;
class Component;
}  // namespace engine

namespace frontend {

class ClipBank;
class VoicePool;

/// Where sounds go this frame: the listener's place in the world, metres, game axes.
struct ListenerPlace {
  engine::Vector3 position;
};

/// What one engine audio source sounds like on the device: the voice that plays its clip
/// and the voices of its one-shots, kept in step with the source each frame.
class SourceMirror {
 public:
  /// Brings the voices in line with the source: starts, restarts and stops its clip,
  /// starts its new one-shots, and sets volume, pitch, looping and place. A clip that ends
  /// without looping is reported back to the source.
  void follow(engine::AudioSource& source, const ListenerPlace& listener, ClipBank& clips,
              VoicePool& voices);
  /// Stops everything this source plays and hands the voices back.
  void release(VoicePool& voices);
  /// Voices held now.
  int voiceCount() const { return (main_ ? 1 : 0) + static_cast<int>(shots_.size()); }

  /// The source followed (to tell a new source at a reused address from the old one).
  std::weak_ptr<engine::Component> owner;
  /// The update that last saw the source running.
  long long seen = 0;

  /// Game axes are left-handed (+Z forward), OpenAL's right-handed (-Z forward).
  static engine::Vector3 toDevice(engine::Vector3 v) { return {v.x, v.y, -v.z}; }
  /// A source's place: at the listener when flat (blend 0), at its object when fully
  /// placed (1), between in between.
  static engine::Vector3 placeOf(engine::Vector3 object, engine::Vector3 listener, float blend);

 private:
  struct Shot {
    unsigned voice = 0;
    float volumeScale = 1;
  };
  unsigned main_ = 0;
  unsigned playCount_ = 0;
  std::vector<Shot> shots_;
};

}  // namespace frontend
