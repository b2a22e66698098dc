/*
 * Adds 2 degrees per call, so 180 frames make one turn.
 */
#include "game/scenery/Helirotation.h"

void Helirotation::update() {
  transform().rotate(0, 2, 0);
}

SKYWAY_COMPONENT(Helirotation, engine::Component) {}
