#include "game/outcomes/ParTime.h"

SKYWAY_COMPONENT(ParTime, engine::Component) {
  t.field(
      "seconds", &ParTime::seconds,
      "game time the autopilot takes over the level with the free car, s (0: not measured yet)");
}
