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
  // Scene fields: each one's doc, unit included, is its string in the table in CarEngineSound.cpp.
  // ---- sources (child objects of the car, so each can run its own loop) ----
  engine::Ref<engine::AudioSource> idleSource;
  engine::Ref<engine::AudioSource> highSource;
  engine::Ref<engine::AudioSource> skidSource;
  engine::Ref<engine::AudioSource> effectSource;

  // ---- engine ----
  float engineVolume = 0.8f;
  float throttleRevs = 0.15f;
  float revsRate = 2.5f;
  float idlePitchLow = 0.8f;
  float idlePitchHigh = 1.7f;
  float highPitchLow = 0.6f;
  float highPitchHigh = 1.5f;
  float coastVolume = 0.6f;

  // ---- skid ----
  float skidSlipStart = 0.25f;
  float skidSlipFull = 0.6f;
  float spinSlipStart = 0.5f;
  float spinSlipFull = 1.2f;
  float skidMinSpeed = 8;
  float skidVolume = 0.7f;

  // ---- one-shots ----
  std::string crashClip = "crash";
  float crashSpeed = 7;
  float crashRearm = 0.5f;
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
