/*
 * Ties a native ad to the enabling and disabling of its object; without a facade both hooks do
 * nothing, so the panel itself works the same.
 */
#include "promo/ads/PelloryNativeAd.h"

#include "promo/ads/PelloryAds.h"

void PelloryNativeAd::onEnable() {
  if (PelloryAds* ads = PelloryAds::Instance()) ads->ShowNativeAd(&gameObject(), sceneIndex);
}

void PelloryNativeAd::onDisable() {
  if (PelloryAds* ads = PelloryAds::Instance()) ads->HideNativeAd(sceneIndex);
}

SKYWAY_COMPONENT(PelloryNativeAd, engine::Component) {
  t.field("sceneIndex", &PelloryNativeAd::sceneIndex, "placement index of the ad package");
}
