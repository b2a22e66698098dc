/*
 * Requests ads through the PelloryAds facade whenever a return panel is enabled, with one static
 * flag deciding whether an interstitial precedes the banner.
 */
#include "promo/ads/BackToMainMenuAd.h"

#include "promo/ads/PelloryAds.h"

bool BackToMainMenuAd::isBack = false;

void BackToMainMenuAd::onEnable() {
  if (isBack) PelloryAds::Required().ShowInterstitial(sceneIndex);
  PelloryAds::Required().ShowSmartBanner(sceneIndex);
  // Set last: without a facade Required throws above, and that showing doesn't count.
  isBack = true;
}

SKYWAY_COMPONENT(BackToMainMenuAd, engine::Component) {
  t.field("sceneIndex", &BackToMainMenuAd::sceneIndex, "placement index");
  t.staticField("isBack", &BackToMainMenuAd::isBack, "such a panel was shown since launch");
}
