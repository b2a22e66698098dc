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

/// Whether the main camera sees any of the object's solid volumes with no static piece of
/// the scene (the road, a loop's deck) between: the picture's depth test, as rays.
inline bool inSight(const engine::GameObject& object) {
  const engine::Camera* camera = engine::Camera::main();
  engine::PhysicsSystem* physics = engine::PhysicsSystem::current();
  if (!camera || !physics) return false;
  const engine::Vector3 eye = camera->gameObject().transform().position();
  for (const engine::OrientedBox& box : engine::solidBounds(object)) {
    const engine::Vector3 toward = box.center - eye;
    const float length = toward.magnitude();
    if (length < 1e-3f) return true;
    auto hit = physics->physicsWorld().sphereCast(eye, 0.05f, toward / length, length);
    // Only the scenery hides: a body on the way (the car itself) is what is looked at.
    if (!hit || hit->body != engine::physics::BodyId::None) return true;
  }
  return false;
}

/// What a drive showed of one object, frame by frame: the least height on screen over the
/// frames that count, and the longest run of frames it was out of view or hidden.
struct FramingRecord {
  float leastHeight = 1e9f;
  std::string leastWhere;  // what the caller said of the frame with the least height
  int longestUnseen = 0, unseen = 0, framesCounted = 0, framesSeen = 0;

  /// One frame: `counts` says whether its height is held to the rule (a straight).
  void frame(const engine::GameObject& object, bool counts, const std::string& where) {
    const std::optional<engine::ScreenBox> box = onScreen(object);
    const bool seen = box && inSight(object);
    unseen = seen ? 0 : unseen + 1;
    longestUnseen = std::max(longestUnseen, unseen);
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
