#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}
class BikeController;

/// The motorbike's engine sound beside its controller: a start sound, then an idle and a
/// high-revs sound cross-faded by engine speed, a click on every gear change and a skid
/// while the rear wheel slides or the front brake is fully on. It only reads the controller.
class BikeAudio : public engine::Component {
  SKYWAY_COMPONENT_DECL(BikeAudio)

 public:
  /// Seconds of game time between the start sound and the running sounds.
  static constexpr float kEngineWorkDelay = 1;
  /// Sideways stiffness of the rear wheel below which it counts as sliding.
  static constexpr float kSlideStiffness = 0.5f;
  /// No skid at or below this speed, km/h.
  static constexpr float kSkidMinSpeed = 1;

  // Scene fields: each one's doc, unit included, is its string in the table in BikeAudio.cpp.
  engine::Ref<BikeController> linkToBike;
  int lastGear = 0;

  std::string engineStartSound;
  std::string gearingSound;
  std::string IdleRPM;
  std::string highRPM;
  std::string skid;
  bool isSkidingFront = false;
  bool isSkidingRear = false;

  /// Waits a second of game time, then starts the idle and the high-revs sounds.
  engine::Routine playEngineWorkSound();

  void start() override;
  void update() override;

 private:
  void updateSkid();

  engine::Ref<engine::AudioSource> highRPMAudio;
  engine::Ref<engine::AudioSource> skidSound;
  engine::Ref<engine::AudioSource> engineSource;
};
