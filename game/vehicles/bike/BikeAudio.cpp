/*
 * Drives three audio sources from the state of the bike controller on the same object. start()
 * adds two of them, finds the third and begins a delayed routine that sets the running loops
 * going. From then on update() sets pitch and volume from engine speed, and plays clicks and skids
 * when the gear, rear grip or front brake changes. The controller is only read, so the sound
 * follows whatever its last physics step left behind.
 */
#include "game/vehicles/bike/BikeAudio.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/input/Input.h"
#include "engine/physics_scene/WheelCollider.h"
#include "engine/scene/audio/AudioSource.h"
#include "game/vehicles/bike/BikeController.h"

using engine::AudioSource;
using engine::Ref;

namespace {
// Adds a silent source to the object with its clip and levels set; the caller decides when it
// plays.
Ref<AudioSource> addSource(engine::GameObject& object, const std::string& clip, bool loop,
                           float pitch, float volume) {
  auto* source = object.addComponent<AudioSource>();
  source->playOnAwake = false;
  source->loop = loop;
  source->clip = clip;
  source->pitch = pitch;
  source->volume = volume;
  return Ref<AudioSource>::fromRaw(source);
}
}  // namespace

void BikeAudio::start() {
  highRPMAudio = addSource(gameObject(), highRPM, true, 0, 0);
  skidSound = addSource(gameObject(), skid, false, 1, 1);
  linkToBike = Ref<BikeController>::fromRaw(getComponent<BikeController>());
  // This lookup runs after the two sources were added, so it finds one even on an object that had
  // none. In that case it is the first one added, which is what the next check detects.
  engineSource = Ref<AudioSource>::fromRaw(getComponent<AudioSource>());
  if (engineSource == highRPMAudio.get())
    engine::Log::error("BikeAudio: " + gameObject().name() +
                       " has no audio source of its own; the engine sound shares the high revs'");
  engineSource->playOneShot(engineStartSound);
  startRoutine(playEngineWorkSound());
  if (!linkToBike) {
    engine::Log::error("BikeAudio: no BikeController on " + gameObject().name());
    return;
  }
  // Taking the current gear here keeps the first update from clicking for a gear change that did
  // not happen.
  lastGear = linkToBike->CurrentGear;
}

engine::Routine BikeAudio::playEngineWorkSound() {
  co_await engine::waitSeconds(kEngineWorkDelay);
  engineSource->clip = IdleRPM;
  engineSource->play();
  highRPMAudio->play();
}

void BikeAudio::update() {
  BikeController* bike = linkToBike.get();
  if (!bike) return;
  // Without a top engine speed there is nothing to cross-fade against: idle sound only.
  float r = bike->MaxEngineRPM != 0 ? std::fabs(bike->EngineRPM / bike->MaxEngineRPM) : 0.0f;
  // Example: 3000 rpm of a 6000 maximum gives r = 0.5, so the idle loop runs at pitch 1.5 and
  // volume 0.5 while the high-revs loop runs at pitch 0.5 and volume 0.5.
  engineSource->pitch = r + 1;
  engineSource->volume = 1 - r;
  highRPMAudio->pitch = r;
  highRPMAudio->volume = r;

  if (engine::Input::getKey("r")) {
    engineSource->stop();
    // The cross-fade above has just raised this source's pitch by r; back at 1, the start clip
    // begins at its natural pitch.
    engineSource->pitch = 1;
    engineSource->playOneShot(engineStartSound);
    startRoutine(playEngineWorkSound());
  }
  if (bike->CurrentGear != lastGear) {
    engineSource->playOneShot(gearingSound);
    lastGear = bike->CurrentGear;
  }
  updateSkid();
}

void BikeAudio::updateSkid() {
  BikeController& bike = *linkToBike;
  // Both causes share the one source, so either rule may stop a skid the other started.
  if (engine::WheelCollider* rear = bike.coll_rearWheel.get()) {
    // The controller lowers this stiffness step by step under the rear brake, so the skid starts
    // some steps after the brake does.
    float stiffness = rear->sidewaysFriction().stiffness;
    if (stiffness < kSlideStiffness && !isSkidingRear && bike.bikeSpeed > kSkidMinSpeed) {
      skidSound->play();
      isSkidingRear = true;
    } else if ((stiffness >= kSlideStiffness && isSkidingRear) || bike.bikeSpeed <= kSkidMinSpeed) {
      skidSound->stop();
      isSkidingRear = false;
    }
  }
  if (engine::WheelCollider* front = bike.coll_frontWheel.get()) {
    float brake = front->brakeTorque();
    // The flag limits play() to the moment the brake reaches full torque; without it the clip
    // would restart on each frame of braking.
    if (brake >= bike.frontBrakePower && !isSkidingFront && bike.bikeSpeed > kSkidMinSpeed) {
      skidSound->play();
      isSkidingFront = true;
    } else if ((brake < bike.frontBrakePower && isSkidingFront) ||
               bike.bikeSpeed <= kSkidMinSpeed) {
      skidSound->stop();
      isSkidingFront = false;
    }
  }
}

SKYWAY_COMPONENT(BikeAudio, engine::Component) {
  t.field("linkToBike", &BikeAudio::linkToBike,
          "the controller on the same object, found at start");
  t.field("lastGear", &BikeAudio::lastGear, "gear seen in the previous frame (index)");
  t.field("highRPMAudio", &BikeAudio::highRPMAudio,
          "second source, added at start: plays highRPM, looping");
  t.field("skidSound", &BikeAudio::skidSound, "third source, added at start: plays skid");
  t.field("engineStartSound", &BikeAudio::engineStartSound,
          "clip played once when the engine starts");
  t.field("gearingSound", &BikeAudio::gearingSound, "gear-change click clip");
  t.field("IdleRPM", &BikeAudio::IdleRPM, "engine sound at low revs");
  t.field("highRPM", &BikeAudio::highRPM, "engine sound at high revs");
  t.field("skid", &BikeAudio::skid, "tyre skid clip");
  t.field("isSkidingFront", &BikeAudio::isSkidingFront,
          "the skid sound runs because of the front brake");
  t.field("isSkidingRear", &BikeAudio::isSkidingRear,
          "the skid sound runs because the rear wheel slides");
  t.field("engineSource", &BikeAudio::engineSource,
          "the object's first audio source (the scene's): idle sound, start sound, gear click");
  t.routine("playEngineWorkSound", &BikeAudio::playEngineWorkSound);
}
