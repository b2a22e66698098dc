/*
 * Derives a rev value from the car's speed and gas and turns it into the pitch and volume of two
 * engine loops, with a third loop following the worst sliding wheel. update() starts or pauses the
 * loops only when the paused state changes, and sets volumes and pitches in each running frame.
 * Collisions and pickups play one-shots on a separate source, each limited by its own time stamp.
 * A missing source is skipped, so a car may lack some of its sounds.
 */
#include "game/vehicles/car/CarEngineSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tags.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics_scene/Collider.h"
#include "engine/physics_scene/Collision.h"
#include "engine/physics_scene/WheelCollider.h"
#include "engine/scene/audio/AudioSource.h"
#include "game/vehicles/car/nos.h"
#include "packages/vehicles/CarController.h"

using engine::AudioSource;
using engine::vehicles::CarController;

namespace {
/// 0 at or below `start`, 1 at or above `full`, linear between (a step when full <= start).
float ramp(float value, float start, float full) {
  // Written as a negation so that a NaN bound also takes the step and never reaches the division.
  if (!(full > start)) return value >= start ? 1.0f : 0.0f;
  return engine::mathf::clamp01((value - start) / (full - start));
}

// Acts only on a change of state, so calling it every frame does not restart a loop that is
// already playing.
void setLoop(const engine::Ref<AudioSource>& source, bool running) {
  AudioSource* s = source.get();
  if (!s) return;
  if (running && !s->isPlaying()) s->play();
  if (!running && s->isPlaying()) s->pause();
}
}  // namespace

void CarEngineSound::start() {
  car_ = engine::Ref<CarController>::fromRaw(getComponent<CarController>());
  if (!car_) engine::Log::error("CarEngineSound: no CarController on " + gameObject().name());
  for (AudioSource* loop : {idleSource.get(), highSource.get(), skidSource.get()})
    if (loop) loop->loop = true;
  // Starts at the target, so a car that spawns moving does not sweep up from idle.
  if (car_) revs_ = targetRevs(*car_);
  // The loops start with the first update that finds the game running.
  paused_ = true;
}

// With throttleRevs at 0.15, half of top speed on full gas gives 0.5 + 0.15 = 0.65; at 90 percent
// of top speed the sum of 1.05 is cut to 1. A top speed of 0 leaves only the gas.
float CarEngineSound::targetRevs(const CarController& car) const {
  float share = car.topSpeed > 0 ? car.speed / car.topSpeed : 0.0f;
  return engine::mathf::clamp01(share + throttleRevs * car.throttleInput());
}

float CarEngineSound::wheelSlide(const CarController& car) const {
  // The negated test also returns 0 for a NaN speed.
  if (!(car.speed >= skidMinSpeed)) return 0;
  float slide = 0;
  for (const auto* wheel :
       {&car.frontLeftWheel, &car.frontRightWheel, &car.rearLeftWheel, &car.rearRightWheel}) {
    engine::WheelCollider* w = wheel->get();
    if (!w) continue;
    auto slip = w->slip();
    if (!slip) continue;
    // The strongest slide of any wheel in either direction wins; they are not added up. With the
    // default limits, a sideways slip of 0.425 gives (0.425 - 0.25) / 0.35 = 0.5.
    slide = std::max({slide, ramp(std::fabs(slip->y), skidSlipStart, skidSlipFull),
                      ramp(std::fabs(slip->x), spinSlipStart, spinSlipFull)});
  }
  return slide;
}

void CarEngineSound::setLoopsRunning(bool running) {
  setLoop(idleSource, running);
  setLoop(highSource, running);
  // The skid comes back by itself when a wheel still slides.
  if (!running) setLoop(skidSource, false);
}

void CarEngineSound::update() {
  CarController* car = car_.get();
  // Nothing hears the engine when nothing plays the scene, and the game reads none of it.
  if (!car || !gameObject().world().watched()) return;
  bool paused = engine::Time::timeScale() < kPausedTimeScale;
  if (paused != paused_) {
    setLoopsRunning(!paused);
    paused_ = paused;
  }
  if (paused) return;

  // At the default rate of 2.5 the whole range takes 0.4 s, which smooths out jumps when the gas
  // is pressed or released.
  revs_ = engine::mathf::moveTowards(revs_, targetRevs(*car), revsRate * engine::Time::deltaTime());
  // Equal-power cross-fade, so the engine sounds as loud half-way as at either end.
  float angle = revs_ * std::numbers::pi_v<float> / 2;
  // With coastVolume at 0.6, no gas gives 0.6, half gas 0.8 and full gas 1. A negative throttle
  // counts as gas released.
  float load = coastVolume + (1 - coastVolume) * engine::mathf::clamp01(car->throttleInput());
  if (AudioSource* idle = idleSource.get()) {
    idle->pitch = engine::mathf::lerp(idlePitchLow, idlePitchHigh, revs_);
    idle->volume = engineVolume * load * std::cos(angle);
  }
  if (AudioSource* high = highSource.get()) {
    high->pitch = engine::mathf::lerp(highPitchLow, highPitchHigh, revs_);
    high->volume = engineVolume * load * std::sin(angle);
  }

  slide_ = wheelSlide(*car);
  if (AudioSource* skid = skidSource.get()) {
    skid->volume = skidVolume * slide_;
    // Paused at zero slide rather than left running silently.
    setLoop(skidSource, slide_ > 0);
  }
}

void CarEngineSound::onCollisionEnter(const engine::Collision& collision) {
  if (!isActiveAndEnabled() || engine::Time::timeScale() < kPausedTimeScale) return;
  AudioSource* effects = effectSource.get();
  if (!effects) return;
  // Only the speed into the surface counts: scraping along a wall at 30 m/s while pressing into it
  // at 3 m/s stays below the default 7 and makes no crash.
  float impact = std::fabs(engine::Vector3::dot(collision.relativeVelocity, collision.normal));
  if (!std::isfinite(impact) || impact < crashSpeed) return;
  float now = engine::Time::time();
  if (now - lastCrash_ < crashRearm) return;
  // Set only when a sound is played, so hits dropped in between do not lengthen the wait.
  lastCrash_ = now;
  // Harder hits are louder, up to full volume at twice the crash speed.
  effects->playOneShot(crashClip, std::clamp(impact / (2 * crashSpeed), 0.5f, 1.0f));
}

void CarEngineSound::onTriggerEnter(engine::Collider& other) {
  // Only the player's car takes the kick of a pickup, so only it makes the sound of one.
  if (!isActiveAndEnabled() || !gameObject().compareTag(engine::tags::kPlayer)) return;
  if (!other.gameObject().getComponent<nos>()) return;
  AudioSource* effects = effectSource.get();
  if (!effects) return;
  // Several colliders of the car may enter the same pickup in one pass.
  float now = engine::Time::time();
  // Shares the crash's waiting time but not its time stamp, so a crash just before does not mute a
  // pickup.
  if (now - lastNitro_ < crashRearm) return;
  lastNitro_ = now;
  effects->playOneShot(nitroClip);
}

void CarEngineSound::onDisable() {
  setLoopsRunning(false);
  // Makes the next running update() see a change of state and start the engine loops again after
  // the component is re-enabled.
  paused_ = true;
}

SKYWAY_COMPONENT(CarEngineSound, engine::Component) {
  using S = CarEngineSound;
  t.field("idleSource", &S::idleSource, "loop of the engine at low revs");
  t.field("highSource", &S::highSource, "loop of the engine at high revs");
  t.field("skidSource", &S::skidSource, "tyre skid loop");
  t.field("effectSource", &S::effectSource,
          "plays the one-shots (crash, nitro) over nothing of its own");
  t.field("engineVolume", &S::engineVolume, "overall engine volume, 0..1");
  t.field("throttleRevs", &S::throttleRevs,
          "how much full gas adds to the revs the speed gives, as a share of the range (0..1)");
  t.field("revsRate", &S::revsRate,
          "how fast the heard revs follow the car, share of the range per second of game time");
  t.field("idlePitchLow", &S::idlePitchLow, "idle loop pitch at a standstill");
  t.field("idlePitchHigh", &S::idlePitchHigh, "idle loop pitch at top speed");
  t.field("highPitchLow", &S::highPitchLow, "high-revs loop pitch at a standstill");
  t.field("highPitchHigh", &S::highPitchHigh, "high-revs loop pitch at top speed");
  t.field("coastVolume", &S::coastVolume,
          "share of the engine volume with the gas released (full gas gives all of it), 0..1");
  t.field("skidSlipStart", &S::skidSlipStart,
          "sideways slip (tan of the slip angle) at which the skid starts to be heard");
  t.field("skidSlipFull", &S::skidSlipFull, "sideways slip at which the skid is at full volume");
  t.field("spinSlipStart", &S::spinSlipStart,
          "forward slip (wheel spin or lock) at which the skid starts to be heard");
  t.field("spinSlipFull", &S::spinSlipFull, "forward slip at which the skid is at full volume");
  t.field("skidMinSpeed", &S::skidMinSpeed, "no skid below this speed, km/h");
  t.field("skidVolume", &S::skidVolume, "skid volume at a full slide, 0..1");
  t.field("crashClip", &S::crashClip, "clip of a hard hit");
  t.field("crashSpeed", &S::crashSpeed,
          "impact speed along the contact normal from which a hit is a crash, m/s");
  t.field("crashRearm", &S::crashRearm,
          "least game time between two crash sounds, so one hit that bounces is heard once, s");
  t.field("nitroClip", &S::nitroClip, "clip of a nitro pickup taken");
}
