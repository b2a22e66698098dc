/*
 * Adds -2 degrees per call, so 90 frames make half a turn.
 */
#include "game/scenery/RotataionFlag.h"

void RotataionFlag::update() {
  transform().rotate(0, -2, 0);
}

SKYWAY_COMPONENT(RotataionFlag, engine::Component) {}
