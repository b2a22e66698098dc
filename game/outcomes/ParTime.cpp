/*
 * Registers the par and medal times as scene fields, where 0 stands for a time the level does not
 * have; it adds no behaviour.
 */
#include "game/outcomes/ParTime.h"

SKYWAY_COMPONENT(ParTime, engine::Component) {
  t.field(
      "seconds", &ParTime::seconds,
      "game time the autopilot takes over the level with the free car, s (0: not measured yet)");
  t.field("gold", &ParTime::gold, "the time a gold medal asks for at most, s (0: none)");
  t.field("silver", &ParTime::silver, "the time a silver medal asks for at most, s (0: none)");
  t.field("bronze", &ParTime::bronze, "the time a bronze medal asks for at most, s (0: none)");
}
