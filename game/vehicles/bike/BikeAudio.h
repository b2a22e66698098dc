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

  /// The controller on the same object, found at start.
  engine::Ref<BikeController> linkToBike;
  /// Gear seen in the previous frame, for the gear-change click.
  int lastGear = 0;

  /// Played once when the engine starts.
  std::string engineStartSound;
  /// Gear-change click.
  std::string gearingSound;
  /// Engine sound at low revs.
  std::string IdleRPM;
  /// Engine sound at high revs.
  std::string highRPM;
  /// Tyre skid.
  std::string skid;
  /// The skid sound runs because of the front brake.
  bool isSkidingFront = false;
  /// The skid sound runs because the rear wheel slides.
  bool isSkidingRear = false;

  /// Waits a second of game time, then starts the idle and the high-revs sounds.
  engine::Routine playEngineWorkSound();

  void start() override;
  void update() override;

 private:
  void updateSkid();

  /// Second source, added at start: plays `highRPM`, looping.
  engine::Ref<engine::AudioSource> highRPMAudio;
  /// Third source, added at start: plays `skid`.
  engine::Ref<engine::AudioSource> skidSound;
  /// The object's first audio source (the scene's): idle sound, start sound, gear click.
  engine::Ref<engine::AudioSource> engineSource;
};
