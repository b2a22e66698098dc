/*
 * Turns its object by a fixed angle per update: speed 2 makes 120 degrees in 60 frames.
 */
#include "game/scenery/RoatateOuter.h"

void RoatateOuter::update() {
  transform().rotate(0, 0, speed);
}

SKYWAY_COMPONENT(RoatateOuter, engine::Component) {
  t.field("speed", &RoatateOuter::speed, "turn about the object's own z axis, degrees per frame");
}
