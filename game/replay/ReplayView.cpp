#include "game/replay/ReplayView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/input/Input.h"
#include "engine/scene/render/Camera.h"
#include "packages/vehicles/CarRoute.h"

namespace replay {

namespace {

using engine::Vector3;

// Beside the road and above it: far enough out that the car crosses the view rather than
// filling it, high enough to see over the barriers.
constexpr float kSide = 14, kHeight = 6, kSpacing = 70;
// The free camera: degrees per pixel dragged, metres per second flown.
constexpr float kTurn = 0.3f, kFly = 25;

}  // namespace

const char* cameraName(ViewCamera camera) {
  switch (camera) {
    case ViewCamera::Chase:
      return "chase";
    case ViewCamera::Trackside:
      return "trackside";
    case ViewCamera::Free:
      return "free";
  }
  return "chase";
}

void ReplayView::setCamera(ViewCamera camera) {
  if (camera == ViewCamera::Free && camera_ != ViewCamera::Free) freeStarted_ = false;
  camera_ = camera;
}

void ReplayView::restore() {
  engine::Camera* moved = moved_.get();
  moved_ = nullptr;
  if (!moved) return;
  moved->transform().setLocalPosition(keptPosition_);
  moved->transform().setLocalRotation(keptRotation_);
}

std::vector<Vector3> ReplayView::tracksideSpots(const std::vector<Vector3>& route, float spacing) {
  std::vector<Vector3> spots;
  if (route.size() < 2 || spacing <= 0) return spots;
  float owed = 0;  // metres along the route to the next camera
  for (std::size_t i = 0; i + 1 < route.size(); ++i) {
    Vector3 a = route[i], b = route[i + 1];
    float length = Vector3::distance(a, b);
    if (length <= 0) continue;
    Vector3 along = (b - a) * (1 / length);
    Vector3 side = Vector3::cross(Vector3::up(), along).normalized();
    for (float at = owed; at < length; at += spacing)
      spots.push_back(a + along * at + side * kSide + Vector3::up() * kHeight);
    owed = std::fmod(owed - length, spacing);
    if (owed < 0) owed += spacing;
  }
  return spots;
}

void ReplayView::takeSpots(engine::World& world, Vector3 target) {
  spotsTaken_ = true;
  auto* route = static_cast<engine::vehicles::CarRoute*>(
      world.findComponent(engine::vehicles::CarRoute::staticType(), true));
  if (route && !route->path().empty()) {
    const engine::vehicles::RoutePath& path = route->path();
    std::vector<Vector3> points;
    for (int i = 0; i < path.pointCount(); ++i) points.push_back(path.point(i));
    if (path.closed()) points.push_back(path.point(0));
    spots_ = tracksideSpots(points, kSpacing);
  }
  // A level without a route: one camera where the car stands, the next placed ahead of it
  // once it has gone by (aim() adds them).
  if (spots_.empty()) spots_.push_back(target + Vector3{kSide, kHeight, 0});
}

void ReplayView::fly(Vector3 target, double realSeconds) {
  using engine::Input;
  if (!freeStarted_) {
    freeStarted_ = true;
    focus_ = target;
  }
  const engine::Vector2 pointer = Input::pointerPosition();
  if (Input::pointerHeld()) {
    if (dragging_) {
      yaw_ += (pointer.x - lastX_) * kTurn;
      pitch_ = std::clamp(pitch_ - (pointer.y - lastY_) * kTurn, -80.0f, 80.0f);
    }
    dragging_ = true;
    lastX_ = pointer.x;
    lastY_ = pointer.y;
  } else {
    dragging_ = false;
  }
  const auto step = static_cast<float>(std::min(realSeconds, 0.1) * kFly);
  const engine::Quaternion facing = engine::Quaternion::euler(0, yaw_, 0);
  const Vector3 ahead = facing * Vector3::forward(), right = facing * Vector3::right();
  auto held = [](const char* key) { return Input::getKey(key) ? 1.0f : 0.0f; };
  // Left and right stay the seeking keys: A and D fly sideways.
  focus_ = focus_ + ahead * (step * (held("w") + held("up") - held("s") - held("down"))) +
           right * (step * (held("d") - held("a"))) +
           Vector3::up() * (step * (held("e") - held("q")));
}

void ReplayView::aim(engine::World& world, Vector3 target, double realSeconds) {
  if (camera_ == ViewCamera::Chase) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  Vector3 eye;
  Vector3 look = target;
  if (camera_ == ViewCamera::Trackside) {
    if (!spotsTaken_) takeSpots(world, target);
    // The nearest camera to the car: as the car passes one, the next one down the road is
    // nearer and the view cuts to it.
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < spots_.size(); ++i) {
      float d = Vector3::distance(spots_[i], target);
      if (d < best) {
        best = d;
        spot_ = static_cast<int>(i);
      }
    }
    if (best > 3 * kSpacing) {
      // The car left every camera behind (off the route, or no route): one more, ahead.
      spots_.push_back(target + Vector3{kSide, kHeight, kSide});
      spot_ = static_cast<int>(spots_.size()) - 1;
    }
    eye = spots_[static_cast<std::size_t>(spot_)];
  } else {
    fly(target, realSeconds);
    look = focus_;
    const engine::Quaternion orbit = engine::Quaternion::euler(pitch_, yaw_, 0);
    eye = focus_ - (orbit * Vector3::forward()) * distance_;
  }
  engine::Transform& t = camera->transform();
  if (!moved_) {
    keptPosition_ = t.localPosition();
    keptRotation_ = t.localRotation();
    moved_ = engine::Ref<engine::Camera>::fromRaw(camera);
  }
  t.setPosition(eye);
  Vector3 forward = look - eye;
  if (forward.magnitude() > 1e-3f) t.setRotation(engine::Quaternion::lookRotation(forward));
}

}  // namespace replay
