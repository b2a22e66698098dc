#include "game/vehicles/bike/camSwitcher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/scene/render/Camera.h"
#include "game/vehicles/bike/HubLookup.h"
#include "game/vehicles/bike/controlHub.h"

using engine::Camera;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
namespace mathf = engine::mathf;

namespace {
void showCamera(Camera* camera, bool on) {
  if (!camera) return;
  camera->setEnabled(on);
  camera->gameObject().setActive(on);
}

/// The sight line to the camera starts this far above the bike, m: over the bike's own
/// body whether it stands or lies on its side.
constexpr float kSightHeight = 0.6f;
/// A camera pulled in front of scenery stays this far from it, m: more than the view's near
/// plane, so the scenery is not cut open.
constexpr float kClearance = 0.5f;
/// Moving bodies (the bike, its rider's ragdoll) on the sight line that are looked past.
constexpr int kBodiesLookedPast = 3;
}  // namespace

Vector3 camSwitcher::clearOfScenery(Vector3 target, Vector3 wanted) {
  const Vector3 from = target + Vector3{0, kSightHeight, 0};
  const Vector3 toward = wanted - from;
  const float length = toward.magnitude();
  if (length <= kClearance) return wanted;
  const Vector3 direction = toward / length;
  float travelled = 0;
  for (int i = 0; i <= kBodiesLookedPast; ++i) {
    auto hit = engine::Physics::raycast(from + direction * travelled, direction,
                                        length - travelled + kClearance);
    if (!hit) return wanted;
    travelled += hit->distance;
    if (!hit->rigidbody()) {
      float kept = std::min(travelled - kClearance, length);
      return from + direction * std::max(kept, 0.0f);
    }
    travelled += 0.01f;  // just past the body's near side
  }
  return wanted;
}

void camSwitcher::start() {
  outsideControls = bike::findControlHub(ctrlHub, "camSwitcher");
  if (Camera* back = backCamera.get()) back->setEnabled(true);
  if (Camera* around = aroundCamera.get()) around->setEnabled(false);
  currentCamera = backCamera;
  // Combining the flags with the current ones keeps any constraint already set on the body.
  if (auto* body = getComponent<engine::Rigidbody>())
    body->setConstraints(body->constraints() | engine::kFreezeRotationX | engine::kFreezeRotationY |
                         engine::kFreezeRotationZ);
  if (GameObject* target = cameraTarget.get())
    currentTargetAngle = target->transform().eulerAngles().z;
}

void camSwitcher::lateUpdate() {
  showCamera(backCamera.get(), true);
  showCamera(aroundCamera.get(), false);
  currentCamera = backCamera;
  Camera* camera = currentCamera.get();
  GameObject* target = cameraTarget.get();
  if (!camera || !target) return;
  const float dt = engine::Time::deltaTime();

  float throttle = outsideControls ? outsideControls->Vertical : 0.0f;
  float fov = camera->fieldOfView + throttle * kFovPerThrottle * dt;
  if (fov > kMaxFov) fov = kMaxFov;
  if (fov < kMinFov) fov = kMinFov;
  if (fov < kRestFov) fov += dt * kFovDrift;
  if (fov > kRestFov) fov -= dt * kFovDrift;
  camera->fieldOfView = fov;

  engine::Transform& view = camera->transform();
  engine::Transform& followed = target->transform();
  Vector3 targetPosition = followed.position();
  float yaw = mathf::lerpAngle(view.eulerAngles().y, followed.eulerAngles().y, 3 * dt);
  float h = mathf::lerp(view.position().y, targetPosition.y + height, 2 * dt);
  Vector3 placed = targetPosition - Quaternion::euler(0, yaw, 0) * Vector3::forward() * dist;
  placed.y = h;
  // Never inside a ramp or a wall: in front of the first piece of scenery on the way.
  view.setPosition(clearOfScenery(targetPosition, placed));
  view.lookAt(targetPosition);

  // A tenth of the bike's lean, signed: a lean just above 0 rolls one way, just below 360
  // the other; exactly upright or upside down keeps the last roll.
  float roll = followed.eulerAngles().z;
  if (roll > 0 && roll < 180) currentTargetAngle = roll / 10;
  if (roll > 180) currentTargetAngle = (360 - roll) / -10;
  view.setRotation(Quaternion::euler(height * 10, yaw, currentTargetAngle));
}

SKYWAY_COMPONENT(camSwitcher, engine::Component) {
  t.field("backCamera", &camSwitcher::backCamera, "the chase camera");
  t.field("aroundCamera", &camSwitcher::aroundCamera, "a second camera, kept disabled");
  t.field("cameraTarget", &camSwitcher::cameraTarget, "what the camera follows (the bike)");
  t.field("currentCamera", &camSwitcher::currentCamera, "the active camera, always backCamera");
  t.field("dist", &camSwitcher::dist, "distance behind the target, m");
  t.field("height", &camSwitcher::height,
          "height above the target, m; also the downward tilt (x 10 degrees)");
  t.field("currentTargetAngle", &camSwitcher::currentTargetAngle,
          "camera roll derived from the target's roll, degrees");
  t.field("ctrlHub", &camSwitcher::ctrlHub, "the \"gameScenario\" object, found at start");
  t.field("outsideControls", &camSwitcher::outsideControls,
          "its input hub (the throttle widens the view), found at start");
}
