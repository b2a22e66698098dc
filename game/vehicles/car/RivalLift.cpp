/*
 * Carries the car up on entering a trigger tagged as a lift and counts the ride; other triggers
 * are ignored.
 */
#include "game/vehicles/car/RivalLift.h"

#include "engine/core/GameObject.h"
#include "engine/physics_scene/Collider.h"
#include "game/vehicles/car/LiftMarkers.h"

void RivalLift::onTriggerEnter(engine::Collider& other) {
  const LiftMarker* lift = liftMarkerOf(other.gameObject());
  if (!lift) return;
  carryUp(transform(), lift->rise, lift->shiftX);
  ++lifts_;
}

SKYWAY_COMPONENT(RivalLift, engine::Component) {}
