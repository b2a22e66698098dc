/*
 * Makes the par time settable from level data by name.
 */
#include "game/outcomes/ParTime.h"

SKYWAY_COMPONENT(ParTime, engine::Component) {
  t.field("seconds", &ParTime::seconds, "the autopilot's time with the free car, s (0: none)");
}
