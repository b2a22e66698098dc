#include "game/vehicles/car/RivalNitro.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/car/nos.h"

void RivalNitro::onTriggerEnter(engine::Collider& other) {
  auto* pickup = other.gameObject().getComponent<nos>();
  auto* body = getComponent<engine::Rigidbody>();
  if (!pickup || !body || gameObject().compareTag("Player")) return;
  // The pickup's own kick: inside the physics step, so the step is the fixed one.
  body->addForce(pickup->transform().forward() * nos::kKick * engine::Time::deltaTime(),
                 engine::ForceMode::Acceleration);
  ++taken;
}

SKYWAY_COMPONENT(RivalNitro, engine::Component) {
  t.field("taken", &RivalNitro::taken, "nitro pickups taken");
}
