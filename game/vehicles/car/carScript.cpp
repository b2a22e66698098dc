/*
 * Waits for the space key, then sets the same motor torque on both rear wheels every frame.
 */
#include "game/vehicles/car/carScript.h"

#include "engine/core/input/Input.h"

void carScript::update() {
  // A latch: go is not lowered again in this class, so releasing the key changes nothing.
  if (engine::Input::getKeyDown("space")) go = true;
  if (!go) return;
  wheelRR->setMotorTorque(static_cast<float>(enginePower));
  wheelRL->setMotorTorque(static_cast<float>(enginePower));
}

SKYWAY_COMPONENT(carScript, engine::Component) {
  t.field("wheelRR", &carScript::wheelRR, "rear right wheel");
  t.field("wheelRL", &carScript::wheelRL, "rear left wheel");
  t.field("enginePower", &carScript::enginePower,
          "motor torque on each rear wheel once started, N m");
  t.field("go", &carScript::go, "driving has been started");
}
