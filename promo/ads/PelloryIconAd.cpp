/*
 * Shows an icon ad on its own object and renews it by a routine that runs until the object is
 * disabled. The facade is looked up afresh for each request, since it may be gone by then, and a
 * missing one is passed over.
 */
#include "promo/ads/PelloryIconAd.h"

#include "promo/ads/PelloryAds.h"

void PelloryIconAd::onEnable() {
  if (PelloryAds* ads = PelloryAds::Instance()) ads->ShowAdIcon(&gameObject(), sceneIndex);
  startRoutine(refreshLoop());
}

void PelloryIconAd::onDisable() {
  if (PelloryAds* ads = PelloryAds::Instance()) ads->HideAdIcon(&gameObject(), sceneIndex);
  stopAllRoutines();
}

void PelloryIconAd::onDestroy() {
  if (PelloryAds* ads = PelloryAds::Instance()) ads->HideAdIcon(&gameObject(), sceneIndex);
}

engine::Routine PelloryIconAd::refreshLoop() {
  // Off at 8 s, on at 8.5 s, off again at 16.5 s: a full round takes 8.5 s.
  for (;;) {
    co_await engine::waitSeconds(8);
    if (PelloryAds* ads = PelloryAds::Instance()) ads->HideAdIcon(&gameObject(), sceneIndex);
    co_await engine::waitSeconds(0.5f);
    if (PelloryAds* ads = PelloryAds::Instance()) ads->ShowAdIcon(&gameObject(), sceneIndex);
  }
}

SKYWAY_COMPONENT(PelloryIconAd, engine::Component) {
  t.field("sceneIndex", &PelloryIconAd::sceneIndex, "placement index of the ad package");
}
