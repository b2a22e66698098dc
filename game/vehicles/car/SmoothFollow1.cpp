/*
 * Looks for the object tagged as the player after each frame's updates and keeps a reference once
 * one is found.
 */
#include "game/vehicles/car/SmoothFollow1.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tags.h"

using engine::GameObject;

void SmoothFollow1::lateUpdate() {
  // After every per-frame update, so a car switched on this frame is already found.
  if (target_) return;
  // Tried again each frame until it succeeds; if the reference later comes up empty, the search
  // starts over.
  if (GameObject* player = GameObject::findWithTag(engine::tags::kPlayer)) target_ = player->ref();
}

SKYWAY_COMPONENT(SmoothFollow1, engine::Component) {
  t.field("target", &SmoothFollow1::target_, "the followed car (found by the \"Player\" tag)");
  t.field("distance", &SmoothFollow1::distance,
          "follow distance behind the target, m (kept for tuning; not used for moving)");
  t.field("height", &SmoothFollow1::height,
          "height above the target, m (kept for tuning; not used for moving)");
}
