#include "game/vehicles/car/nos.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/vehicles/car/Required.h"

using car_parts::required;
using engine::Log;

bool nos::NOS = false;
bool nos::NOSBACK = false;

void nos::NOSDESTROY() {
  required<engine::SpriteRenderer>(gameObject()).setEnabled(false);
}

void nos::onTriggerEnter(engine::Collider& other) {
  // The car carries its colliders on child objects and its tag and body on the root, so a
  // collider without a parent is never part of a car.
  engine::Transform* parent = other.transform().parent();
  if (!parent) return;
  engine::GameObject& candidate = parent->root()->gameObject();
  Log::info("Nos :" + candidate.name());
  if (!candidate.compareTag("Player")) return;
  // Handled inside the physics step, where the time step is the fixed one: with 0.02 s the
  // car gains 12 m/s along the pickup's facing, whatever its mass.
  required<engine::Rigidbody>(candidate).addForce(
      transform().forward() * kKick * engine::Time::deltaTime(), engine::ForceMode::Acceleration);
  NOS = true;
  NOSDESTROY();
  Log::info("Nos");
}

void nos::update() {
  if (!NOS) return;
  engine::Camera* view = engine::Camera::main();
  // Without a main camera (between scenes, or a scene without one) there is nothing to widen;
  // the boost waits for one instead of failing every frame.
  if (!view) return;
  Log::info("NOS :" + engine::mathf::formatFloat(view->fieldOfView));
  view->fieldOfView = engine::mathf::lerp(view->fieldOfView, static_cast<float>(Max), t);
  t += engine::Time::deltaTime() * 0.1f;
  if (view->fieldOfView >= static_cast<float>(Max)) {
    NOS = false;
    view->fieldOfView = kRestingView;
  }
}

SKYWAY_COMPONENT(nos, engine::Component) {
  t.field("Max", &nos::Max, "field of view at which the widening ends, degrees");
  t.field("Min", &nos::Min, "narrowest field of view, degrees (not used)");
  t.field("t", &nos::t, "widening factor, grows while a boost lasts");
  t.staticField("NOS", &nos::NOS, "a boost's camera widening is in progress");
  t.staticField("NOSBACK", &nos::NOSBACK, "not used");
}
