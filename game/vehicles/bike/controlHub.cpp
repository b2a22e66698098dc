/*
 * Registers the fields of a plain data hub that carries rider input to the bike. A value stays in
 * force until someone changes it: keyboardControls rewrites the hub on every read, while
 * mobileControls writes only on pointer events. The ranges are not enforced here, so writers must
 * keep to them.
 */
#include "game/vehicles/bike/controlHub.h"

SKYWAY_COMPONENT(controlHub, engine::Component) {
  t.field("Vertical", &controlHub::Vertical, "throttle (>0), front brake (<0), -1..1");
  t.field("Horizontal", &controlHub::Horizontal, "steering, -1..1");
  t.field("VerticalMassShift", &controlHub::VerticalMassShift,
          "rider's weight forward (>0) or backward (<0), -1..1");
  t.field("HorizontalMassShift", &controlHub::HorizontalMassShift,
          "rider's weight right (>0) or left (<0), -1..1");
  t.field("ESPMode", &controlHub::ESPMode, "stability assist on");
  t.field("rearBrakeOn", &controlHub::rearBrakeOn, "rear brake held");
  t.field("restartBike", &controlHub::restartBike, "restart requested (every step while true)");
  t.field("fullRestartBike", &controlHub::fullRestartBike,
          "with restartBike: restart at the fixed start position");
  t.field("reverse", &controlHub::reverse, "toggle reverse request; lowered when taken");
}
