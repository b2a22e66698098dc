/*
 * Adds 2 degrees per call, so 60 frames turn 120 degrees.
 */
#include "game/scenery/FanRotaion.h"

void FanRotaion::update() {
  transform().rotate(0, 0, 2);
}

SKYWAY_COMPONENT(FanRotaion, engine::Component) {}
