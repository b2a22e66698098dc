/*
 * Turns wheel contacts into a trail of decals. Each physics step tests the rear wheel, then the
 * front one, and passes a contact to leaveMark, which copies the template and aims the copy. Both
 * wheels share one last position, so when both mark in a step the front mark points to the rear
 * one.
 */
#include "game/vehicles/bike/BikeSkid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/vehicles/bike/BikeController.h"

using engine::Vector3;

void BikeSkid::start() {
  linkToBike = engine::Ref<BikeController>::fromRaw(gameObject().getComponent<BikeController>());
}

void BikeSkid::leaveMark(const engine::WheelGroundHit& contact, float scale) {
  // Marks sit slightly above the ground so they do not flicker into it.
  skidMarkPos = contact.point + Vector3{0, 0.02f, 0};
  // The scale goes on the template, so it has to be set before the copy is made from it.
  engine::Transform& decal = skidMarkDecal->transform();
  decal.setLocalScale({scale, scale, scale});
  // Exactly (0, 0, 0) stands for no previous contact: the first one has no direction to turn to,
  // so it leaves no copy and only records its position.
  if (!(lastSkidMarkPos == Vector3{})) {
    relativePos = lastSkidMarkPos - skidMarkPos;
    rotationToLastSkidmark = engine::Quaternion::lookRotation(relativePos, Vector3::up());
    engine::GameObject* mark = engine::World::current().instantiate(*skidMarkDecal);
    mark->transform().setPosition(skidMarkPos);
    mark->transform().setRotation(rotationToLastSkidmark);
    // The template may wait switched off in the scene; every mark shows.
    mark->setActive(true);
  }
  lastSkidMarkPos = skidMarkPos;
}

void BikeSkid::fixedUpdate() {
  BikeController* bike = linkToBike.get();
  // Without a bike, its wheels or a template there is nothing to mark.
  if (!bike || !skidMarkDecal || !bike->coll_rearWheel || !bike->coll_frontWheel) return;
  engine::WheelCollider& rear = *bike->coll_rearWheel;
  engine::WheelCollider& front = *bike->coll_frontWheel;
  if (rear.sidewaysFriction().stiffness < 0.5f && bike->bikeSpeed > 1) {
    // A wheel off the ground gives no contact: the last position stays, and the next mark, however
    // far on, is turned back to it.
    hit = rear.getGroundHit();
    if (hit) leaveMark(*hit, 1);
  }
  // Full braking means reaching frontBrakePower, which has to be above 0: against 0 an unbraked
  // wheel would pass too.
  if (front.brakeTorque() >= bike->frontBrakePower && bike->bikeSpeed > 1) {
    hit = front.getGroundHit();
    if (hit) leaveMark(*hit, 0.6f);
  }
}

SKYWAY_COMPONENT(BikeSkid, engine::Component) {
  t.field("linkToBike", &BikeSkid::linkToBike,
          "the bike controller on the same object, found at start");
  t.field("skidMarkDecal", &BikeSkid::skidMarkDecal, "template of one mark");
  t.field("skidMarkPos", &BikeSkid::skidMarkPos, "position of the mark being placed, world m");
  t.field("lastSkidMarkPos", &BikeSkid::lastSkidMarkPos,
          "position of the previous mark, world m; never cleared");
  t.field("relativePos", &BikeSkid::relativePos, "from the new mark to the previous one, m");
  t.field("rotationToLastSkidmark", &BikeSkid::rotationToLastSkidmark,
          "rotation of the new mark, forward towards the previous one");
}
