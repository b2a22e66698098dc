/*
 * Turns its object about x by 2 degrees in every update.
 */
#include "game/scenery/rotataion.h"

void rotataion::update() {
  transform().rotate(2, 0, 0);
}

SKYWAY_COMPONENT(rotataion, engine::Component) {}
