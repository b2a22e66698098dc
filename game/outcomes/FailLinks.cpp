/*
 * Registers the shared fail references once, on an abstract component, so GCFailScript and
 * GCFailScript1 name it as their base and register only what they add.
 */
#include "game/outcomes/FailLinks.h"

SKYWAY_ABSTRACT_COMPONENT(FailLinks, engine::Component) {
  t.field("FailPanel", &FailLinks::FailPanel, "the fail panel");
  t.field("FailText", &FailLinks::FailText, "fail message");
  t.field("rcpanel", &FailLinks::rcpanel, "the driving controls panel");
  t.field("rccam", &FailLinks::rccam, "the car-follow camera object");
  t.field("bikecam", &FailLinks::bikecam, "a second camera, not read");
  t.field("addloading", &FailLinks::addloading, "loading veil, not read");
}
