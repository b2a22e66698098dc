/*
 * Registers the scene references shared by the fail components derived from it, GCFailScript and
 * GCFailScript1; it is abstract and has no behaviour, so each of them decides when and how to use
 * the objects.
 */
#include "game/outcomes/FailLinks.h"

SKYWAY_ABSTRACT_COMPONENT(FailLinks, engine::Component) {
  t.field("FailPanel", &FailLinks::FailPanel, "the fail panel");
  t.field("FailText", &FailLinks::FailText, "fail message (the enemy fail leaves it hidden)");
  t.field("rcpanel", &FailLinks::rcpanel, "the in-play driving controls panel");
  t.field("rccam", &FailLinks::rccam,
          "the car-follow camera object (only the fail volume stops its chase camera)");
  t.field("bikecam", &FailLinks::bikecam,
          "a second camera reference, kept for the scene; not read");
  t.field("addloading", &FailLinks::addloading,
          "loading veil reference, kept for the scene; not read");
}
