#include "packages/vehicles/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Tags.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Spring.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/Rigidbody.h"
#include "engine/physics_scene/SolidBounds.h"
#include "engine/scene/render/Camera.h"
#include "engine/scene/render/ScreenProjection.h"
#include "engine/scene/ui/RectTransform.h"
#include "packages/vehicles/CarController.h"

namespace engine::vehicles {
namespace {

/// A car that moved this much further in a frame than its speed takes it was put somewhere
/// (a lift, a reset): the camera starts again behind it rather than chasing it there, m.
constexpr float kTeleport = 3;
/// The camera's anchor never trails the car by more than this, m: the springs smooth a
/// landing, they never let the car run out of the picture.
constexpr float kMostLag = 1.2f;
/// A car whose up leans further than this from the sky's (its up's height below it) is on a
/// loop's deck or a wall: the camera turns with it; below, it stays upright.
constexpr float kUprightUp = 0.5f;
/// The sight line to the camera starts this far above the car's origin along its up, m: over
/// its roof, so the car's own body is not the first thing met.
constexpr float kSightHeight = 1.6f;
/// The camera is kept this far from the track it is pulled in front of, m: more than the
/// view's near plane, so the road is never cut open.
constexpr float kClearance = 0.45f;
/// Moving bodies on the sight line (other cars, the car's own body) looked past.
constexpr int kBodiesLookedPast = 3;
/// The look point goes no further ahead than this share of the follow distance, so the car
/// stays in the picture's lower half at most.
constexpr float kMostAhead = 0.8f;
/// How much of a drop ahead (a jump's landing below the lip) the camera rises and its look
/// point goes down, and how far below the car the probes for it reach, m.
constexpr float kDropShare = 0.5f, kDropProbe = 60;
/// The road ahead is felt for at this many points over this many seconds of the car's
/// speed, at most this far ahead, m.
constexpr int kProbes = 4;
constexpr float kProbeSeconds = 1.0f, kProbeFurthest = 40;
/// The least share of the picture's height a portrait screen's camera keeps the car at: a
/// tenth, and the margin its springs need.
constexpr float kLeastShare = 0.12f;
/// How much faster the camera comes in to keep the car's share than it backs out, times.
constexpr float kComeInFaster = 5;
/// How fast an eased-out camera goes back to its full distance once the track is gone, 1/s.
constexpr float kReachBack = 4;

Vector3 unitOr(Vector3 v, Vector3 fallback) {
  const float m = v.magnitude();
  return m > 1e-4f && std::isfinite(m) ? v / m : fallback;
}

bool grounded(const GameObject& car) {
  const CarController* c = car.getComponent<CarController>();
  if (!c) return true;
  return c->groundedFrontLeft || c->groundedFrontRight || c->groundedRearLeft ||
         c->groundedRearRight;
}

}  // namespace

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
  follow(0);
}

void ChaseCamera::lateUpdate() {
  // A world nobody watches (the level tool's drives, the benchmarks) has no picture to
  // frame: the probes and casts would cost its drives for no one.
  if (!gameObject().world().watched()) return;
  follow(Time::deltaTime());
}

float ChaseCamera::framingScale(const std::vector<OrientedBox>& carBoxes, Vector3 offset,
                                Vector3 lookAt, Vector3 up, float fieldOfView, float aspect) const {
  if (carBoxes.empty() || !(screenShare > 0)) return 1;
  // On a portrait screen a car a seventh of the height tall is two thirds of the width
  // wide: there the camera keeps the car nearer the tenth it must have, and more road.
  const float share = aspect >= 1 ? screenShare
                                  : std::max(std::min(screenShare, kLeastShare),
                                             screenShare * std::sqrt(std::max(aspect, 0.0f)));
  ViewFrustum probe;
  probe.fieldOfView = std::clamp(fieldOfView, 1.0f, 179.0f);
  probe.width = 1000 * std::max(aspect, 1e-3f);
  probe.height = 1000;
  // The car's size on screen shrinks about as the distance grows: two rounds of scaling the
  // wanted place by the share missing come within a few per cent, the third checks.
  float scale = 1;
  for (int round = 0; round < 3; ++round) {
    probe.position = offset * scale;
    probe.rotation = Quaternion::lookRotation(lookAt - probe.position, up);
    const std::optional<ScreenBox> box = probe.boundsOf(carBoxes);
    const float filled = box ? box->height() / probe.height : 0;
    if (filled >= share) break;
    if (!(filled > 0)) return 1;
    scale *= filled / share;
  }
  return std::clamp(scale, 0.05f, 1.0f);
}

Vector3 ChaseCamera::clearOfTrack(Vector3 from, Vector3 wanted, float dt) {
  const Vector3 toward = wanted - from;
  const float length = toward.magnitude();
  PhysicsSystem* physics = PhysicsSystem::current();
  if (!physics || length <= kClearance) return wanted;
  const Vector3 direction = toward / length;
  // The first static piece on the way, looking past moving bodies.
  float travelled = 0, allowed = length;
  for (int i = 0; i <= kBodiesLookedPast; ++i) {
    auto hit = physics->physicsWorld().sphereCast(from + direction * travelled, kClearance,
                                                  direction, length - travelled);
    if (!hit) break;
    travelled += hit->distance;
    if (hit->body == physics::BodyId::None) {
      allowed = travelled;
      break;
    }
    travelled += 0.05f;  // past the body's near side
  }
  // In at once when the track comes between, back out smoothly once it has gone.
  if (reach_ < 0 || allowed < reach_)
    reach_ = allowed;
  else
    reach_ = allowed + (reach_ - allowed) * std::exp(-kReachBack * dt);
  return from + direction * std::clamp(reach_, 0.0f, length);
}

void ChaseCamera::follow(float dt) {
  GameObject* car = followed();
  if (!car) return;
  const Transform& from = car->transform();
  const Vector3 at = from.position();
  const Rigidbody* body = car->getComponent<Rigidbody>();
  const Vector3 velocity = body ? body->velocity() : Vector3{};
  if (!std::isfinite(at.sqrMagnitude()) || !std::isfinite(velocity.sqrMagnitude())) return;
  const Vector3 moved = placed_ ? at - lastAt_ : Vector3{};
  if ((moved - velocity * dt).magnitude() > kTeleport) placed_ = false;
  lastAt_ = at;

  // The frame the camera sits in: upright on the road, turning with the car once it climbs
  // a loop or a wall; in the air it follows the way the car flies, not how it tumbles.
  const Vector3 carUp = from.up();
  const bool onWheels = grounded(*car);
  Vector3 wantUp = onWheels && carUp.y < kUprightUp ? carUp : Vector3::up();
  Vector3 wantForward = from.forward();
  const Vector3 flat = Vector3{velocity.x, 0, velocity.z};
  if (!onWheels && flat.magnitude() > 3) wantForward = flat.normalized();
  if (lookBack) wantForward = wantForward * -1.0f;

  if (!placed_) {
    forward_ = wantForward;
    up_ = wantUp;
    velocity_ = velocity;
    forwardRate_ = upRate_ = velocityRate_ = lag_ = lagRate_ = Vector3{};
    drop_ = dropRate_ = scaleRate_ = 0;
    scale_ = -1;
    reach_ = -1;
    placed_ = true;
  } else {
    mathf::springTo(forward_, forwardRate_, wantForward, rotationDamping, dt);
    mathf::springTo(up_, upRate_, wantUp, rotationDamping, dt);
    // The anchor moves with the car's sprung velocity, and a spring pulls what that leaves
    // between them back to nothing: no lag at a steady speed, a landing's jolt smoothed,
    // and a frame without a physics step (the car standing still on it) glided over.
    mathf::springTo(velocity_, velocityRate_, velocity, heightDamping * 3, dt);
    lag_ = lag_ + velocity_ * dt - moved;
    mathf::springTo(lag_, lagRate_, Vector3{}, heightDamping * 2, dt);
    if (lag_.magnitude() > kMostLag) lag_ = lag_.normalized() * kMostLag;
  }
  up_ = unitOr(up_, Vector3::up());
  const Vector3 ahead = unitOr(forward_ - up_ * Vector3::dot(forward_, up_),
                               unitOr(Vector3::cross(from.right(), up_), Vector3::forward()));
  const Vector3 anchor = at + lag_;

  // Close enough for the car to stay readable in this view's field of view and shape.
  float fov = 60, aspect = static_cast<float>(Screen::width()) / std::max(Screen::height(), 1);
  if (const Camera* camera = getComponent<Camera>()) fov = camera->fieldOfView;
  std::vector<OrientedBox> boxes = solidBounds(*car);
  const Quaternion toCar = from.rotation().conjugate();
  for (OrientedBox& b : boxes) {
    b.center = toCar * (b.center - at);
    b.rotation = toCar * b.rotation;
  }
  // Seen from where the camera is about to be, side on in a turn as from behind.
  const float wantScale = framingScale(boxes, toCar * (ahead * -distance + up_ * height),
                                       toCar * (up_ * lookHeight), toCar * up_, fov, aspect);
  if (scale_ < 0) {
    scale_ = wantScale;
  } else {
    // Out gently; in at once when the car would shrink below its share (the view widening
    // with the nitro, a turn showing the car side on): that is as smooth as its cause.
    mathf::springTo(scale_, scaleRate_, wantScale, rotationDamping, dt);
    if (scale_ > wantScale) {
      scale_ = wantScale;
      scaleRate_ = std::min(scaleRate_, 0.0f);
    }
  }
  const float back = distance * scale_, up = height * scale_;

  // Ahead of a fast car, and down toward the road past a crest, so a jump's landing is in
  // the picture before the lip.
  const float speedAhead = std::max(Vector3::dot(velocity, ahead), 0.0f);
  const float reachAhead = std::min(speedAhead * lookAhead, back * kMostAhead);
  // The road ahead, felt for at a few points over the next second of driving: where it lies
  // well below the car (past a kicker's lip, over a gap, down a crest) the camera rises and
  // looks down toward it, so the landing is in the picture, and over the lip, in time.
  float wantDrop = 0;
  PhysicsSystem* physics = PhysicsSystem::current();
  const float probeReach = std::min(speedAhead * kProbeSeconds, kProbeFurthest);
  if (physics && up_.y > kUprightUp && probeReach > kProbes) {
    for (int k = 1; k <= kProbes; ++k) {
      const Vector3 probe = at + ahead * (probeReach * k / kProbes) + Vector3::up() * 2.0f;
      auto ground = physics->raycast(probe, Vector3::down(), kDropProbe);
      if (!ground || ground->rigidbody()) continue;
      const float below = at.y - ground->point.y;
      if (below > 1) wantDrop = std::max(wantDrop, std::min(below, kDropProbe) * kDropShare);
    }
  }
  // Quick to see a drop coming, slow to let it go once the car is down.
  mathf::springTo(drop_, dropRate_, wantDrop,
                  rotationDamping * (wantDrop > drop_ ? kComeInFaster : 1.0f), dt);
  const Vector3 look = anchor + up_ * (lookHeight - drop_) + ahead * reachAhead;

  const Vector3 wanted = anchor - ahead * back + up_ * (up + drop_);
  // The sight line starts over the car's roof by its own up while it drives: the camera's
  // up lags on a spring (out of a loop) and would start it under the road ahead.
  const Vector3 pos = clearOfTrack(at + (onWheels ? carUp : up_) * kSightHeight, wanted, dt);
  if (!std::isfinite(pos.sqrMagnitude()) || !std::isfinite(look.sqrMagnitude())) return;
  transform().setPosition(pos);
  transform().lookAt(look, up_);
}

SKYWAY_COMPONENT(ChaseCamera, engine::Component) {
  t.field("target", &ChaseCamera::target,
          "the car followed (none: the first active object tagged \"Player\")");
  t.field("distance", &ChaseCamera::distance,
          "follow distance behind the car, m (less where the car would be too small to read)");
  t.field("height", &ChaseCamera::height,
          "height above the car, m (scaled with the distance where that is shortened)");
  t.field("lookHeight", &ChaseCamera::lookHeight,
          "height above the car's origin the camera looks at, m");
  t.field("rotationDamping", &ChaseCamera::rotationDamping,
          "angular frequency of the critically damped spring that swings the camera round "
          "behind the car, 1/s");
  t.field("heightDamping", &ChaseCamera::heightDamping,
          "angular frequency of the critically damped spring that smooths the car's jolts "
          "(landings, bumps) out of the camera's path, 1/s");
  t.field("screenShare", &ChaseCamera::screenShare,
          "least share of the view's height the car fills, 0..1 (the camera comes closer)");
  t.field("lookAhead", &ChaseCamera::lookAhead,
          "how far ahead of the car the camera looks, seconds of its speed");
  t.field("views", &ChaseCamera::views,
          "views the camera button steps through: (distance m, height m) each; each still "
          "comes in as far as screenShare asks, so they differ in the angle they look from");
  t.field("view", &ChaseCamera::view, "view in use, index into views");
  t.field("lookBack", &ChaseCamera::lookBack,
          "looking back: the camera sits ahead of the car and looks at it from the front, so the "
          "player sees what follows");
}

}  // namespace engine::vehicles
