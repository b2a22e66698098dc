#include "packages/vehicles/ChaseCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Tags.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine::vehicles {

void ChaseCamera::onEnable() {
  // Whatever happened while it was off, start again from where the car is now.
  placed_ = false;
}

GameObject* ChaseCamera::followed() {
  GameObject* t = target.get();
  if (t && t->activeInHierarchy()) return t;
  GameObject* player = GameObject::findWithTag(engine::tags::kPlayer);
  if (player) target = player->ref();
  return player;
}

void ChaseCamera::nextView() {
  if (views.empty()) return;
  view = (view < 0 ? 0 : view + 1) % static_cast<int>(views.size());
  distance = views[static_cast<size_t>(view)].x;
  height = views[static_cast<size_t>(view)].y;
}

void ChaseCamera::snap() {
  placed_ = false;
  follow(1);
}

void ChaseCamera::lateUpdate() {
  follow(Time::deltaTime());
}

void ChaseCamera::follow(float dt) {
  GameObject* car = followed();
  if (!car) return;
  Transform& from = car->transform();
  Vector3 at = from.position();
  Vector3 nose = from.forward();
  float wantedYaw = std::atan2(nose.x, nose.z) * mathf::kRadToDeg + (lookBack ? 180.0f : 0.0f);
  float wantedY = at.y + height;
  if (!placed_ || !std::isfinite(yaw_) || !std::isfinite(y_)) {
    yaw_ = std::isfinite(wantedYaw) ? wantedYaw : 0;
    y_ = wantedY;
    placed_ = true;
  } else {
    yaw_ = mathf::lerpAngle(yaw_, wantedYaw, rotationDamping * dt);
    y_ = mathf::lerp(y_, wantedY, heightDamping * dt);
  }
  Vector3 behind = Quaternion::euler(0, yaw_, 0) * Vector3::back() * distance;
  Vector3 pos = at + behind;
  pos.y = y_;
  if (!std::isfinite(pos.sqrMagnitude())) return;
  transform().setPosition(pos);
  transform().lookAt(at + Vector3::up() * lookHeight);
}

SKYWAY_COMPONENT(ChaseCamera, engine::Component) {
  t.field("target", &ChaseCamera::target,
          "the car followed (none: the first active object tagged \"Player\")");
  t.field("distance", &ChaseCamera::distance, "follow distance behind the car, m");
  t.field("height", &ChaseCamera::height, "height above the car, m");
  t.field("lookHeight", &ChaseCamera::lookHeight,
          "height above the car's origin the camera looks at, m");
  t.field("rotationDamping", &ChaseCamera::rotationDamping,
          "how fast the camera swings round behind the car, 1/s");
  t.field("heightDamping", &ChaseCamera::heightDamping,
          "how fast the camera follows the car's height, 1/s");
  t.field("views", &ChaseCamera::views,
          "views the camera button steps through: (distance m, height m) each");
  t.field("view", &ChaseCamera::view, "view in use, index into views");
  t.field("lookBack", &ChaseCamera::lookBack,
          "looking back: the camera sits ahead of the car and looks at it from the front, so the "
          "player sees what follows");
}

}  // namespace engine::vehicles
