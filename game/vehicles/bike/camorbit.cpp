/*
 * Turns the camera by a small yaw each frame about a centre fixed once in start(), moving and
 * rotating it by the same step so that it keeps its distance, its height and its view of the
 * centre.
 */
#include "game/vehicles/bike/camorbit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;

void camorbit::start() {
  if (!target) {
    // Without a target the camera circles where it stands.
    engine::Log::error("camorbit: no target on " + gameObject().name());
    point = transform().position();
    return;
  }
  point = target->transform().position();
  transform().lookAt(point);
}

void camorbit::update() {
  // At the default factor of 0.9, a frame of 0.02 s turns 0.36 degrees; a negative factor circles
  // the other way.
  Quaternion turn =
      Quaternion::euler(0, engine::Time::deltaTime() * kDegreesPerSecond * speedMod, 0);
  engine::Transform& t = transform();
  t.setPosition(point + turn * (t.position() - point));
  t.setRotation(turn * t.rotation());
}

SKYWAY_COMPONENT(camorbit, engine::Component) {
  t.field("target", &camorbit::target, "the object circled");
  t.field("speedMod", &camorbit::speedMod,
          "turn rate factor, 20 degrees per second each (0.9: 18 degrees per second)");
  t.field("point", &camorbit::point, "centre of the circle, world position taken at start");
}
