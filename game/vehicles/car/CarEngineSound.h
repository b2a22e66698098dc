#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
namespace vehicles {
class CarController;
}
}  // namespace engine

/// The sound of a car, beside its vehicle controller: an idle and a high-revs loop
/// cross-faded and pitched by the car's speed and gas, a tyre skid loop while a grounded
/// wheel slides, a crash on a hard hit and a whoosh when the player's car takes a nitro
/// pickup. It only reads the car; every sound stands still while the game is paused.
class CarEngineSound : public engine::Component {
  SKYWAY_COMPONENT_DECL(CarEngineSound)

 public:
  // ---- sources (child objects of the car, so each can run its own loop) ----
  /// Loop of the engine at low revs.
  engine::Ref<engine::AudioSource> idleSource;
  /// Loop of the engine at high revs.
  engine::Ref<engine::AudioSource> highSource;
  /// Tyre skid loop.
  engine::Ref<engine::AudioSource> skidSource;
  /// Plays the one-shots (crash, nitro) over nothing of its own.
  engine::Ref<engine::AudioSource> effectSource;

  // ---- engine ----
  /// Overall engine volume, 0..1.
  float engineVolume = 0.8f;
  /// How much full gas adds to the revs the speed gives, as a share of the range (0..1).
  float throttleRevs = 0.15f;
  /// How fast the heard revs follow the car, share of the range per second of game time.
  float revsRate = 2.5f;
  /// Idle loop pitch at a standstill.
  float idlePitchLow = 0.8f;
  /// Idle loop pitch at top speed.
  float idlePitchHigh = 1.7f;
  /// High-revs loop pitch at a standstill.
  float highPitchLow = 0.6f;
  /// High-revs loop pitch at top speed.
  float highPitchHigh = 1.5f;
  /// Share of the engine volume with the gas released (full gas gives all of it), 0..1.
  float coastVolume = 0.6f;

  // ---- skid ----
  /// Sideways slip (tan of the slip angle) at which the skid starts to be heard.
  float skidSlipStart = 0.25f;
  /// Sideways slip at which the skid is at full volume.
  float skidSlipFull = 0.6f;
  /// Forward slip (wheel spin or lock) at which the skid starts to be heard.
  float spinSlipStart = 0.5f;
  /// Forward slip at which the skid is at full volume.
  float spinSlipFull = 1.2f;
  /// No skid below this speed, km/h.
  float skidMinSpeed = 8;
  /// Skid volume at full slide, 0..1.
  float skidVolume = 0.7f;

  // ---- one-shots ----
  /// Clip of a hard hit.
  std::string crashClip = "crash";
  /// Impact speed along the contact normal from which a hit is a crash, m/s.
  float crashSpeed = 7;
  /// Least game time between two crash sounds, so one hit that bounces is heard once, s.
  float crashRearm = 0.5f;
  /// Clip of a nitro pickup taken.
  std::string nitroClip = "nitro";

  /// Below this time scale the game counts as paused and the car falls silent.
  static constexpr float kPausedTimeScale = 0.01f;

  /// The revs heard now, 0 (standstill, gas off) to 1 (top speed).
  float revs() const { return revs_; }
  /// Skid volume the wheels ask for now (before `skidVolume`), 0..1.
  float slide() const { return slide_; }

  void start() override;
  void update() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  void onTriggerEnter(engine::Collider& other) override;
  void onDisable() override;

 private:
  float targetRevs(const engine::vehicles::CarController& car) const;
  float wheelSlide(const engine::vehicles::CarController& car) const;
  void setLoopsRunning(bool running);
  /// The controller on the same object.
  engine::Ref<engine::vehicles::CarController> car_;
  float revs_ = 0;
  float slide_ = 0;
  bool paused_ = false;
  /// Game time of the last crash sound; far in the past at first.
  float lastCrash_ = -1e9f;
  float lastNitro_ = -1e9f;
};
