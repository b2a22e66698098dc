/*
 * Blinks the first child of its object with a routine that starts on enable and is stopped on
 * disable, so that enabling again does not leave two loops running. When ads are to be hidden, the
 * object switches itself off instead and no loop starts. The child is looked up again at each
 * step, so it may be replaced between blinks.
 */
#include "promo/ads/SwapIcon.h"

#include "engine/core/Transform.h"
#include "promo/ads/PelloryAds.h"

namespace {

engine::GameObject* firstChild(engine::Component& c) {
  engine::Transform* child = c.transform().child(0);
  return child ? &child->gameObject() : nullptr;
}

}  // namespace

void SwapIcon::onEnable() {
  PelloryAds* ads = PelloryAds::Instance();
  if (ads && ads->IsHideAds()) {
    gameObject().setActive(false);
    return;
  }
  startRoutine(blinkLoop());
}

void SwapIcon::onDisable() {
  stopAllRoutines();
}

void SwapIcon::onDestroy() {
  if (!PelloryAds::Instance()) return;
  if (engine::GameObject* child = firstChild(*this)) child->setActive(false);
}

engine::Routine SwapIcon::blinkLoop() {
  for (;;) {
    co_await engine::waitSeconds(6);
    if (PelloryAds::Instance())
      if (engine::GameObject* child = firstChild(*this)) child->setActive(false);
    co_await engine::waitSeconds(0.5f);
    if (PelloryAds::Instance())
      if (engine::GameObject* child = firstChild(*this)) child->setActive(true);
  }
}

SKYWAY_COMPONENT(SwapIcon, engine::Component) {
  t.field("sceneIndex", &SwapIcon::sceneIndex, "placement index (kept for the scene; not read)");
}
