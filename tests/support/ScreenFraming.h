#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics_scene/PhysicsSystem.h"
#include "engine/physics_scene/SolidBounds.h"
#include "engine/scene/render/Camera.h"
#include "engine/scene/render/ScreenProjection.h"
#include "engine/scene/ui/RectTransform.h"

namespace test {

/// Where `object` lies on the main camera's picture at the logical screen's size, as the
/// console's `onscreen` answers; nothing when no part of it is in view or there is no camera.
inline std::optional<engine::ScreenBox> onScreen(const engine::GameObject& object) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  const auto view = engine::ViewFrustum::of(*camera, static_cast<float>(engine::Screen::width()),
                                            static_cast<float>(engine::Screen::height()));
  return view.boundsOf(engine::solidBounds(object));
}

/// Whether nothing static (the road, a loop's deck, a wall) lies between the two points;
/// moving bodies on the way (cars, the bike) are looked past.
inline bool clearSight(engine::Vector3 from, engine::Vector3 to) {
  engine::PhysicsSystem* physics = engine::PhysicsSystem::current();
  if (!physics) return false;
  const engine::Vector3 toward = to - from;
  const float length = toward.magnitude();
  if (length < 1e-3f) return true;
  const engine::Vector3 direction = toward / length;
  float travelled = 0;
  // A cast that starts inside a body meets it again at once: step through it a quarter of a
  // metre at a time (enough for any car or bike).
  for (int i = 0; i < 64; ++i) {
    auto hit = physics->physicsWorld().sphereCast(from + direction * travelled, 0.05f, direction,
                                                  length - travelled);
    if (!hit) return true;
    if (hit->body == engine::physics::BodyId::None) return false;
    travelled += hit->distance + 0.25f;
    if (travelled >= length) return true;
  }
  return false;
}

/// Whether the main camera sees any of the object's solid volumes with no static piece of
/// the scene between: the picture's depth test, as rays to each volume's centre.
inline bool inSight(const engine::GameObject& object) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const engine::Vector3 eye = camera->gameObject().transform().position();
  for (const engine::OrientedBox& box : engine::solidBounds(object))
    if (clearSight(eye, box.center)) return true;
  return false;
}

/// What a drive showed of one object, frame by frame: the least height on screen over the
/// frames that count, and the longest run of frames it was out of view or hidden.
struct FramingRecord {
  float leastHeight = 1e9f;
  std::string leastWhere;   // what the caller said of the frame with the least height
  std::string unseenWhere;  // what the caller said of the last frame of the longest unseen run
  int longestUnseen = 0, unseen = 0, framesCounted = 0, framesSeen = 0;

  /// One frame: `counts` says whether its height is held to the rule (a straight).
  void frame(const engine::GameObject& object, bool counts, const std::string& where) {
    const std::optional<engine::ScreenBox> box = onScreen(object);
    const bool seen = box && inSight(object);
    unseen = seen ? 0 : unseen + 1;
    if (unseen > longestUnseen) {
      longestUnseen = unseen;
      unseenWhere = where;
    }
    if (seen) ++framesSeen;
    if (!counts) return;
    ++framesCounted;
    const float h = box ? box->height() : 0;
    if (h < leastHeight) {
      leastHeight = h;
      leastWhere = where;
    }
  }
};

}  // namespace test
