#include "game/outcomes/Pplayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics_scene/Collider.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/scene/anim/Animator.h"
#include "engine/scene/audio/AudioSource.h"
#include "game/outcomes/LevelFailure.h"

namespace {
/// The knock-back of the spikes, N for one physics step: hard back along the world's -Z and
/// a little up.
constexpr engine::Vector3 kKnockBack{0, 10000, -1000000};
/// Time scale after a spikes fail: nearly stopped, so the wreck still settles a little.
constexpr float kSpikesTimeScale = 0.001f;
}  // namespace

void Pplayer::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Sspikes")) return;
  level_failure::mark();
  blastobj->setActive(true);
  knockBack();
  stopSpikes(other.gameObject());
  rcpanel->setActive(false);
  FailText->setActive(true);
  engine::AudioListener::setVolume(0);
  startRoutine("levelFail");
}

void Pplayer::knockBack() {
  // A car without a body of its own cannot be pushed; the fail itself still goes on.
  if (auto* body = getComponent<engine::Rigidbody>())
    body->addForce(kKnockBack, engine::ForceMode::Force);
  else
    engine::Log::error("spikes: " + name() + " has no rigid body to knock back");
}

void Pplayer::stopSpikes(engine::GameObject& touched) {
  // Spikes without an animator, or none left active, are simply not stopped or hidden:
  // the fail must not hinge on the set dressing.
  if (auto* animation = touched.getComponentInParent<engine::Animator>())
    animation->setEnabled(false);
  else
    engine::Log::error("spikes: " + touched.name() + " has no animator to stop");
  // The first active spikes the search returns, which need not be the ones touched.
  if (engine::GameObject* spikes = engine::GameObject::findWithTag("Sspikes"))
    spikes->setActive(false);
  else
    engine::Log::error("spikes: no active object tagged Sspikes to hide");
}

engine::Routine Pplayer::levelFail() {
  co_await engine::waitSeconds(5);
  FailPanel->setActive(true);
  engine::Log::info(" level fail");
  engine::Time::setTimeScale(kSpikesTimeScale);
}

SKYWAY_COMPONENT(Pplayer, engine::Component) {
  t.field("FailPanel", &Pplayer::FailPanel, "the fail panel");
  t.field("FailText", &Pplayer::FailText, "fail message, shown at once");
  t.field("rcpanel", &Pplayer::rcpanel, "the in-play driving controls panel");
  t.field("SSpikes", &Pplayer::SSpikes,
          "spikes reference, kept for the scene; not read (the spikes are found by tag)");
  t.field("blastobj", &Pplayer::blastobj, "explosion effect, switched on at the hit");
  t.routine("levelFail", &Pplayer::levelFail);
}
