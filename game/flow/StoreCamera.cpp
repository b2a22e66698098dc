#include "game/flow/StoreCamera.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

/// Closer than this (units) and ...
constexpr float kSettleDistance = 0.01f;
/// ... turned less than this (degrees) from the target, the camera snaps onto it.
constexpr float kSettleAngle = 0.1f;
/// Share of the remaining distance covered per second of game time.
constexpr float kMoveRate = 4;
/// Per second of game time, each Euler angle turns by up to this many times the angle left.
constexpr float kTurnRate = 40;

/// Turns angle `from` toward `to` by at most `step` degrees, the shorter way round.
float turnTowards(float from, float to, float step) {
  float delta = engine::mathf::deltaAngle(from, to);
  return from + std::clamp(delta, -step, step);
}

}  // namespace

void StoreCamera::update() {
  engine::GameObject* goal = target.get();
  if (!goal) return;
  engine::Transform& camera = transform();
  const engine::Transform& pose = goal->transform();
  distance = Vector3::distance(camera.position(), pose.position());
  float angle = Quaternion::angle(camera.rotation(), pose.rotation());
  if (distance > kSettleDistance || angle > kSettleAngle) {
    float dt = engine::Time::deltaTime();
    camera.setPosition(
        Vector3::moveTowards(camera.position(), pose.position(), distance * kMoveRate * dt));
    Vector3 from = camera.eulerAngles(), to = pose.eulerAngles();
    float step = angle * kTurnRate * dt;
    camera.setEulerAngles({turnTowards(from.x, to.x, step), turnTowards(from.y, to.y, step),
                           turnTowards(from.z, to.z, step)});
  } else {
    camera.setRotation(pose.rotation());
    camera.setPosition(pose.position());
  }
}

SKYWAY_COMPONENT(StoreCamera, engine::Component) {
  t.field("target", &StoreCamera::target,
          "the pose the camera eases to; none leaves the camera alone");
  t.field("distance", &StoreCamera::distance,
          "distance from the camera to target, world units, refreshed every frame");
}
