#include "game/vehicles/car/LiftMarkers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

const LiftMarker* liftMarkerOf(const engine::GameObject& marker) {
  for (const LiftMarker& m : kLiftMarkers)
    if (marker.compareTag(m.tag)) return &m;
  return nullptr;
}

void carryUp(engine::Transform& car, float up, float along) {
  // Up first and across after, each from where the car then is: the upper road's deck is
  // laid where these two moves in this order leave a car.
  engine::Vector3 at = car.position();
  car.setPosition({at.x, at.y + up, at.z});
  if (along == 0) return;
  at = car.position();
  car.setPosition({at.x + along, at.y, at.z});
}
