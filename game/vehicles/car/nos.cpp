#include "game/vehicles/car/nos.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Tags.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics_scene/Collider.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/scene/render/Camera.h"
#include "engine/scene/render/SpriteRenderer.h"
#include "game/vehicles/car/Required.h"

using car_parts::required;
using engine::Log;

bool nos::NOS = false;
bool nos::NOSBACK = false;
engine::Ref<nos> nos::widener_;
std::string nos::lastCandidate_;
bool nos::candidateLogged_ = false;

void nos::NOSDESTROY() {
  required<engine::SpriteRenderer>(gameObject()).setEnabled(false);
}

void nos::onTriggerEnter(engine::Collider& other) {
  // The car carries its colliders on child objects and its tag and body on the root, so a
  // collider without a parent is never part of a car.
  engine::Transform* parent = other.transform().parent();
  if (!parent) return;
  engine::GameObject& candidate = parent->root()->gameObject();
  if (!candidateLogged_ || candidate.name() != lastCandidate_) {
    Log::info("Nos :" + candidate.name());
    lastCandidate_ = candidate.name();
    candidateLogged_ = true;
  }
  if (!candidate.compareTag(engine::tags::kPlayer)) return;
  // Handled inside the physics step, where the time step is the fixed one: with 0.02 s the
  // car gains 12 m/s along the pickup's facing, whatever its mass.
  required<engine::Rigidbody>(candidate).addForce(
      transform().forward() * kKick * engine::Time::deltaTime(), engine::ForceMode::Acceleration);
  NOS = true;
  // The pickup just taken works the widening, with its own limit and factor; the others
  // of the level stay idle (a boost already under way passes to this one).
  widener_ = engine::Ref<nos>::fromRaw(this);
  announced_ = false;
  NOSDESTROY();
  Log::info("Nos");
}

void nos::update() {
  if (!NOS) return;
  // A boost raised by hand (no pickup taken) is worked by the first pickup that runs.
  if (!widener_) widener_ = engine::Ref<nos>::fromRaw(this);
  if (widener_.get() != this) return;
  engine::Camera* view = engine::Camera::main();
  // Without a main camera (between scenes, or a scene without one) there is nothing to widen;
  // the boost waits for one instead of failing every frame.
  if (!view) return;
  if (!announced_) {
    Log::info("NOS :" + engine::mathf::formatFloat(view->fieldOfView));
    announced_ = true;
  }
  float before = view->fieldOfView;
  float limit = static_cast<float>(Max);
  view->fieldOfView = engine::mathf::lerp(before, limit, t);
  t += engine::Time::deltaTime() * 0.1f;
  // Near the limit a small factor's step is less than half a float step and rounds back
  // to the same view: it is then as close as it will get, and the widening is over.
  bool stuck = view->fieldOfView == before && before != limit;
  if (view->fieldOfView >= limit || stuck) endBoost(*view);
}

void nos::endBoost(engine::Camera& view) {
  NOS = false;
  widener_ = {};
  announced_ = false;
  view.fieldOfView = kRestingView;
}

SKYWAY_COMPONENT(nos, engine::Component) {
  t.field("Max", &nos::Max, "field of view at which the widening ends, degrees");
  t.field("Min", &nos::Min, "narrowest field of view, degrees (kept for tuning; not used)");
  t.field("t", &nos::t,
          "this pickup's widening factor, 0.01 at first; grows while a boost lasts, never reset");
  t.staticField("NOS", &nos::NOS,
                "a boost's camera widening is in progress; shared by every pickup of the scene, "
                "worked by the pickup last taken. A scene load lowers it");
  t.staticField("NOSBACK", &nos::NOSBACK, "kept for tuning; not used");
  // A boost belongs to the level it was taken in; a load in the middle of one must not
  // widen the next scene's camera.
  engine::SceneManager::lowerOnSceneLoad(&nos::NOS);
  engine::SceneManager::lowerOnSceneLoad(&nos::candidateLogged_);
}
